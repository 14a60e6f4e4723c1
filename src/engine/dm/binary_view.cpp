#include "engine/dm/binary_view.h"

#include <algorithm>

namespace skaldo::dm {

bool BinaryView::rowHasDarkPixelOfMany(int y, int left, int right) const
{
    const std::uint8_t* pixels = image_.row(y).data() + left;
    const int count = right - left + 1;
    const auto isDark = [this](int grey) { return isDarkValue(grey); };
    // Most of these still meet dark within their first few pixels; a light row, as on a page, is read a chunk at a
    // time from there, not one by one for as long as a short test runs.
    constexpr int kOneByOne = 16;
    if (std::any_of(pixels, pixels + kOneByOne, isDark))
        return true;

    // A chunk at a time, in as few instructions as the processor has for so many bytes.
    constexpr int kChunk = 32;
    const auto chunksHaveDark = [&](std::uint8_t none, auto extreme) {
        for (int i = kOneByOne; i + kChunk <= count; i += kChunk) {
            std::uint8_t reached = none;
            for (int k = 0; k < kChunk; ++k)
                reached = extreme(reached, pixels[i + k]);
            if (isDark(reached))
                return true;
        }
        return false;
    };
    const bool dark = polarity_ == Polarity::DarkOnLight
                          ? chunksHaveDark(255, [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); })
                          : chunksHaveDark(0, [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
    const int chunked = kOneByOne + (count - kOneByOne) / kChunk * kChunk;
    return dark || std::any_of(pixels + chunked, pixels + count, isDark);
}

bool BinaryView::columnHasDarkPixelOfMany(int x, int top, int bottom) const
{
    if (!columnRuns_)
        return pixelsHaveDark(x, top, bottom);
    columnRuns_->prepare();

    // Pixel by pixel to the first whole run and after the last one.
    constexpr int kRun = 1 << ColumnRuns::kShift;
    constexpr int kLongRun = 1 << ColumnRuns::kLongShift;
    const int runsFrom = std::min((top + kRun - 1) / kRun * kRun, bottom + 1);
    const int runsTo = std::max((bottom + 1) / kRun * kRun, runsFrom);
    if (pixelsHaveDark(x, top, runsFrom - 1))
        return true;
    for (int y = runsFrom; y < runsTo;) {
        if (y % kLongRun == 0 && y + kLongRun <= runsTo) {
            if (const auto range = columnRuns_->longRun(x, y / kLongRun)) {
                if (!isLight(*range))
                    return true;
                y += kLongRun;
                continue;
            }
        }
        if (runHasDark(x, y / kRun))
            return true;
        y += kRun;
    }
    return pixelsHaveDark(x, runsTo, bottom);
}

bool BinaryView::runHasDark(int x, int index) const
{
    if (const auto range = columnRuns_->run(x, index))
        return !isLight(*range);
    const int top = index << ColumnRuns::kShift;
    const int bottom = top + (1 << ColumnRuns::kShift) - 1;
    if (pixelsHaveDark(x, top, bottom))
        return true;
    // Only now, since most runs that tests read are dark.
    GreyRange range;
    for (int y = top; y <= bottom; ++y)
        range.add(image_(x, y));
    columnRuns_->learn(x, index, range);
    return false;
}

} // namespace skaldo::dm
