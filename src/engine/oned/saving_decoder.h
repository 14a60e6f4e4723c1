#pragma once

#include "engine/oned/line_decoder.h"
#include "engine/oned/quiet_zones.h"

namespace skaldo {

/**
 * A family that compares what all lines read, and reports the best after the last. A line that leaves a symbol early
 * can make a shorter one of it.
 */
class SavingDecoder : public LineDecoder {
public:
    std::optional<ONEDLineResult> findCandidate(const ScanLine& line) final;
    std::optional<ONEDLineResult> savedRead() final;

protected:
    struct RatedRead {
        ONEDLineResult read;
        /** Larger is better. */
        double quality;
        /** For a family that looks at them across the bars. */
        QuietZones quietZones{};
    };

    /** Which of two equally good reads is kept. */
    enum class Ties { First, Last };

    explicit SavingDecoder(Ties ties) : ties_(ties) {}

    bool hasSavedRead() const { return best_.has_value(); }

    /** Whether a search of these elements, such as those of a line beside the read, finds the same text. */
    bool findsAgain(const Elements& elements, const ONEDLineResult& read);

private:
    /** Adds the symbols that can be read in this direction. */
    virtual void search(const Elements& elements, std::vector<RatedRead>& reads) = 0;

    /** Asked before a read replaces the saved one. */
    virtual bool isTrusted(const RatedRead& /*rated*/) { return true; }

    Ties ties_;
    std::vector<RatedRead> reads_;
    std::optional<RatedRead> best_;
};

} // namespace skaldo
