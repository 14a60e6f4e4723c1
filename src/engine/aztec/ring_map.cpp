#include "engine/aztec/ring_map.h"

#include <array>

namespace skaldo::aztec {
namespace {

/** Until a cell is reached it holds this, plus 1 if it is dark. */
constexpr std::uint16_t kUnreached = 0xFFFE;

/** The reached cells of one colour whose neighbours have yet to be looked at. */
struct CellQueue {
    std::uint32_t* head;
    std::uint32_t* tail;
};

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

/** Floods all that has the colour of the queued cells, and queues the cells of the other colour that border on it. */
void flood(RingMap& map, std::uint16_t rings, CellQueue& same, CellQueue& other)
{
    const std::uint16_t sameColor = kUnreached + rings % 2;
    const std::uint16_t otherColor = sameColor ^ 1;
    std::uint16_t* const cells = map.pixels().data();
    const auto width = static_cast<std::uint32_t>(map.width());
    const auto count = static_cast<std::uint32_t>(map.pixels().size());

    const auto reach = [&](std::uint32_t index) {
        if (index >= count || cells[index] < kUnreached)
            return;
        const bool differs = cells[index] == otherColor;
        cells[index] = rings + differs;
        *same.tail = index;
        *other.tail = index;
        same.tail += !differs;
        other.tail += differs;
    };
    while (same.head != same.tail) {
        const std::uint32_t index = *same.head++;
        reach(index - 1);
        reach(index + 1);
        reach(index - width);
        reach(index + width);
    }
}

} // namespace

RingMap makeRingMap(const GrayView& image, int threshold, int step)
{
    RingMap map = sampleColors(image, threshold, step);
    if (map.empty())
        return map;
    Plane<std::uint32_t> storage(map.width() * map.height() + 1, 2);
    std::array<CellQueue, 2> queues{
        {{storage.row(0).data(), storage.row(0).data()}, {storage.row(1).data(), storage.row(1).data()}}};
    for (int y = 0; y < map.height(); ++y) {
        const bool whole = y == 0 || y == map.height() - 1;
        for (int x = 0; x < map.width(); x += whole ? 1 : std::max(map.width() - 1, 1)) {
            map(x, y) -= kUnreached;
            *queues[map(x, y)].tail++ = y * map.width() + x;
        }
    }
    for (std::uint16_t rings = 0; rings == 0 || queues[rings % 2].head != queues[rings % 2].tail; ++rings)
        flood(map, rings, queues[rings % 2], queues[1 - rings % 2]);
    return map;
}

} // namespace skaldo::aztec
