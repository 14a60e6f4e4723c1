#pragma once

// Pictures without a symbol that the benchmarks scan: an ordinary one, and the textures that cost the most.

#include "engine/image/gray_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace skaldo::bench {

/** A lit page with soft shadows, a few printed blocks and sensor noise, but no symbol. */
inline GrayImage ordinaryFrame(int width, int height)
{
    std::minstd_rand random(7);
    std::normal_distribution<float> noise(0, 4);
    GrayImage frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float light = 200 - 50.0f * x / width - 30.0f * y / height;
            const bool printed = (x / 97 + y / 61) % 7 == 0 && x % 97 > 20 && y % 61 > 40;
            frame(x, y) =
                static_cast<std::uint8_t>(std::clamp(light - (printed ? 120 : 0) + noise(random), 0.0f, 255.0f));
        }
    }
    return frame;
}

inline GrayImage whiteNoise(int width, int height)
{
    std::minstd_rand random(11);
    GrayImage frame(width, height);
    for (auto& pixel : frame.pixels())
        pixel = static_cast<std::uint8_t>(random());
    return frame;
}

/** Bars of the given period and angle, which every linear family tries to read. */
inline GrayImage stripes(int width, int height, int period, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    GrayImage frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float along = x * std::cos(radians) + y * std::sin(radians);
            frame(x, y) = static_cast<int>(std::floor(2 * along / period)) % 2 ? kWhite : kBlack;
        }
    }
    return frame;
}

/** Squares of the given size, each corner of which looks like part of a finder or timing pattern. */
inline GrayImage checkerboard(int width, int height, int size)
{
    GrayImage frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame(x, y) = (x / size + y / size) % 2 ? kWhite : kBlack;
    }
    return frame;
}

} // namespace skaldo::bench
