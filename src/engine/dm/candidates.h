#pragma once

#include "engine/dm/binary_view.h"
#include "engine/dm/corners.h"

#include <span>
#include <vector>

namespace skaldo::dm {

/** A place in the image that may hold a symbol. */
struct DMCandidate {
    /** Its corners lie just outside the dark modules. */
    OrientedOutline outline;
    /** Through the centres of the outermost ring of modules. */
    Quad inner;
    int threshold = 0;
    Polarity polarity = Polarity::DarkOnLight;
    /** The modules along the top and the right edge; 0 unless they make a symbol size. */
    int columns = 0;
    int rows = 0;
    bool sampled = false;
    /** Another candidate has taken its symbol. */
    bool suppressed = false;

    bool isSized() const { return columns > 0; }
};

/** Whether every corner of a lies within 3 pixels of a corner of b. */
bool rectsOverlap(const Quad& a, const Quad& b);

/** Whether a corner of one lies inside the other, or within 5 pixels of one of its corners. */
bool rectsOverlapIntersect(const Quad& a, const Quad& b);

/** The candidates of one image: the best one for each outline. */
class CandidateTable {
public:
    /** Answers the stored record, good until the next call; null when a better one is there or the table is full. */
    DMCandidate* store(const DMCandidate& candidate);

    /** Suppresses every other candidate that meets this one. */
    void suppressAround(const DMCandidate& decoded);

    /** Whether this outline has been fitted before at this threshold and polarity, without finding a size. */
    bool hasUnsized(const Quad& corners, const BinaryView& image) const;
    bool hasSizedAround(TQPointF point) const;

    std::span<DMCandidate> records() { return records_; }

private:
    std::vector<DMCandidate> records_;
};

} // namespace skaldo::dm
