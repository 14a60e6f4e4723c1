/*
 * Searches a line both ways and carries the best trusted read from line to line in best_, which
 * savedRead copies out.
 */
#include "engine/oned/saving_decoder.h"

#include <algorithm>

namespace skaldo {

std::optional<ONEDLineResult> SavingDecoder::findCandidate(const ScanLine& line)
{
    reads_.clear();
    for (const Elements& elements : line.elements.bothWays())
        search(elements, reads_);

    for (RatedRead& rated : reads_) {
        // A confirming line gives its first read at once, without regard to quality or trust, and
        // leaves best_ as it was.
        if (line.confirming)
            return std::move(rated.read);
        const bool better =
            !best_ || rated.quality > best_->quality || (rated.quality == best_->quality && ties_ == Ties::Last);
        if (better && isTrusted(rated))
            best_ = std::move(rated);
    }
    return std::nullopt;
}

bool SavingDecoder::findsAgain(const Elements& elements, const ONEDLineResult& read)
{
    // A separate list, since an isTrusted that calls this runs while findCandidate still loops
    // over reads_.
    std::vector<RatedRead> others;
    search(elements, others);
    return std::ranges::any_of(others,
                               [&](const RatedRead& other) { return other.read.code.bytes == read.code.bytes; });
}

std::optional<ONEDLineResult> SavingDecoder::savedRead()
{
    return best_ ? std::optional(best_->read) : std::nullopt;
}

} // namespace skaldo
