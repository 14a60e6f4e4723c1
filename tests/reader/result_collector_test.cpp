#include "reader/results/result_collector.h"

#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/reader/frames.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/** Names parts as type[id]. */
class Recorder final : public ResultCollectorDelegate {
public:
    std::vector<std::string> events;

    void complexResultArrived(ComplexResult result) override
    {
        std::string event = "read";
        for (const auto& part : result.simpleResults)
            event += name(part);
        events.push_back(event);
    }
    void simpleResultDropped(const SimpleResult& part) override { events.push_back("dropped" + name(part)); }

private:
    static std::string name(const SimpleResult& part)
    {
        return fmt::format(" {}[{}]", part.simpleResultID.resultType, part.simpleResultID.resultId);
    }
};

class ResultCollectorTest : public testing::Test {
protected:
    void collect(ResultTypes types) { collector = ResultCollector::create(types, recorder, TaskQueue::serial("test")); }
    void add(ResultTypes type, int id, SimpleResult::Data data = {})
    {
        collector->responseArrivedWithResultType(type, id, std::move(data));
    }
    std::vector<std::string> takeEvents()
    {
        runUntilIdle();
        return std::exchange(recorder->events, {});
    }

    ManualClock clock;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ResultCollector> collector;
};

TEST_F(ResultCollectorTest, KeepsInterleavedReadsApart)
{
    collect(130 + 8);
    add(1, 7, "seven");
    add(2, 8, resultXml(8, "eight"));
    add(8, 7);
    add(1, 8, "eight");
    add(1, 7, "again");
    add(16, 7, resultSvg(7));
    EXPECT_THAT(takeEvents(), testing::UnorderedElementsAre("dropped 1[7]", "dropped 16[7]"));

    add(8, 8);
    add(2, 7, resultXml(7, "seven"));
    EXPECT_THAT(takeEvents(), ElementsAre("read 2[8] 1[8] 8[8]", "read 8[7] 1[7] 2[7]"));
}

TEST_F(ResultCollectorTest, WaitsForTheImageAndGraphicsOfEveryCodeOfARead)
{
    collect(130 + 8 + 16);
    add(1, 3, "A\r\nB");
    add(2, 3, R"(<result id="3" image_id="-1" version="1"><result id="1" image_id="1"/><result id="2" image_id="2"/>
                 </result>)");
    add(8, 1);
    add(16, 1, resultSvg(2));
    add(8, 2);
    EXPECT_THAT(takeEvents(), IsEmpty());
    add(16, 2, resultSvg(2));
    EXPECT_THAT(takeEvents(), ElementsAre("read 1[3] 2[3] 8[1] 16[1] 8[2] 16[2]"));
}

TEST_F(ResultCollectorTest, AResultsDocumentCountsAsXmlOnlyWhereNothingElseIsCollected)
{
    const std::string document = R"(<?xml version="1.0"?><results><result></result></results>)";
    collect(1);
    add(1, 1, document);
    add(1, 2, document.substr(0, 50));
    EXPECT_THAT(takeEvents(), ElementsAre("read 2[1]", "read 1[2]"));

    collect(130);
    add(1, 3, document);
    add(2, 3, resultXml(3, "x"));
    EXPECT_THAT(takeEvents(), ElementsAre("read 1[3] 2[3]"));
}

TEST_F(ResultCollectorTest, PartsExpireByTheirOwnAge)
{
    collect(130);
    add(2, 1, resultXml(1, "lonely"));
    clock.advance(9.5s);
    add(1, 2);
    clock.advance(2s);
    EXPECT_THAT(takeEvents(), ElementsAre("dropped 2[1]"));

    add(2, 2, resultXml(2, "\xff"));
    EXPECT_THAT(takeEvents(), ElementsAre("read 1[2] 2[2]"));

    clock.advance(1min);
    collector->setResultTimeoutInterval(2s);
    clock.advance(1min);
    add(1, 3, "after the timer has stopped");
    clock.advance(3s);
    EXPECT_THAT(takeEvents(), ElementsAre("dropped 1[3]"));
}

TEST_F(ResultCollectorTest, DropsTheOldestPartsBeyondACacheLength)
{
    collect(130);
    for (const int id : {5, 4, 3})
        add(1, id, "text");
    collector->setResultCacheLength(1);
    EXPECT_THAT(takeEvents(), ElementsAre("dropped 1[5]", "dropped 1[4]"));
    collector->removeAllCacheItems();
    EXPECT_THAT(takeEvents(), ElementsAre("dropped 1[3]"));
}

} // namespace
} // namespace skaldo::test
