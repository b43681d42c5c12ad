#include "app/fontaliases.h"

#include <fontconfig/fontconfig.h>

namespace {

// binding="same" makes the alias count as the family itself, which is what QtWebKit asks of a CSS family.
constexpr char aliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Tahoma</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MS Shell Dlg 2</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>Liberation Serif</family></prefer></alias>
</fontconfig>
)";

} // namespace

void installFontAliases()
{
    FcInit();
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(aliases), FcTrue);
}
