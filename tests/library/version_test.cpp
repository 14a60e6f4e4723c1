/*
 * Checks the exported version constants; std::stod stops at the second dot, so only major.minor is
 * compared.
 */
#include <skaldo/version.h>

#include <gmock/gmock.h>

#include <string>

namespace {

TEST(Library, ExportsItsVersion)
{
    EXPECT_THAT(SkaldoVersionString, testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_DOUBLE_EQ(SkaldoVersionNumber, std::stod(SkaldoVersionString));
}

} // namespace
