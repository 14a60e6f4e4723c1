/*
 * Checks how the buffers of images that are gone are kept as spares for later ones, within a
 * bound. freeSparePixelMemory() empties the spares and returns their size in bytes, so a test
 * calls it first to start from nothing and again to count what was kept.
 */
#include "engine/image/gray_image.h"

#include <skaldo/engine.h>

#include <gmock/gmock.h>

#include <limits>
#include <new>
#include <thread>

namespace skaldo::test {
namespace {

TEST(PixelMemory, AFramesBufferServesTheNextUntilTheCleanUp)
{
    freeSparePixelMemory();
    for (int frame = 0; frame < 3; ++frame) {
        const GrayImage first(640, 480, kBlack);
        const GrayImage second(640, 480, kWhite);
        const GrayImage small(20, 20);
        EXPECT_EQ(first(639, 479), kBlack);
    }
    // Two buffers of 307200 bytes are left after three frames, since later frames reuse those of
    // the first. The 400 bytes of the small image are not among them.
    EXPECT_EQ(freeSparePixelMemory(), 2 * 640 * 480);

    GrayImage inUse(640, 480, kWhite);
    inUse = GrayImage(inUse.view());
    // Drops the spares only: inUse must keep its pixels.
    TQB_cleanupLib();
    EXPECT_EQ(freeSparePixelMemory(), 0);
    EXPECT_EQ(inUse(639, 479), kWhite);
}

TEST(PixelMemory, APicturesLargeBuffersAreKeptAndGiveWayLikeSmallOnes)
{
    freeSparePixelMemory();
    constexpr int kSide = 3000; // a buffer of several large pages, of which the spares hold three
    for (int frame = 0; frame < 2; ++frame) {
        const GrayImage first(kSide, kSide, kBlack);
        const GrayImage second(kSide, kSide, kWhite);
        const GrayImage third(kSide, kSide, kBlack);
        const GrayImage fourth(kSide, kSide, kWhite);
        EXPECT_EQ(first(kSide - 1, kSide - 1), kBlack);
        EXPECT_EQ(fourth(kSide - 1, kSide - 1), kWhite);
    }
    // Four buffers of 9000000 bytes were in use at once, and three of them stay.
    EXPECT_EQ(freeSparePixelMemory(), 3 * std::size_t{kSide} * kSide);
}

TEST(PixelMemory, ASizeBeyondAnyMemoryFails)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers end the program on such a request";
#else
    // So close to the limit, rounding a size up or adding to it would wrap round to a small one,
    // so both requests must fail.
    EXPECT_THROW(allocatePixelMemory(std::numeric_limits<std::size_t>::max()), std::bad_alloc);
    EXPECT_THROW(allocatePixelMemory(std::numeric_limits<std::size_t>::max() - 1024), std::bad_alloc);
#endif
}

TEST(PixelMemory, SparesStayBoundedWhileThreadsAskForManySizes)
{
    const auto churn = [](std::uint8_t mark) {
        for (int i = 0; i < 200; ++i) {
            GrayImage image(300 + i % 50, i < 100 ? 300 : 9000);
            image(0, 0) = mark;
            // Lets the other thread write in between; a buffer handed to both would then show the
            // wrong mark.
            std::this_thread::yield();
            EXPECT_EQ(image(0, 0), mark);
        }
    };
    {
        // Joins at the end of this block, so the spares are counted after both threads are done.
        const std::jthread other(churn, 1);
        churn(2);
    }
    // A buffer larger than the whole bound, released at once, must not push the spares past it.
    allocatePixelMemory(kMaxSparePixelMemory + 1).reset();
    EXPECT_THAT(freeSparePixelMemory(), testing::AllOf(testing::Gt(0), testing::Le(kMaxSparePixelMemory)));
}

} // namespace
} // namespace skaldo::test
