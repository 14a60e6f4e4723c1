/*
 * Folds a new read into the cached ones: the first of the same mask that matches decides whether
 * it is dropped or takes that one's place, and without a match it is appended.
 */
#include "engine/oned/result_cache.h"

#include "engine/result_types.h"

namespace skaldo {
namespace {

constexpr std::size_t kCapacity = 100;

bool isPartOf(const ONEDLineResult& part, const ONEDLineResult& whole)
{
    // With extents 100 and 60 long, the middles must be less than 60 apart.
    return whole.code.bytes.find(part.code.bytes) != std::string::npos &&
           distanceF(part.extent.middle(), whole.extent.middle()) <
               std::min(part.extent.length(), whole.extent.length());
}

} // namespace

void ResultCache::ONED_cacheResult(ONEDLineResult read)
{
    for (ONEDLineResult& cached : reads_) {
        if (TQR_getMaskFromType(cached.code.type) != TQR_getMaskFromType(read.code.type))
            continue;
        if (cached.code.bytes == read.code.bytes || isPartOf(read, cached))
            return;
        if (isPartOf(cached, read)) {
            cached = std::move(read);
            return;
        }
    }
    // When full, the cache can still swap a part for its longer read above.
    if (reads_.size() < kCapacity)
        reads_.push_back(std::move(read));
}

} // namespace skaldo
