/*
 * Tests the stored defaults through their public calls and through the files behind them, inside
 * temporary folders. Values set through one handle are visible through another, and a file changed
 * on disk shows in the next read. set() returns false when it can't write, and neither that nor a
 * writer's sudden death may cost the old values.
 */
#include <skaldo/user_defaults.h>

#include "platform/task_queue.h"
#include "support/platform/captured_log.h"
#include "support/platform/run_queues.h"
#include "support/platform/temporary_folders.h"

#include <skaldo/folders.h>

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

namespace skaldo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The members are built in this order, so the temporary folders are in place before standard() is
// called.
struct UserDefaultsTest : testing::Test {
    TemporaryFolders folders;
    CapturedLog log;
    UserDefaults defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, KeepsEveryKindOfValueUnderAnyKey)
{
    // Keys and text hold what a text format would have to escape: nothing at all, blanks, line
    // breaks, percent signs, a NUL. The real number is 0.30000000000000004, which compares equal
    // only if no digit is lost.
    const std::map<std::string, UserDefaults::Value> entries = {
        {"", ""},
        {"flag", true},
        {"%@C39 x\nend\n", INT64_MIN},
        {"real", 0.1 + 0.2},
        {"end", "a b\n%41\0é"s},
        {"data", UserDefaults::Data{0, 10, 255}},
    };
    for (const auto& [key, value] : entries)
        EXPECT_TRUE(defaults.set(key, value));
    for (const auto& [key, value] : entries)
        EXPECT_EQ(UserDefaults::standard().value(key), value) << key;

    EXPECT_TRUE(defaults.remove("flag"));
    EXPECT_FALSE(defaults.contains("flag"));
    EXPECT_THAT(defaults.keys(), SizeIs(entries.size() - 1));
    EXPECT_THAT(UserDefaults::suite("other").keys(), IsEmpty());
    EXPECT_EQ(log.text(), "");
}

TEST_F(UserDefaultsTest, ConvertsBetweenNumbersAndText)
{
    defaults.set("text", "61.5ms");
    defaults.set("yes", "YES");
    defaults.set("number", 3);
    defaults.set("huge", 1e300);
    // Text converts by the number it begins with, so "61.5ms" gives 61 as an integer and 61.5 as a
    // real.
    EXPECT_EQ(defaults.integer("text"), 61);
    EXPECT_EQ(defaults.real("text"), 61.5);
    EXPECT_EQ(defaults.boolean("yes"), true);
    EXPECT_EQ(defaults.boolean("number"), true);
    EXPECT_EQ(defaults.string("number"), "3");
    // 1e300 doesn't fit into an integer, and a bare cast would be undefined behaviour. All that is
    // asked here is that the sign survives.
    EXPECT_GT(defaults.integer("huge"), 0);
    // Text isn't passed off as data, and a missing key gives no value rather than false.
    EXPECT_EQ(defaults.data("text"), std::nullopt);
    EXPECT_EQ(defaults.boolean("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, ASuiteNameCannotLeadOutsideTheFolder)
{
    // The key must be absent before each set(), which shows that no two names share a file. "a"
    // comes after "a\0b" because a name cut off at the NUL would make them the same.
    for (const auto& name : {"../escape"s, (folders.root() / "absolute").string(), ".."s, ""s, "a\0b"s, "a"s}) {
        EXPECT_FALSE(UserDefaults::suite(name).contains("key")) << name;
        EXPECT_TRUE(UserDefaults::suite(name).set("key", 1)) << name;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folders.root()))
        EXPECT_TRUE(entry.is_directory() || entry.path().parent_path() == folderPath(Folder::SharedPreferences));
}

TEST_F(UserDefaultsTest, ADamagedFileReadsAsEmptyAndCanBeWrittenAgain)
{
    defaults.set("first", 1);
    defaults.set("second", "a b");
    // Both values are in one file, the only one in the folder so far, so the first entry is the
    // right one.
    const auto file = fs::directory_iterator(folderPath(Folder::Preferences))->path();
    const auto whole = fileContents(file);
    // Tries each shorter length, from an empty file to one byte short of the whole. A cut file
    // must read as empty, never as the entries that happen to be left.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        writeFile(file, whole.substr(0, length));
        EXPECT_THAT(defaults.keys(), IsEmpty()) << length;
    }
    EXPECT_THAT(log.text(), HasSubstr("damaged"));
    EXPECT_TRUE(defaults.set("first", 2));
    EXPECT_EQ(defaults.integer("first"), 2);
}

TEST_F(UserDefaultsTest, AWriteThatRunsOutOfSpaceLeavesTheOldValues)
{
    defaults.set("key", "old");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // A limit of 100 bytes per file plays the full disk. With SIGXFSZ ignored, the write fails
    // with an error instead of ending the process. Both settings are restored before the checks,
    // so that nothing else runs under them.
    const rlimit tight{100, usual.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool written = defaults.set("key", std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(defaults.string("key"), "old");
    EXPECT_THAT(log.text(), HasSubstr("cannot be written"));
}

TEST_F(UserDefaultsTest, AWriterKilledInMidWriteLeavesTheOldValues)
{
    defaults.set("key", "old");

    // The child shares the parent's folders. The limit on a file's size kills it once it has written part of the file.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The default action for SIGXFSZ is what lets the signal kill the child. If set() returned,
    // the child would exit with 0 and the expectation would fail.
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            defaults.set("key", std::string(1000, 'x'));
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_EQ(defaults.string("key"), "old");
    // Whatever the killed child left behind must not block the next write.
    EXPECT_TRUE(defaults.set("key", "new"));
    EXPECT_EQ(defaults.string("key"), "new");
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing)
{
    // All 40 tasks change the same store through handles of their own, so reading, changing and
    // writing back without exclusion would lose keys.
    for (int i = 0; i < 40; ++i)
        TaskQueue::background().async([i] { UserDefaults::standard().set(std::to_string(i), i); });
    runUntilIdle();
    EXPECT_THAT(defaults.keys(), SizeIs(40));
}

TEST_F(UserDefaultsTest, FoldersFollowXdgUnlessSet)
{
    setenv("XDG_CACHE_HOME", (folders.root() / "xdg").c_str(), 1);
    // The path that the fixture has set wins over the variable. Setting an empty path takes it
    // away again, and only then does the variable count.
    EXPECT_EQ(folderPath(Folder::Caches), folders.root() / "caches");
    setFolderPath(Folder::Caches, {});
    EXPECT_EQ(folderPath(Folder::Caches), folders.root() / "xdg/platform_test");
    EXPECT_TRUE(fs::is_directory(folders.root() / "xdg/platform_test"));
    unsetenv("XDG_CACHE_HOME");
}

} // namespace
} // namespace skaldo::test
