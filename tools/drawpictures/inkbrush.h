#pragma once

#include <cstdint>

class QImage;

// Smooth value noise in [0, 1]; the same arguments always give the same value.
double inkNoise(double x, double y, std::uint32_t seed);

// Fractal sum of inkNoise over a few octaves, in [0, 1].
double inkClouds(double x, double y, int octaves, std::uint32_t seed);

// Mottles the colour of every covered pixel by up to +-strength, leaving alpha untouched.
void mottle(QImage &premultiplied, double scale, double strength, std::uint32_t seed);
