/*
 * Looks for strong dots in a square block, going row by row up from the centre and then down, each
 * row from the middle to both sides. A change of colour starts captureDot, and a closed edge goes
 * on to confirmDot. The boxes in captures_ keep the scan from tracing the same spot again. run
 * moves seeds_ out, so a BlockScan serves for one run.
 */
#include "engine/dotcode/seeds.h"

#include <algorithm>
#include <utility>

namespace skaldo::dotcode {
namespace {

constexpr std::size_t kMaxCaptures = 8;
constexpr std::size_t kMaxSeeds = 4;

class BlockScan {
public:
    BlockScan(const BinaryView& view, const RectI& block) : view_(view), block_(block) {}

    std::vector<Dot> run(PointI center)
    {
        for (const int vertical : {-1, 1}) {
            for (PointI start = center; block_.contains(start) && !isFull(); start.y += vertical) {
                scanHalfRow(start, {-1, 0});
                scanHalfRow(start, {1, 0});
            }
        }
        return std::move(seeds_);
    }

private:
    bool isFull() const { return captures_.size() == kMaxCaptures || seeds_.size() == kMaxSeeds; }

    void scanHalfRow(PointI start, PointI step)
    {
        Color reference = view_.pixel(start);
        for (PointI p = start; block_.contains(p) && !isFull(); p = p + step) {
            const Color color = view_.pixel(p);
            // The reference stays unchanged inside a box, so the same colour beyond it is no new
            // edge.
            if (color == reference || std::ranges::any_of(captures_, [p](const Capture& c) { return c.covers(p); }))
                continue;
            reference = color;
            if (const auto capture = captureDot(view_, p, p - step))
                examine(*capture);
        }
    }

    void examine(const Capture& capture)
    {
        // Open edges are stored too; they are skipped from then on and count towards kMaxCaptures.
        captures_.push_back(capture);
        if (!capture.closed)
            return;
        const Dot dot = confirmDot(view_, toPointF(capture.center));
        // A large even area measures 21 in each direction and grades as Strong, so the size must
        // be checked as well.
        if (dot.strength == Strength::Strong && dot.size <= kMaxDotSize)
            seeds_.push_back(dot);
    }

    const BinaryView& view_;
    RectI block_;
    std::vector<Capture> captures_;
    std::vector<Dot> seeds_;
};

} // namespace

std::vector<Dot> findSeeds(const BinaryView& view, PointI center, int size)
{
    // Sizes 8 and 9 both give 9 pixels a side, with the centre in the middle.
    const int half = size / 2;
    const RectI block{center.x - half, center.y - half, 2 * half + 1, 2 * half + 1};
    return BlockScan(view, intersection(block, view.interior())).run(center);
}

} // namespace skaldo::dotcode
