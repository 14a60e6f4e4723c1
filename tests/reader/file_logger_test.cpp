#include "reader/file_logger.h"

#include "support/platform/captured_log.h"
#include "support/platform/manual_clock.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"

#include <skaldo/folders.h>
#include <skaldo/host_services.h>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

[[noreturn]] void logFromFourThreadsAndExit(const std::filesystem::path& caches)
{
    setFolderPath(Folder::Caches, caches);
    // Made before the logger, and so destroyed after the logger has seen the exit.
    static const struct LastWords {
        ~LastWords() { QSKFileLogger::sharedInstance().log("last words"); }
    } lastWords;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([thread] {
                for (int line = 0; line < 1000; ++line)
                    QSKFileLogger::sharedInstance().log(fmt::format("{} {}", thread, line));
            });
        }
    }
    std::exit(0);
}

TEST_F(FileLoggerTest, EveryLineLoggedBeforeANormalExitIsInTheFile)
{
    // The process that exits runs this test again from the start, and keeps the folder of the one that reads.
    constexpr char kCaches[] = "SKALDO_TEST_EXITING_LOGGER_CACHES";
    setenv(kCaches, path.parent_path().c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(folders.root());
            logFromFourThreadsAndExit(std::getenv(kCaches));
        },
        testing::ExitedWithCode(0), "");
    unsetenv(kCaches);

    const std::string anyStamp = "20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ";
    std::istringstream file(fileContents(path));
    std::string line;
    std::getline(file, line);
    EXPECT_THAT(line, MatchesRegex(anyStamp + ".*4\\.2"));
    std::array<int, 4> linesOfThread{};
    while (std::getline(file, line) && !line.ends_with("last words")) {
        ASSERT_THAT(line, MatchesRegex(anyStamp + "[0-3] [0-9]+"));
        const std::size_t thread = line[line.rfind(' ') - 1] - '0';
        EXPECT_EQ(std::stoi(line.substr(line.rfind(' ') + 1)), linesOfThread.at(thread)++)
            << "in the order of the calls";
    }
    EXPECT_THAT(linesOfThread, testing::Each(1000));
    EXPECT_THAT(line, testing::EndsWith(" last words"));
    EXPECT_FALSE(std::getline(file, line)) << line;
}

} // namespace
} // namespace skaldo::test
