/*
 * Supplies repeatable noise for texturing images. A hash gives a value in [0, 1] for each integer
 * grid point, inkNoise blends the four surrounding points into a smooth field, inkClouds stacks
 * several octaves of that field, and mottle uses it to brighten or darken the colour of
 * premultiplied pixels. The output depends only on the arguments and the seed.
 */
#include "inkbrush.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Mixes the seed and both coordinates with multiplies, a rotate and xor-shifts, then divides by
// the largest 32-bit value to land in [0, 1]; coordinates are cut to their low 32 bits first.
double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h / 4294967295.0;
}

double fade(double t)
{
    // Smoothstep: 0 maps to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends so neighbouring
    // cells meet without creases.
    return t * t * (3.0 - 2.0 * t);
}

}

double inkNoise(double x, double y, std::uint32_t seed)
{
    // floor, not truncation, so a negative coordinate picks the cell below it: -0.3 gives cell -1
    // with fraction 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double u = fade(x - fx);
    const double v = fade(y - fy);
    const double top = lattice(ix, iy, seed) * (1 - u) + lattice(ix + 1, iy, seed) * u;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - u) + lattice(ix + 1, iy + 1, seed) * u;
    return top * (1 - v) + bottom * v;
}

double inkClouds(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave takes seed plus its index so the layers differ; weights halve and frequency
        // grows by 2.03, and dividing by the summed weights (1.875 for four octaves) keeps the
        // result in [0, 1].
        sum += inkNoise(x, y, seed + static_cast<std::uint32_t>(i)) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / total;
}

void mottle(QImage &premultiplied, double scale, double strength, std::uint32_t seed)
{
    for (int y = 0; y < premultiplied.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(premultiplied.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            // The factor runs from 1 - strength to 1 + strength; clouds at 0.75 with strength 0.2
            // give 1.1.
            const double factor = 1.0 + (inkClouds(x / scale, y / scale, 4, seed) - 0.5) * 2.0 * strength;
            // Clamped to alpha because a premultiplied channel cannot exceed its alpha.
            const auto channel = [&](int c) { return std::clamp(static_cast<int>(c * factor + 0.5), 0, alpha); };
            line[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), alpha);
        }
    }
}
