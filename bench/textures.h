#pragma once

// Pictures without a symbol that the benchmarks scan: an ordinary one, and the textures that cost the most.

#include "engine/image/gray_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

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

/**
 * Noise blurred to a grain of a few pixels and its contrast stretched six times about the mean: card, fabric, paper
 * fibre and out-of-focus backgrounds. Its lines swing between dark and light far more seldom than noise's.
 */
inline GrayImage grain(int width, int height, float radius)
{
    std::minstd_rand random(13);
    std::vector<float> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& value : values)
        value = static_cast<float>(random() % 256);

    const int reach = static_cast<int>(std::ceil(3 * radius));
    std::vector<float> kernel;
    for (int i = -reach; i <= reach; ++i)
        kernel.push_back(std::exp(-0.5f * static_cast<float>(i * i) / (radius * radius)));
    const float total = std::accumulate(kernel.begin(), kernel.end(), 0.0f);
    for (auto& weight : kernel)
        weight /= total;

    // One pass along the rows, one down the columns, the edges repeated outward.
    std::vector<float> blurred(values.size());
    const auto blur = [&](int length, int lines, auto at) {
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length; ++i) {
                float sum = 0;
                for (int k = -reach; k <= reach; ++k)
                    sum += kernel[static_cast<std::size_t>(k + reach)] *
                           values[at(line, std::clamp(i + k, 0, length - 1))];
                blurred[at(line, i)] = sum;
            }
        }
        values.swap(blurred);
    };
    const auto size = static_cast<std::size_t>(width);
    blur(width, height, [&](int y, int x) { return static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x); });
    blur(height, width, [&](int x, int y) { return static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x); });

    const auto mean =
        static_cast<float>(std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size()));
    GrayImage frame(width, height);
    std::ranges::transform(values, frame.pixels().begin(), [&](float value) {
        return static_cast<std::uint8_t>(std::clamp(mean + 6 * (value - mean), 0.0f, 255.0f));
    });
    return frame;
}

/** Mid-grey with sensor noise: near that grey a view of it looks like fine noise, though its grey hardly swings. */
inline GrayImage greyPage(int width, int height)
{
    std::minstd_rand random(17);
    std::normal_distribution<float> noise(0, 6);
    GrayImage frame(width, height);
    for (auto& pixel : frame.pixels())
        pixel = static_cast<std::uint8_t>(std::clamp(128 + noise(random), 0.0f, 255.0f));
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
