#include "engine/dm/seed_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace skaldo::dm {

void SeedReach::askAgain(const Asked& asked)
{
    if (asked.cutShort) {
        cutShort_ = true;
        return;
    }
    for (const auto& asks : asked.putOff) {
        if (!cutShort_)
            putOffCutShort(asks);
    }
}

void SeedReach::putOffCutShort(const std::array<Ask, 4>& asks)
{
    if (recording_)
        recording_->putOff.push_back(asks);
    // Boxes the same way share their lines: one whose sides asked no further than another's was cut short if that one
    // was, so only the nearer of the two is kept.
    const auto isWithin = [](const std::array<Ask, 4>& near, const std::array<Ask, 4>& far) {
        return std::ranges::equal(near, far, [](const Ask& a, const Ask& b) {
            return a.direction == b.direction && a.distance <= b.distance;
        });
    };
    for (auto& earlier : putOff_) {
        if (isWithin(earlier, asks))
            return;
        if (isWithin(asks, earlier)) {
            earlier = asks;
            return;
        }
    }
    putOff_.push_back(asks);
}

bool SeedReach::settle()
{
    for (const auto& asks : putOff_) {
        if (cutShort_)
            break;
        cutShort_ = std::ranges::all_of(asks, [&](const Ask& ask) { return swingsAllow(ask.direction, ask.distance); });
    }
    putOff_.clear();
    return cutShort_;
}

bool SeedReach::allowsFar(TQPointF direction, float distance)
{
    Line& along = line(direction);
    return distance < along.allowedBelow || allowsAfterWalk(along, distance);
}

bool SeedReach::allowsAfterWalk(Line& along, float distance)
{
    if (along.end)
        return distance < static_cast<float>(*along.end);
    // A pixel swings at most once, so the line cannot end before it has walked that many more: a box that stops
    // sooner never needs them.
    if (along.leftImage || along.quiet || distance < static_cast<float>(along.walked + maxSwings_ - along.swings.count))
        return true;
    walk(along, distance);
    along.allowedBelow = along.end ? static_cast<float>(*along.end)
                         : along.leftImage || along.quiet
                             ? std::numeric_limits<float>::infinity()
                             : static_cast<float>(along.walked + maxSwings_ - along.swings.count);
    return !along.end || distance < static_cast<float>(*along.end);
}

SeedReach::Line& SeedReach::line(TQPointF direction)
{
    if (!lines_.empty() && lines_[lastLine_].direction == direction)
        return lines_[lastLine_];
    const auto known = std::ranges::find_if(
        lines_, [&](const Line& line) { return line.direction.x == direction.x && line.direction.y == direction.y; });
    lastLine_ = static_cast<std::size_t>(known - lines_.begin());
    if (known != lines_.end())
        return *known;
    // An angled box and an upright one ask along four lines each.
    constexpr std::size_t kUsualLines = 8;
    if (lines_.empty())
        lines_.reserve(kUsualLines);
    return lines_.emplace_back(Line{.direction = direction, .allowedBelow = static_cast<float>(maxSwings_)});
}

void SeedReach::walk(Line& line, float distance) const
{
    // The line's points lie a pixel apart, from the seed on: it takes those no further than the distance.
    constexpr float kFurthest = 1 << 30;
    const int last = distance < 0 ? -1 : static_cast<int>(std::min(distance, kFurthest));
    if (line.walked > last)
        return;
    const bool isUpright = (line.direction.x == 0 && std::abs(line.direction.y) == 1) ||
                           (line.direction.y == 0 && std::abs(line.direction.x) == 1);
    const bool seedInside = image_.contains(seed_.x, seed_.y);
    if (isUpright && seedInside)
        walkUpright(line, last);
    else
        walkAngled(line, last);
}

bool SeedReach::Swings::add(int grey)
{
    // Sensor noise swings by less. Modules that differ by less swing fewer times, which only lets a box grow further.
    constexpr int kMinSwing = 32; // grey levels

    low = std::min(low, grey);
    high = std::max(high, grey);
    if (trend >= 0 && high - grey >= kMinSwing) {
        trend = -1;
        low = grey;
    } else if (trend <= 0 && grey - low >= kMinSwing) {
        trend = 1;
        high = grey;
    } else {
        return false;
    }
    ++count;
    return true;
}

/**
 * The same pixels as the points of the angled walk: on a row, the pixel of each column and the one below it; on a
 * column, the pixel of each row and the one to its right. Going left or up, the point half a pixel before the first
 * column or row still rounds into it, so that pixel comes twice.
 */
void SeedReach::walkUpright(Line& line, int last) const
{
    const bool alongRow = line.direction.y == 0;
    const int forward = static_cast<int>(alongRow ? line.direction.x : line.direction.y);
    const int from = alongRow ? seed_.x : seed_.y;
    const int across = alongRow ? seed_.y : seed_.x;
    const int size = alongRow ? image_.width() : image_.height();
    const int acrossSize = alongRow ? image_.height() : image_.width();
    const int edge = across + 1 >= acrossSize ? 0 : forward > 0 ? size - from : from + 2;

    const std::ptrdiff_t alongStep = alongRow ? 1 : image_.stride();
    const std::ptrdiff_t besideStep = alongRow ? image_.stride() : 1;
    const std::uint8_t* const seedPixel = image_.data() + seed_.y * image_.stride() + seed_.x;
    const int lastInside = forward > 0 ? edge : from;
    walkUpTo(line, last, edge, [&](int walked) {
        const std::uint8_t* pixel = seedPixel + forward * std::min(walked, lastInside) * alongStep;
        return (pixel[0] + pixel[besideStep]) / 2;
    });
}

void SeedReach::walkAngled(Line& line, int last) const
{
    const TQPointF start = toPointF(seed_) + kHalfCell;
    const TQPointF direction = line.direction;
    const TQPointF across = perpendicular(direction) * 0.5f;

    // Up to the last step inside, both points lie half a pixel or more inside the image, far more than the rounding
    // of their coordinates moves them, so they need no look at the edges.
    const auto stepsInside = [](float from, float forward, float beside, int size) {
        const double low = from - std::abs(beside) - 0.5;
        const double high = static_cast<double>(size) - 0.5 - (from + std::abs(beside));
        if (low < 0 || high < 0)
            return 0.0;
        return forward > 0 ? high / forward : forward < 0 ? low / -forward : double{std::numeric_limits<int>::max()};
    };
    const double inside = std::min(stepsInside(start.x, direction.x, across.x, image_.width()),
                                   stepsInside(start.y, direction.y, across.y, image_.height()));
    const int lastInside = static_cast<int>(std::min(inside, double{1 << 30})) - 1;
    const GrayView image = image_;
    if (line.walked <= lastInside) {
        // The points of a run of pixels at once, which the compiler can work out side by side.
        constexpr int kRun = 16;
        const int stop = std::min(last, lastInside);
        std::array<int, kRun> firstX, firstY, secondX, secondY;
        int runStart = 0;
        int runEnd = 0;
        walkUpTo(line, stop, std::numeric_limits<int>::max(), [&](int walked) {
            if (walked >= runEnd || walked < runStart) {
                runStart = walked;
                runEnd = walked + kRun;
                for (int i = 0; i < kRun; ++i) {
                    const TQPointF centre = start + direction * static_cast<float>(walked + i);
                    firstX[i] = static_cast<int>(centre.x - across.x);
                    firstY[i] = static_cast<int>(centre.y - across.y);
                    secondX[i] = static_cast<int>(centre.x + across.x);
                    secondY[i] = static_cast<int>(centre.y + across.y);
                }
            }
            const int i = walked - runStart;
            return (image(firstX[i], firstY[i]) + image(secondX[i], secondY[i])) / 2;
        });
        if (line.end || line.quiet || line.walked > last)
            return;
    }
    walkUpTo(line, last, std::numeric_limits<int>::max(),
             [&](int walked) { return greyBeside(image, start + direction * static_cast<float>(walked), across); });
}

template <typename GreyAt>
void SeedReach::walkUpTo(Line& line, int last, int edge, GreyAt greyAt) const
{
    // A line that has swung less than once in 32 pixels would, swinging on as seldom, end only beyond the largest
    // pictures: not worth walking on. Grain as coarse as modules swings some four times as often.
    constexpr int kQuietPixelsPerSwing = 32;

    // Copied out while it walks, so that they stay in registers between the reads of the pixels.
    Swings swings = line.swings;
    int walked = line.walked;
    const int maxSwings = maxSwings_;
    const int stop = std::min(last, edge - 1);
    const auto keep = [&] {
        line.swings = swings;
        line.walked = walked;
    };
    if (walked == 0 && stop >= 0) {
        // The first pixel sets the extremes, and does not swing.
        const int grey = greyAt(0);
        if (grey < 0) {
            line.leftImage = true;
            return;
        }
        swings.low = swings.high = grey;
    }
    while (walked <= stop) {
        const int grey = greyAt(walked);
        if (grey < 0) {
            keep();
            line.leftImage = true;
            return;
        }
        if (swings.add(grey) && swings.count > maxSwings) {
            line.end = walked++;
            keep();
            return;
        }
        ++walked;
        if (walked == 2 * maxSwings && swings.count * kQuietPixelsPerSwing < walked) {
            keep();
            line.quiet = true;
            return;
        }
    }
    keep();
    if (walked == edge && walked <= last)
        line.leftImage = true;
}

/**
 * The mean of the two pixels nearest the line on either side of its point: along a diagonal of a fine pattern one of
 * them changes colour even where the other does not, and along the edge between two rows of modules the mean stays
 * between the two where a single pixel would flicker from one row to the other.
 */
int SeedReach::greyBeside(const GrayView& image, TQPointF centre, TQPointF across)
{
    // The walk stops where it leaves the image, so its points lie within a pixel of it and convert without the
    // limits of toPointI; it truncates the same way.
    const auto pixel = [](TQPointF p) { return PointI{static_cast<int>(p.x), static_cast<int>(p.y)}; };
    const auto inside = [&](PointI p) {
        return static_cast<unsigned>(p.x) < static_cast<unsigned>(image.width()) &&
               static_cast<unsigned>(p.y) < static_cast<unsigned>(image.height());
    };
    const PointI first = pixel(centre - across);
    const PointI second = pixel(centre + across);
    if (!inside(first) || !inside(second))
        return -1;
    return (image(first.x, first.y) + image(second.x, second.y)) / 2;
}

} // namespace skaldo::dm
