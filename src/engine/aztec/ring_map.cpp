#include "engine/aztec/ring_map.h"

#include <algorithm>
#include <array>
#include <span>

namespace skaldo::aztec {
namespace {

/** Until a cell is reached it holds this, plus 1 if it is dark. */
constexpr std::uint16_t kUnreached = 0xFFFE;

/** The reached cells of one colour whose neighbours have yet to be looked at, as indices into the map. */
struct CellQueue {
    /** Has room for one more than all cells. */
    std::span<std::uint32_t> slots;
    std::size_t size = 0;

    /** Without a branch, which noise would make unpredictable. */
    void pushIf(bool condition, std::uint32_t cell)
    {
        slots[size] = cell;
        size += condition ? 1 : 0;
    }
};

/** Of the light cells and of the dark ones. */
using CellQueues = std::array<CellQueue, 2>;

RingMap sampleColors(const GrayView& image, int threshold, int step)
{
    RingMap map(image.width() / step, image.height() / step);
    for (int y = 0; y < map.height(); ++y) {
        const auto pixels = image.row(y * step);
        const auto cells = map.row(y);
        for (std::size_t x = 0; x < cells.size(); ++x)
            cells[x] = kUnreached + (pixels[x * step] < threshold ? 1 : 0);
    }
    return map;
}

void reachBorder(RingMap& map, CellQueues& queues)
{
    for (int y = 0; y < map.height(); ++y) {
        const int step = y == 0 || y == map.height() - 1 ? 1 : std::max(map.width() - 1, 1);
        for (int x = 0; x < map.width(); x += step) {
            map(x, y) -= kUnreached;
            queues[map(x, y)].pushIf(true, y * map.width() + x);
        }
    }
}

/** Spreads from the queued cells with this many rings through their colour, and queues the cells next to that. */
void flood(RingMap& map, int rings, CellQueues& queues)
{
    const auto cells = map.pixels();
    const auto width = static_cast<std::uint32_t>(map.width());
    CellQueue same = queues[rings % 2];
    CellQueue other = queues[1 - rings % 2];

    // A step off the side of the map ends on the opposite border, which has been reached.
    const auto reach = [&](std::uint32_t cell) {
        if (cell >= cells.size() || cells[cell] < kUnreached)
            return;
        const int change = (cells[cell] ^ rings) & 1;
        cells[cell] = static_cast<std::uint16_t>(rings + change);
        same.pushIf(change == 0, cell);
        other.pushIf(change != 0, cell);
    };
    for (std::size_t i = 0; i < same.size; ++i) {
        const std::uint32_t cell = same.slots[i];
        reach(cell - 1);
        reach(cell + 1);
        reach(cell - width);
        reach(cell + width);
    }
    queues[rings % 2].size = 0;
    queues[1 - rings % 2] = other;
}

} // namespace

RingMap makeRingMap(const GrayView& image, int threshold, int step)
{
    RingMap map = sampleColors(image, threshold, step);
    Plane<std::uint32_t> slots(map.width() * map.height() + 1, 2);
    CellQueues queues{{{slots.row(0)}, {slots.row(1)}}};
    reachBorder(map, queues);
    for (int rings = 0; queues[0].size + queues[1].size > 0; ++rings)
        flood(map, rings, queues);
    return map;
}

} // namespace skaldo::aztec
