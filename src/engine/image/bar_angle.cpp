/*
 * Finds which way a barcode's bars run by letting edge pixels vote for straight lines.
 * g_detectBarcodeAngle crops the middle of an area, g_detectEdges turns the crop into a white
 * image with dark marks, and g_houghAngle adds the darkness of a mark to one distance bin for each
 * of 32 angles. The fullest bin gives the angle. The lookup tables are built on the first call and
 * only read after that.
 */
#include "engine/image/bar_angle.h"

#include "engine/image/pixel_loops.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace skaldo {
namespace {

constexpr int kAngleSteps = 32;
constexpr int kDistanceBins = 64;
constexpr int kFractionBits = 8;

/** What each coordinate adds to a line's distance bin at each angle, in 8.8 fixed point. */
struct HoughTables {
    using Table = std::array<std::array<int, kAngleSteps>, kMaxHoughWindow>;
    Table hough_cos;
    Table hough_sin;
};

HoughTables makeHoughTables()
{
    // With these, every line through the window falls into one of the bins.
    constexpr float kBinsPerPixel = std::numbers::sqrt2_v<float> / 4;
    // The offset keeps negative distances above bin 0 and the largest one in range: x = y = 63 at
    // 45 degrees gives 63 * sqrt(2) * sqrt(2) / 4 = 31.5, and with 31.5 added that is 63, the last
    // bin. It goes into the cosine table alone, so that the sum of two entries holds it once.
    constexpr float kMiddleBin = 31.5f;
    constexpr float kOne = 1 << kFractionBits;

    HoughTables tables;
    for (int step = 0; step < kAngleSteps; ++step) {
        const TQPointF normal = unitVector(static_cast<float>(step) * kPi / kAngleSteps);
        for (int i = 0; i < kMaxHoughWindow; ++i) {
            const TQPointF bins = normal * (static_cast<float>(i) * kBinsPerPixel);
            tables.hough_cos[i][step] = toInt((bins.x + kMiddleBin) * kOne);
            tables.hough_sin[i][step] = toInt(bins.y * kOne);
        }
    }
    return tables;
}

} // namespace

std::optional<HoughPeak> g_houghAngle(const GrayView& window)
{
    constexpr int kFrame = 3;
    constexpr int kBackground = 240;
    constexpr int kMinVotes = 2;
    static const HoughTables kTables = makeHoughTables();
    assert(window.width() <= kMaxHoughWindow && window.height() <= kMaxHoughWindow);

    std::array<int, kAngleSteps * kDistanceBins> votes{};
    for (int y = kFrame; y < window.height() - kFrame; ++y) {
        for (int x = kFrame; x < window.width() - kFrame; ++x) {
            // Only pixels darker than 240 vote, so a mark from g_detectEdges counts once its
            // excess is above 15.
            const int weight = kBackground - window(x, y);
            if (weight <= 0)
                continue;
            for (int step = 0; step < kAngleSteps; ++step) {
                const int bin = (kTables.hough_cos[x][step] + kTables.hough_sin[y][step]) >> kFractionBits;
                votes[step * kDistanceBins + bin] += weight;
            }
        }
    }

    const auto peak = std::ranges::max_element(votes);
    if (*peak < kMinVotes)
        return std::nullopt;
    const auto step = (peak - votes.begin()) / kDistanceBins;
    return HoughPeak{static_cast<float>(step) * 180 / kAngleSteps, *peak};
}

GrayImage g_detectEdges(const GrayView& image)
{
    constexpr int kReach = 2;
    GrayImage edges(image.width(), image.height(), kWhite);
    for (int y = kReach; y < image.height() - kReach; ++y) {
        for (int x = kReach; x < image.width() - kReach; ++x) {
            int excess = 0;
            for (int d = 1; d <= kReach; ++d)
                excess += 4 * image(x, y) - image(x - d, y) - image(x + d, y) - image(x, y - d) - image(x, y + d);
            // The sum stays within 8 * 255 = 2040 either way, so 16 bits hold it. A pixel of 110
            // among 100s has an excess of 80 and becomes 175.
            edges(x, y) = kWhite - clampToPixel(static_cast<std::int16_t>(excess));
        }
    }
    return edges;
}

std::optional<float> g_detectBarcodeAngle(const GrayView& image, const RectI& area)
{
    const int width = std::min(area.width, kMaxHoughWindow);
    const int height = std::min(area.height, kMaxHoughWindow);
    const RectI middle{area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
    const auto peak = g_houghAngle(g_detectEdges(image.cropped(middle)));
    return peak ? std::optional(peak->degrees) : std::nullopt;
}

} // namespace skaldo
