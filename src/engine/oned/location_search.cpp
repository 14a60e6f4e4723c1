#include "engine/oned/location_search.h"

#include "engine/oned/line_reader.h"
#include "engine/oned/outline.h"

namespace skaldo {
namespace {

constexpr float kFirstTurn = 0.1f; // radians
/** A read that survives a turn in one of the first, coarse steps has some height. */
constexpr int kCoarseSteps = 2;
/** Concentric bars would read at every angle. */
constexpr int kMaxReadsPerSweep = 64;

constexpr float kMinHeight = 10; // pixels
constexpr float kMaxHeightRatio = 4;
constexpr float kMaxSkew = 100; // degrees

/** How far from the middle of the bars a line may cross them and still be where a search starts well. */
constexpr float kOffMiddle = kMinHeight / 2; // pixels
/** Of the symbol's length: how far a line reaches beyond the symbol's ends, for its quiet zones. */
constexpr float kBeyondEnds = 0.2f;

/** The first pass turns the line about the ends of the symbol, the second about its middle. */
enum class Pass { AboutEnds, AboutMiddle };

/** The end of the line that a sweep pushes toward a corner, while the other is its pivot. */
enum class Moving { End, Start };

/** The line across the symbol that last read. */
struct Chord {
    Segment ends;
    float angle;
    float length;
    TQPointF middle;
};

class LocationSearch {
public:
    LocationSearch(const ONEDCtx& ctx, LineDecoder& decoder, const ONEDLineResult& symbol)
        : effort_(ctx.params.trace), area_(ctx.area), decoder_(decoder), symbol_(symbol), reader_(ctx)
    {
    }

    TracedLocation run()
    {
        const Segment top = findSide(-1);
        const Segment bottom = findSide(1);
        Quad corners{top.start, top.end, bottom.end, bottom.start};

        if (const auto side = refineSide(-1, corners[0])) {
            takeIfFarther(corners[0], side->start, corners[3]);
            takeIfFarther(corners[1], side->end, corners[2]);
        }
        if (const auto side = refineSide(1, corners[3])) {
            takeIfFarther(corners[3], side->start, corners[0]);
            takeIfFarther(corners[2], side->end, corners[1]);
        }
        return {corners, endMovedFar_ && startMovedFar_ && looksLikeSymbol(corners)};
    }

    /**
     * Where the symbol reads along a line across the middle of its bars, as their ends show it. Nothing when the line
     * that read it crosses there already.
     */
    std::optional<Segment> readAcrossMiddle()
    {
        Quad bars = flatOutline(symbol_.extent);
        if (!ONED_fixLocation(bars, area_))
            return std::nullopt;
        const TQPointF from = midpoint(bars[0], bars[3]);
        const TQPointF to = midpoint(bars[1], bars[2]);
        if (distanceF(from, symbol_.extent.start) < kOffMiddle && distanceF(to, symbol_.extent.end) < kOffMiddle)
            return std::nullopt;
        const TQPointF beyond = (to - from) * kBeyondEnds;
        return readAlong({from - beyond, to + beyond}, angleOf(to - from));
    }

private:
    static void takeIfFarther(TQPointF& corner, TQPointF candidate, TQPointF opposite)
    {
        if (distanceF(candidate, opposite) > distanceF(corner, opposite))
            corner = candidate;
    }

    static bool looksLikeSymbol(const Quad& corners)
    {
        const auto [lower, higher] =
            std::minmax({distanceF(corners[0], corners[3]), distanceF(corners[1], corners[2])});
        return lower >= kMinHeight && higher <= kMaxHeightRatio * lower && TQ_calculateSkew(corners) <= kMaxSkew;
    }

    Chord firstChord() const
    {
        const Segment& extent = symbol_.extent;
        return {extent, angleOf(extent.end - extent.start), extent.length(), extent.middle()};
    }

    /** The top side for the sense -1, the bottom side for 1. */
    Segment findSide(float sense)
    {
        Chord chord = firstChord();
        float turn = sense * kFirstTurn;
        for (int round = 0; round < effort_.rounds; ++round, turn /= 2) {
            sweep(chord, Pass::AboutEnds, Moving::End, chord.ends.start, turn);
            sweep(chord, Pass::AboutEnds, Moving::Start, chord.ends.end, -turn);
        }
        return chord.ends;
    }

    std::optional<Segment> refineSide(float sense, TQPointF startCorner)
    {
        Chord chord = firstChord();
        const bool read = sweep(chord, Pass::AboutMiddle, Moving::End, startCorner, sense * kFirstTurn);
        sweep(chord, Pass::AboutMiddle, Moving::Start, chord.ends.end, -sense * kFirstTurn);
        return read ? std::optional(chord.ends) : std::nullopt;
    }

    /** Turns the chord as far as it reads, in ever smaller steps. False when it read at no other angle. */
    bool sweep(Chord& chord, Pass pass, Moving moving, TQPointF pivot, float turn)
    {
        int reads = 0;
        for (int step = 0; step < effort_.steps; ++step, turn /= 2) {
            float angle = chord.angle;
            for (int tries = 0; tries < effort_.triesPerStep && reads < kMaxReadsPerSweep;) {
                angle += turn;
                const auto extent = readAlong(probeLine(chord, pass, moving, pivot, angle), angle);
                if (!extent) {
                    ++tries;
                    continue;
                }
                ++reads;
                chord.angle = angle;
                follow(chord, pass, moving, pivot, *extent);
                (moving == Moving::End ? endMovedFar_ : startMovedFar_) |= step < kCoarseSteps;
            }
        }
        return reads > 0;
    }

    static Segment probeLine(const Chord& chord, Pass pass, Moving moving, TQPointF pivot, float angle)
    {
        const bool aboutEnds = pass == Pass::AboutEnds;
        const TQPointF center = aboutEnds ? pivot : chord.middle;
        const TQPointF symbolLength = unitVector(angle) * chord.length;
        const TQPointF onPivotSide = symbolLength * (aboutEnds ? 0.2f : 0.8f);
        const TQPointF onMovingSide = symbolLength * (aboutEnds ? 1.2f : 0.6f);
        return moving == Moving::End ? Segment{center - onPivotSide, center + onMovingSide}
                                     : Segment{center - onMovingSide, center + onPivotSide};
    }

    static void follow(Chord& chord, Pass pass, Moving moving, TQPointF& pivot, const Segment& extent)
    {
        const auto movingEnd = moving == Moving::End ? &Segment::end : &Segment::start;
        if (pass == Pass::AboutEnds) {
            pivot = moving == Moving::End ? extent.start : extent.end;
            chord.ends = extent;
        }
        chord.ends.*movingEnd = extent.*movingEnd;
        chord.length = distanceF(pivot, extent.*movingEnd);
        chord.middle = midpoint(pivot, extent.*movingEnd);
    }

    std::optional<Segment> readAlong(const Segment& ends, float angle)
    {
        std::optional<ONEDLineResult> read;
        reader_.ONED_scanLine({.ends = ends, .angle = toDegrees(angle), .confirming = true}, [&](const ScanLine& line) {
            read = decoder_.findCandidate(line);
            return read.has_value();
        });
        if (!read || !decoder_.confirms(read->code, symbol_.code))
            return std::nullopt;
        return read->extent;
    }

    const TraceEffort& effort_;
    const ScanArea& area_;
    LineDecoder& decoder_;
    const ONEDLineResult& symbol_;
    LineReader reader_;
    bool endMovedFar_ = false;
    bool startMovedFar_ = false;
};

} // namespace

TracedLocation searchLocation(const ONEDCtx& ctx, LineDecoder& decoder, const ONEDLineResult& symbol)
{
    LocationSearch search(ctx, decoder, symbol);
    const TracedLocation traced = search.run();
    if (traced.plausible)
        return traced;

    // Turned about the ends of a line along the top or the bottom of the bars, a line leaves them at once, into what
    // lies beyond the symbol: the edge of the picture, or print. The standards ask for no light there. From the
    // middle of the bars, it stays in them.
    const auto middle = search.readAcrossMiddle();
    if (!middle)
        return traced;
    ONEDLineResult across = symbol;
    across.extent = *middle;
    const TracedLocation retraced = LocationSearch(ctx, decoder, across).run();
    return retraced.plausible ? retraced : traced;
}

} // namespace skaldo
