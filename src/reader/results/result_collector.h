#pragma once

#include "platform/task_queue.h"
#include "platform/timer.h"
#include "reader/results/waiting_parts.h"

#include <skaldo/read_results.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace skaldo {

/** Called on the main queue. */
class ResultCollectorDelegate {
public:
    virtual ~ResultCollectorDelegate() = default;

    virtual void complexResultArrived(ComplexResult result) = 0;
    /** A part that was not asked for, was sent twice, or waited too long for the rest of its read. */
    virtual void simpleResultDropped(const SimpleResult&) {}
};

/**
 * Joins the parts that a reader sends one by one into whole reads, and delivers those in the order in which they became
 * complete. The work is done on a serial queue; any thread may call in.
 */
class ResultCollector : public std::enable_shared_from_this<ResultCollector> {
    struct Key {
        explicit Key() = default;
    };

public:
    /** Collectors that share a queue keep their order among each other too. */
    static std::shared_ptr<ResultCollector> create(ResultTypes resultTypes,
                                                   std::weak_ptr<ResultCollectorDelegate> delegate, TaskQueue queue);

    ResultCollector(Key, ResultTypes resultTypes, std::weak_ptr<ResultCollectorDelegate> delegate, TaskQueue queue);

    void responseArrivedWithResultType(ResultTypes type, std::int32_t resultID, SimpleResult::Data payload);

    /** How long a part waits for the rest of its read; 10 seconds by default. */
    void setResultTimeoutInterval(Seconds interval);
    /** How many parts outlast a clean-up; by default 0, which is no limit. */
    void setResultCacheLength(std::size_t count);
    void removeAllCacheItems();
    /** These two have no effect: a complete read is never held back. */
    void clearCachedResults() {}
    void emptyResultQueue() {}

private:
    void parseAndStoreResponse(SimpleResultId id, SimpleResult::Data payload);
    void startCleanUpTimer();
    void cleanUp();
    void removeAllExpiredCacheItems(bool unconditionally);
    void reportDropped(SimpleResult part) const;
    void deliver(ComplexResult result) const;

    const ResultTypes resultTypes_;
    const std::weak_ptr<ResultCollectorDelegate> delegate_;
    const TaskQueue queue_;

    // All of these are confined to the queue.
    PartPool parts_;
    Timer cleanUpTimer_;
    Seconds resultTimeoutInterval_{10};
    std::size_t resultCacheLength_ = 0;
};

} // namespace skaldo
