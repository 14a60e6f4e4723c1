/*
 * Keeps hashes of recorded results in a fixed table, each with its own expiry, so that an entry
 * frees its slot merely by ageing.
 */
#include "engine/duplicates.h"

#include "engine/checks/hash.h"
#include "engine/shared_state.h"

#include <algorithm>

namespace skaldo {

void DuplicatesTable::record(std::string_view bytes, Clock::time_point now)
{
    // A fresh entry has the earliest possible expiry, so unused and expired slots pass the same
    // test.
    const auto free = std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.expiry <= now; });
    if (free != entries_.end() && timeout_.count() > 0)
        *free = {TQHash64(bytes), now + timeout_};
}

bool DuplicatesTable::contains(std::string_view bytes, Clock::time_point now) const
{
    const std::uint64_t hash = TQHash64(bytes);
    return std::ranges::any_of(entries_, [&](const Entry& entry) { return entry.hash == hash && entry.expiry > now; });
}

bool isDuplicate(std::string_view bytes)
{
    return sharedState().duplicates.with(
        [&](const DuplicatesTable& table) { return table.contains(bytes, DuplicatesTable::Clock::now()); });
}

} // namespace skaldo
