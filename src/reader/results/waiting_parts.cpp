#include "reader/results/waiting_parts.h"

#include <algorithm>

namespace skaldo {
namespace {

template <typename Set>
void unite(Set& target, const Set& source)
{
    target.insert(source.begin(), source.end());
}

} // namespace

std::optional<SimpleResult> PartPool::add(SimpleResultEntry entry)
{
    std::optional<SimpleResult> replaced;
    if (const auto earlier = serialsById_.find(entry.result.simpleResultID); earlier != serialsById_.end())
        replaced = evict(earlier->second);

    const Serial serial = nextSerial_++;
    serialsById_.emplace(entry.result.simpleResultID, serial);
    for (const Link& link : linksOf(entry.ids))
        index_.emplace(link, serial);
    entries_.emplace(serial, std::move(entry));
    unchecked_.insert(serial);
    return replaced;
}

std::vector<ComplexResult> PartPool::takeComplete()
{
    std::vector<ComplexResult> complete;
    while (!unchecked_.empty()) {
        const Group group = groupOf(*unchecked_.begin());
        for (const Serial serial : group)
            unchecked_.erase(serial);
        if (!isComplete(group))
            continue;

        auto& parts = complete.emplace_back().simpleResults;
        for (const Serial serial : group)
            parts.push_back(remove(serial));
    }
    return complete;
}

std::vector<PartPool::Link> PartPool::linksOf(const PartIds& ids)
{
    std::vector<Link> links;
    links.reserve(ids.containedResultIds.size() + ids.referredResultIds.size() + ids.containedImageIds.size() +
                  ids.referredImageIds.size());
    for (const auto id : ids.containedResultIds)
        links.emplace_back(Role::ContainsResult, id);
    for (const auto id : ids.referredResultIds)
        links.emplace_back(Role::RefersToResult, id);
    for (const auto id : ids.containedImageIds)
        links.emplace_back(Role::ContainsImage, id);
    for (const auto id : ids.referredImageIds)
        links.emplace_back(Role::RefersToImage, id);
    return links;
}

/** The links of the parts that a part with these ids joins. */
std::vector<PartPool::Link> PartPool::counterpartsOf(const PartIds& ids)
{
    std::vector<Link> links;
    for (const auto id : ids.containedResultIds) {
        links.emplace_back(Role::ContainsResult, id);
        links.emplace_back(Role::RefersToResult, id);
    }
    for (const auto id : ids.referredResultIds)
        links.emplace_back(Role::ContainsResult, id);
    for (const auto id : ids.containedImageIds)
        links.emplace_back(Role::RefersToImage, id);
    for (const auto id : ids.referredImageIds)
        links.emplace_back(Role::ContainsImage, id);
    return links;
}

PartPool::Group PartPool::groupOf(Serial serial) const
{
    Group group{serial};
    std::vector<Serial> frontier{serial};
    std::set<Link> followed;
    while (!frontier.empty()) {
        const auto links = counterpartsOf(entries_.at(frontier.back()).ids);
        frontier.pop_back();
        for (const Link& link : links) {
            if (!followed.insert(link).second)
                continue;
            for (auto hit = index_.lower_bound({link, 0}); hit != index_.end() && hit->first == link; ++hit) {
                if (group.insert(hit->second).second)
                    frontier.push_back(hit->second);
            }
        }
    }
    return group;
}

bool PartPool::isComplete(const Group& group) const
{
    ResultTypes types = kResultTypeNone;
    for (const Serial serial : group)
        types |= entries_.at(serial).result.simpleResultID.resultType;
    if (types != types_)
        return false;

    PartIds all;
    std::set<SimpleResultId> members;
    for (const Serial serial : group) {
        const auto& entry = entries_.at(serial);
        members.insert(entry.result.simpleResultID);
        unite(all.containedResultIds, entry.ids.containedResultIds);
        unite(all.containedImageIds, entry.ids.containedImageIds);
        unite(all.referredResultIds, entry.ids.referredResultIds);
        unite(all.referredImageIds, entry.ids.referredImageIds);
        unite(all.expectedSimpleResults, entry.ids.expectedSimpleResults);
    }
    if ((types & kResultTypeImage) && !std::ranges::includes(all.containedImageIds, all.referredImageIds))
        return false;
    if ((types & kResultTypeReadXml) && !std::ranges::includes(all.containedResultIds, all.referredResultIds))
        return false;
    return std::ranges::includes(members, all.expectedSimpleResults);
}

/** Removes a part on its own. It may have been all that kept the rest of its group incomplete. */
SimpleResult PartPool::evict(Serial serial)
{
    for (const Link& link : counterpartsOf(entries_.at(serial).ids)) {
        for (auto hit = index_.lower_bound({link, 0}); hit != index_.end() && hit->first == link; ++hit)
            unchecked_.insert(hit->second);
    }
    unchecked_.erase(serial);
    return remove(serial);
}

SimpleResult PartPool::remove(Serial serial)
{
    SimpleResultEntry entry = std::move(entries_.extract(serial).mapped());
    serialsById_.erase(entry.result.simpleResultID);
    for (const Link& link : linksOf(entry.ids))
        index_.erase({link, serial});
    return std::move(entry.result);
}

} // namespace skaldo
