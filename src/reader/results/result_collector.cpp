#include "reader/results/result_collector.h"

#include "platform/log.h"
#include "reader/results/document_ids.h"

#include <skaldo/main_queue.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace skaldo {
namespace {

constexpr Seconds kCleanUpInterval{1};

ResultTypes collectedTypes(ResultTypes requested)
{
    if (requested & kResultTypeCountedReadString)
        return (requested & ~kResultTypeCountedReadString) | kResultTypeReadString;
    return requested;
}

SimpleResult makePart(SimpleResultId id, SimpleResult::Data payload)
{
    SimpleResult part{.simpleResultID = id, .data = std::move(payload)};
    if (part.arrived())
        part.arrivalDate = wallNow();
    return part;
}

/** A reader can be set up to send, as its read string, a document about the read. */
bool isResultsDocument(const SimpleResult::Data& payload)
{
    constexpr std::ptrdiff_t kShortestDocument = 51; // characters
    // In UTF-8, the further bytes of a character begin with the bits 10.
    const auto startsCharacter = [](unsigned char byte) { return std::countl_one(byte) != 1; };

    const auto* text = std::get_if<std::string>(&payload);
    return text && text->starts_with(R"(<?xml version="1.0"?><results>)") &&
           std::ranges::count_if(*text, startsCharacter) >= kShortestDocument;
}

PartIds idsOfReadXml(std::string_view xml, ResultTypes collected)
{
    const XmlIds found = extractIdsFromReadXml(xml);
    PartIds ids;
    ids.containedResultIds = {found.containedResultIds.begin(), found.containedResultIds.end()};
    ids.referredImageIds = {found.referredImageIds.begin(), found.referredImageIds.end()};
    for (const ResultTypes type : {kResultTypeImage, kResultTypeImageGraphics}) {
        if (!(collected & type))
            continue;
        for (const std::int32_t imageId : ids.referredImageIds)
            ids.expectedSimpleResults.insert({type, imageId});
    }
    return ids;
}

PartIds idsOfSvg(std::string_view svg)
{
    const SvgIds found = extractIdsFromSvg(svg);
    PartIds ids;
    ids.referredResultIds = {found.referredResultIds.begin(), found.referredResultIds.end()};
    if (found.referredImageId)
        ids.referredImageIds = {*found.referredImageId};
    return ids;
}

/** None for a type that no read is made of. */
std::optional<PartIds> idsOf(const SimpleResult& part, ResultTypes collected)
{
    const auto [type, id] = part.simpleResultID;
    switch (type) {
    case kResultTypeReadString:
    case kResultTypeXmlStatistics:
    case kResultTypeTrainingResult:
    case kResultTypeReserved: return PartIds{.containedResultIds = {id}};
    case kResultTypeImage: return PartIds{.containedImageIds = {id}};
    case kResultTypeReadXml: return idsOfReadXml(documentText(part.data).value_or(""), collected);
    case kResultTypeImageGraphics: return idsOfSvg(documentText(part.data).value_or(""));
    default: return std::nullopt;
    }
}

} // namespace

std::shared_ptr<ResultCollector>
ResultCollector::create(ResultTypes resultTypes, std::weak_ptr<ResultCollectorDelegate> delegate, TaskQueue queue)
{
    auto collector = std::make_shared<ResultCollector>(Key(), resultTypes, std::move(delegate), std::move(queue));
    collector->startCleanUpTimer();
    return collector;
}

ResultCollector::ResultCollector(Key, ResultTypes resultTypes, std::weak_ptr<ResultCollectorDelegate> delegate,
                                 TaskQueue queue)
    : resultTypes_(collectedTypes(resultTypes)),
      delegate_(std::move(delegate)),
      queue_(std::move(queue)),
      parts_(resultTypes_),
      cleanUpTimer_(queue_)
{
}

void ResultCollector::responseArrivedWithResultType(ResultTypes type, std::int32_t resultID, SimpleResult::Data payload)
{
    if (!(type & resultTypes_)) {
        logMessage("OnAutomaticResponseArrived: Incoming automatic result skipped: this type of data is not collected "
                   "now (type={}, resultID={})",
                   type, resultID);
        reportDropped(makePart({type, resultID}, std::move(payload)));
        return;
    }
    // Held strongly: a read whose parts have all arrived is delivered even if the collector is replaced meanwhile.
    queue_.async([self = shared_from_this(), type, resultID, payload = std::move(payload)]() mutable {
        if (!self->cleanUpTimer_.isActive())
            self->startCleanUpTimer();
        self->parseAndStoreResponse({type, resultID}, std::move(payload));
    });
}

void ResultCollector::setResultTimeoutInterval(Seconds interval)
{
    queue_.async([self = shared_from_this(), interval] {
        self->resultTimeoutInterval_ = interval;
        self->startCleanUpTimer();
    });
}

void ResultCollector::setResultCacheLength(std::size_t count)
{
    queue_.async([self = shared_from_this(), count] {
        self->resultCacheLength_ = count;
        self->removeAllExpiredCacheItems(false);
    });
}

void ResultCollector::removeAllCacheItems()
{
    queue_.async([self = shared_from_this()] { self->removeAllExpiredCacheItems(true); });
}

void ResultCollector::parseAndStoreResponse(SimpleResultId id, SimpleResult::Data payload)
{
    logMessage("=====ParseAndStoreResponse: Type={}, responseId={}=====", id.resultType, id.resultId);
    SimpleResult part = makePart(id, std::move(payload));
    // Where other types are collected too, the read still needs this part as its read string.
    if (resultTypes_ == kResultTypeReadString && isResultsDocument(part.data))
        part.simpleResultID.resultType = kResultTypeReadXml;

    auto ids = idsOf(part, resultTypes_);
    if (!ids) {
        logMessage("ParseAndStoreResponse: Incoming simple result skipped: invalid data (type={}, responseId={})",
                   id.resultType, id.resultId);
        return;
    }
    if (std::has_single_bit(resultTypes_)) {
        logMessage("ParseAndStoreResponse: Incoming simple result complete: only one type of result is collected "
                   "(type={}, responseId={})",
                   id.resultType, id.resultId);
        deliver({{std::move(part)}});
        return;
    }

    logMessage("ParseAndStoreResponse: Storing incoming simple result {}[{}], NoOfSimpleresults={}l", id.resultType,
               id.resultId, std::popcount(resultTypes_));
    if (auto replaced = parts_.add({std::move(part), std::move(*ids), steadyNow()})) {
        logMessage("ParseAndStoreResponse: *** Overwriting a previous simple result: {}[{}] ***", id.resultType,
                   id.resultId);
        reportDropped(std::move(*replaced));
    }
    for (auto& result : parts_.takeComplete())
        deliver(std::move(result));
}

void ResultCollector::startCleanUpTimer()
{
    cleanUpTimer_.startRepeating(resultTimeoutInterval_, kCleanUpInterval, [weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->cleanUp();
    });
}

void ResultCollector::cleanUp()
{
    logMessage("Periodic cleanup started");
    removeAllExpiredCacheItems(false);
    if (parts_.empty()) {
        cleanUpTimer_.cancel();
        logMessage("Result Timeout Timer cancelled.");
    }
}

void ResultCollector::removeAllExpiredCacheItems(bool unconditionally)
{
    logMessage("removeAllExpiredCacheItemsUnconditionally");
    const SteadyTime now = steadyNow();
    const auto oldestMustGo = [&] {
        return unconditionally || now - parts_.oldest().storedAt > resultTimeoutInterval_ ||
               (resultCacheLength_ > 0 && parts_.size() > resultCacheLength_);
    };
    while (!parts_.empty() && oldestMustGo())
        reportDropped(parts_.takeOldest());
}

void ResultCollector::reportDropped(SimpleResult part) const
{
    postToMainQueue([weak = delegate_, part = std::move(part)] {
        if (const auto delegate = weak.lock())
            delegate->simpleResultDropped(part);
    });
}

void ResultCollector::deliver(ComplexResult result) const
{
    postToMainQueue([weak = delegate_, result = std::move(result)]() mutable {
        if (const auto delegate = weak.lock())
            delegate->complexResultArrived(std::move(result));
    });
}

} // namespace skaldo
