#include "reader/file_logger.h"

#include "support/platform/captured_log.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"

#include <skaldo/host_services.h>

#include <gmock/gmock.h>

#include <thread>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::MatchesRegex;

class FileLoggerTest : public testing::Test {
protected:
    struct Bundle final : BundleResources {
        std::string shortVersionString() override { return "4.2"; }
    };

    FileLoggerTest() { setBundleResources(std::make_shared<Bundle>()); }
    ~FileLoggerTest() override { setBundleResources(nullptr); }

    std::string contents() const
    {
        runUntilIdle();
        return fileContents(path);
    }

    const TemporaryFolders folders;
    const std::filesystem::path path = folders.root() / "caches" / "applog.txt";
    ManualClock clock;
    const std::string stamp = "20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:00\\.007 ";
    const std::string startLine = stamp + "[^\n]*4\\.2\n";
};

TEST_F(FileLoggerTest, AppendsWholeLinesUntilItIsReset)
{
    clock.advance(7.5ms);
    FileLogger().log("earlier\nrun");
    runUntilIdle();

    FileLogger logger;
    {
        const std::jthread first([&] { logger.log("100% {}"); });
        const std::jthread second([&] { logger.log("100% {}"); });
    }
    EXPECT_THAT(contents(),
                MatchesRegex(startLine + stamp + "earlier\nrun\n" + startLine + "(" + stamp + "100% [{][}]\n){2}"));

    logger.resetLogFile();
    logger.log("fresh");
    EXPECT_THAT(contents(), MatchesRegex(startLine + stamp + "fresh\n"));
}

TEST_F(FileLoggerTest, ReportsAFileThatItCannotWriteOrRemove)
{
    const CapturedLog log;
    std::filesystem::create_directories(path / "in the way");
    FileLogger logger;
    logger.log("lost");
    logger.resetLogFile();
    runUntilIdle();
    EXPECT_THAT(log.text(), HasSubstr("FILELOG lost"));
    EXPECT_THAT(log.text(), HasSubstr("Error opening logfile: "));
    EXPECT_THAT(log.text(), HasSubstr("Error removing logfile: "));
}

} // namespace
} // namespace skaldo::test
