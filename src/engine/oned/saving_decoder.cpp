#include "engine/oned/saving_decoder.h"

namespace skaldo {

std::optional<ONEDLineResult> SavingDecoder::findCandidate(const ScanLine& line)
{
    reads_.clear();
    for (const Elements& elements : line.elements.bothWays())
        search(elements, reads_);

    for (RatedRead& rated : reads_) {
        if (line.confirming)
            return std::move(rated.read);
        const bool better =
            !best_ || rated.quality > best_->quality || (rated.quality == best_->quality && ties_ == Ties::Last);
        if (better && isTrusted(rated.read))
            best_ = std::move(rated);
    }
    return std::nullopt;
}

std::optional<ONEDLineResult> SavingDecoder::savedRead()
{
    return best_ ? std::optional(best_->read) : std::nullopt;
}

} // namespace skaldo
