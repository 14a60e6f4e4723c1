#pragma once

#include <skaldo/clock.h>
#include <skaldo/read_results.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace skaldo {

/** The ids by which the parts of one read find each other. */
struct PartIds {
    std::set<std::int32_t> containedResultIds;
    std::set<std::int32_t> containedImageIds;
    std::set<std::int32_t> referredResultIds;
    std::set<std::int32_t> referredImageIds;
    /** Parts without which the read is not complete. */
    std::set<SimpleResultId> expectedSimpleResults;
};

struct SimpleResultEntry {
    SimpleResult result;
    PartIds ids;
    /** On the clock of the timers, which unlike the calendar never jumps. */
    SteadyTime storedAt;
};

/**
 * The parts that wait for the rest of their read.
 *
 * Two parts belong together when one contains a result or image that the other refers to, or both contain the same
 * result. The parts are indexed by those ids, so that strays, however many, do not slow down the reads among them.
 */
class PartPool {
public:
    explicit PartPool(ResultTypes types) : types_(types) {}

    /** Returns the earlier part of the same type and id that this one replaces. */
    std::optional<SimpleResult> add(SimpleResultEntry entry);

    /** Removes the reads that have become complete. */
    std::vector<ComplexResult> takeComplete();

    const SimpleResultEntry& oldest() const { return entries_.begin()->second; }
    SimpleResult takeOldest() { return evict(entries_.begin()->first); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    /** A part's place in the order of arrival. */
    using Serial = std::uint64_t;
    using Group = std::set<Serial>;

    enum class Role { ContainsResult, RefersToResult, ContainsImage, RefersToImage };
    using Link = std::pair<Role, std::int32_t>;

    static std::vector<Link> linksOf(const PartIds& ids);
    static std::vector<Link> counterpartsOf(const PartIds& ids);

    Group groupOf(Serial serial) const;
    bool isComplete(const Group& group) const;
    SimpleResult evict(Serial serial);
    SimpleResult remove(Serial serial);

    ResultTypes types_;
    Serial nextSerial_ = 0;
    std::map<Serial, SimpleResultEntry> entries_;
    std::map<SimpleResultId, Serial> serialsById_;
    std::set<std::pair<Link, Serial>> index_;
    /** The parts whose group has changed since it was last found incomplete. */
    Group unchecked_;
};

} // namespace skaldo
