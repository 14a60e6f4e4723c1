#include "engine/aztec/locator.h"

#include "engine/aztec/ring_map.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

namespace skaldo::aztec {
namespace {

// The rings around the centre that are whole whatever the data, and so have a width to measure.
constexpr int kCompactRings = 3;
constexpr int kFullRangeRings = 5;

constexpr PointI kAcross{1, 0};
constexpr PointI kDown{0, 1};

/** The top of a pyramid in the ring map. */
struct Peak {
    PointI cell;
    /** kCompactRings or kFullRangeRings. */
    int rings = 0;
};

/** The number of cells from this one on, in one direction, that have its value. */
int runLength(const RingMap& map, PointI from, PointI direction)
{
    int length = 1;
    for (PointI p = from + direction; map.contains(p.x, p.y) && map(p.x, p.y) == map(from.x, from.y); p = p + direction)
        ++length;
    return length;
}

/** The middle of the plateau that the cell belongs to. */
PointI findBetterCenter(const RingMap& map, PointI cell)
{
    for (const PointI axis : {kAcross, kDown, kAcross, kDown})
        cell = cell + axis * ((runLength(map, cell, axis) - runLength(map, cell, axis * -1)) / 2);
    return cell;
}

/** Whether the map falls by one with each ring on both sides of the centre, in bands of similar widths. */
bool hasEvenBands(const RingMap& map, PointI center, PointI axis, int rings)
{
    constexpr float kMinBand = 0.3f; // of the mean
    constexpr float kMaxBand = 3;

    std::array<int, 2 * kFullRangeRings + 1> storage{};
    const auto bands = std::span(storage).first(2 * rings + 1);
    bands[rings] = -1; // Both walks count the centre cell.
    for (const int side : {-1, 1}) {
        PointI p = center;
        for (int ring = 0; ring <= rings; ++ring) {
            const int width = runLength(map, p, axis * side);
            bands[rings + side * ring] += width;
            p = p + axis * (side * width);
            if (!map.contains(p.x, p.y) || map(p.x, p.y) != map(center.x, center.y) - ring - 1)
                return false;
        }
    }

    const float mean = static_cast<float>(std::reduce(bands.begin(), bands.end())) / static_cast<float>(bands.size());
    const auto [narrowest, widest] = std::ranges::minmax(bands);
    return static_cast<float>(narrowest) >= kMinBand * mean && static_cast<float>(widest) <= kMaxBand * mean;
}

bool checkBullEye(const RingMap& map, PointI center, int rings)
{
    return hasEvenBands(map, center, kAcross, rings) && hasEvenBands(map, center, kDown, rings);
}

/** Full-range bull's-eyes first, and those of a kind from the top down. */
std::vector<Peak> findPeaks(const RingMap& map)
{
    constexpr std::size_t kMaxPeaks = 100;

    std::vector<Peak> peaks;
    for (int y = 1; y < map.height() && peaks.size() < kMaxPeaks; ++y) {
        const auto above = map.row(y - 1);
        const auto row = map.row(y);
        for (int x = 1; x < map.width(); ++x) {
            // A plateau is looked at from its upper left corners only.
            if (row[x] <= kCompactRings || row[x] <= row[x - 1] || row[x] <= above[x])
                continue;
            const PointI center = findBetterCenter(map, {x, y});
            if (!checkBullEye(map, center, kCompactRings))
                continue;
            const auto isThisPeak = [&](const Peak& known) {
                return std::abs(known.cell.x - center.x) + std::abs(known.cell.y - center.y) <=
                       2 * runLength(map, center, kAcross);
            };
            if (std::ranges::none_of(peaks, isThisPeak))
                peaks.push_back({center, checkBullEye(map, center, kFullRangeRings) ? kFullRangeRings : kCompactRings});
        }
    }
    std::ranges::stable_sort(peaks, std::greater{}, &Peak::rings);
    return peaks;
}

struct Ray {
    float angle = 0;
    float reach = 0;
    TQPointF end;
};

/** Follows the map downhill from the peak, to the last cell of its rings. */
Ray castRay(const RingMap& map, const Peak& peak, float angle)
{
    constexpr float kStep = 0.5f; // cells

    const TQPointF step = unitVector(angle) * kStep;
    int previous = map(peak.cell.x, peak.cell.y);
    const int lowest = previous - peak.rings;
    PointI last = peak.cell;
    for (TQPointF p = toPointF(last) + step;; p += step) {
        const PointI cell{roundF(p.x), roundF(p.y)};
        if (!map.contains(cell.x, cell.y) || map(cell.x, cell.y) < lowest || map(cell.x, cell.y) > previous)
            break;
        previous = map(cell.x, cell.y);
        last = cell;
    }
    return {angle, length(toPointF(last - peak.cell)), toPointF(last)};
}

/** The longest ray of a fan. Of a rounded corner, where several are as long, the end lies between them. */
Ray findCorner(const RingMap& map, const Peak& peak, float middle, float spread)
{
    constexpr float kAngleStep = 0.01f;
    constexpr float kSameReach = 0.1f;  // cells
    constexpr float kSameCorner = 0.2f; // radians

    Ray best{middle, 0, toPointF(peak.cell)};
    Ray runnerUp;
    for (int i = 0; i <= toInt(2 * spread / kAngleStep); ++i) {
        const Ray ray = castRay(map, peak, middle - spread + static_cast<float>(i) * kAngleStep);
        if (ray.reach > best.reach + kSameReach) {
            best = ray;
            runnerUp = {};
        } else if (ray.reach >= best.reach - kSameReach) {
            runnerUp = ray;
        }
    }
    if (runnerUp.reach > 1 && runnerUp.angle - best.angle <= kSameCorner)
        best.end = midpoint(best.end, runnerUp.end);
    return best;
}

/** In cells, clockwise. */
Quad findCorners(const RingMap& map, const Peak& peak)
{
    constexpr float kUp = -kPi / 2;
    constexpr float kFirstSpread = 0.325f * kPi;
    constexpr float kNextSpread = kPi / 8;

    Ray ray = findCorner(map, peak, kUp, kFirstSpread);
    Quad corners{ray.end};
    for (TQPointF& corner : std::span(corners).subspan(1)) {
        ray = findCorner(map, peak, ray.angle + kPi / 2, kNextSpread);
        corner = ray.end;
    }
    return corners;
}

RectI boundingBox(const Quad& quad)
{
    const auto [left, right] = std::minmax({toInt(quad[0].x), toInt(quad[1].x), toInt(quad[2].x), toInt(quad[3].x)});
    const auto [top, bottom] = std::minmax({toInt(quad[0].y), toInt(quad[1].y), toInt(quad[2].y), toInt(quad[3].y)});
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

std::vector<SquareBullseye> getMatrixCenter(const GrayView& image, int threshold, const RectI& window, int step)
{
    constexpr std::size_t kMaxBullseyes = 8;

    const RectI area = intersection(window, image.bounds());
    const RingMap map = makeRingMap(image.cropped(area), threshold, step);
    std::vector<SquareBullseye> eyes;
    for (const Peak& peak : findPeaks(map)) {
        const Quad corners = scaled(findCorners(map, peak), static_cast<float>(step));
        eyes.push_back({peak.rings == kCompactRings, translated(corners, toPointF(area.origin()))});
        if (eyes.size() == kMaxBullseyes)
            break;
    }
    return eyes;
}

std::optional<SquareBullseye> refineBullseye(const GrayView& image, int threshold, const SquareBullseye& rough)
{
    constexpr float kReach = 9; // modules

    const auto eyes = getMatrixCenter(image, threshold, boundingBox(rough.toImage()(centeredSquare(kReach))), 1);
    if (eyes.empty())
        return std::nullopt;
    return eyes.front();
}

} // namespace skaldo::aztec
