#include "reader/skaldo_reader.h"
#include "support/platform/run_queues.h"
#include "support/reader/frames.h"
#include "support/reader/loopback_port.h"
#include "support/reader/recorders.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>

// Present when a sanitizer has replaced the allocator.
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace skaldo::test {
namespace {

struct Usage {
    std::ptrdiff_t heapBytes = 0;
    std::ptrdiff_t threads = 0;
    std::ptrdiff_t descriptors = 0;
};

std::ptrdiff_t entryCount(const char* folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

Usage usageAtRest()
{
    runUntilIdle();
    const auto heapBytes = __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes()
                                                                   : mallinfo2().uordblks + mallinfo2().hblkhd;
    return {static_cast<std::ptrdiff_t>(heapBytes), entryCount("/proc/self/task"), entryCount("/proc/self/fd")};
}

class Endurance : public testing::Test {
protected:
    void makeReader()
    {
        reader =
            SkaldoReader::withSession(QSKSkaldoSystem::skaldoSystemWithHostname(LoopbackPort::kHost, port.port(), {}));
        reader->setDelegate(recorder);
    }

    void connectAndRead()
    {
        ++lastId;
        reader->connectWithCompletion({});
        ASSERT_TRUE(runUntil([&] { return reader->connectionState() == ConnectionState::Connected; }));
        device->send(readFrames(lastId, std::to_string(lastId)));
        ASSERT_TRUE(runUntil([&] { return !recorder->reads.empty(); }));
        ASSERT_EQ(recorder->reads[0].readResults.at(0).readString, std::to_string(lastId));
        recorder->reads.clear();
        recorder->states.clear();
    }

    void expectFlatUsage(const std::function<void()>& cycle)
    {
        constexpr int kWarmUpCycles = 100;
        constexpr int kCycles = 1000;
        // The pool still gains a thread when work happens to overlap more than it has before.
        constexpr int kSpareThreads = 4;
        // The C library counts the free blocks that it keeps for each thread as used.
        const int spareBytes = (__sanitizer_get_current_allocated_bytes ? 16 : 200) * 1024;

        const auto usageAfter = [&](int cycles) {
            for (int i = 0; i < cycles && !HasFailure(); ++i)
                cycle();
            EXPECT_TRUE(runUntil([&] { return port.isIdle(); }));
            return usageAtRest();
        };
        const Usage before = usageAfter(kWarmUpCycles);
        const Usage after = usageAfter(kCycles);

        RecordProperty("heapBytes", fmt::format("{} to {}", before.heapBytes, after.heapBytes));
        RecordProperty("threads", fmt::format("{} to {}", before.threads, after.threads));
        RecordProperty("descriptors", fmt::format("{} to {}", before.descriptors, after.descriptors));
        EXPECT_LE(after.heapBytes, before.heapBytes + spareBytes);
        EXPECT_LE(after.threads, before.threads + kSpareThreads);
        EXPECT_EQ(after.descriptors, before.descriptors);
    }

    std::shared_ptr<ScriptedReader> device = std::make_shared<ScriptedReader>();
    LoopbackPort port{device};
    std::shared_ptr<ReaderRecorder> recorder = std::make_shared<ReaderRecorder>();
    std::shared_ptr<QMRReaderDevice> reader;
    int lastId = 0;
};

TEST_F(Endurance, OneReaderConnectsAThousandTimes)
{
    makeReader();
    expectFlatUsage([&] {
        connectAndRead();
        reader->disconnect();
        ASSERT_TRUE(runUntil([&] { return reader->connectionState() == ConnectionState::Disconnected; }));
    });
}

TEST_F(Endurance, AThousandReadersAreReleasedWhileConnected)
{
    expectFlatUsage([&] {
        makeReader();
        connectAndRead();
        reader.reset();
    });
}

} // namespace
} // namespace skaldo::test
