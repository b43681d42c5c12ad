#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs and that are missing.
# Usage: ensure-packages.sh build|run|test...
set -euo pipefail

declare -A packages=(
    [build]="cmake make g++ pkgconf qtbase5-dev qtbase5-dev-tools libqt5webkit5-dev libfontconfig-dev"
    [run]="fonts-dejavu-core fonts-liberation2"
    [test]="xvfb xdotool openbox x11-utils util-linux"
)

wanted=()
for purpose in "$@"; do
    read -r -a list <<<"${packages[$purpose]}"
    wanted+=("${list[@]}")
done

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Missing Debian packages. As root, run: apt-get update && $command" >&2
    exit 1
fi

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
