/*
 * Runs scans on several threads against settings that another thread keeps changing, and checks
 * that whatever they return is the text of a symbol in the picture. The scanning threads only
 * collect their reads; the checks follow once all of them have been joined.
 */
#include "support/engine/render.h"

#include <skaldo/engine.h>
#include <skaldo/engine_results.h>

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace skaldo::test {
namespace {

using testing::AnyOfArray;
using testing::Each;

/** What each scan read: nothing, or the bytes of one symbol in the picture. */
std::vector<std::string> readsOf(const GrayImage& picture)
{
    std::uint8_t* records = nullptr;
    const int length = TQB_scanGrayscaleImage(picture.pixels().data(), picture.width(), picture.height(), &records);
    // Takes over the buffer before it is parsed, so the early return frees it too. The reads are
    // copied into strings and do not depend on it.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owner(records, &std::free);
    std::vector<std::string> reads;
    if (length > 0) {
        const auto results = TQResults::fromBuffer({records, static_cast<std::size_t>(length)});
        // This text matches no symbol, so damaged records fail the comparison at the end of the
        // test.
        if (!results)
            return {"damaged records"};
        for (const TQResult& result : results->results)
            reads.emplace_back(result.bytes.begin(), result.bytes.end());
    }
    return reads;
}

// Eight scans run while another thread keeps changing what they read and how, and frees the engine's spare memory.
// Each scan works on the settings of its start: it reads one of the symbols, or nothing, never anything else.
TEST(ConcurrentScans, ReadRightWhileSettingsChange)
{
    const std::vector<std::string> symbols = {"4006381333931", "CONCURRENT", "Data Matrix 42"};
    const GrayImage picture =
        sideBySide(sideBySide(render(BARCODE_EANX, symbols[0].substr(0, 12)), render(BARCODE_CODE128, symbols[1])),
                   render(BARCODE_DATAMATRIX, symbols[2]));
    // Set before the threads start and not changed by the loop below, because readsOf can parse
    // only records.
    TQB_setResultType(kResultFormRecords);
    TQB_setActiveCodes(kCodeMaskEanUpc | kCodeMaskCode128 | kCodeMaskDataMatrix);

    constexpr int kScanners = 8;
    constexpr int kScansEach = 6;
    std::atomic<int> running = kScanners;
    // One list for each thread, allocated in advance: a thread touches only its own, so no lock is
    // needed.
    std::vector<std::vector<std::string>> reads(kScanners);
    {
        // Leaving this block joins the threads, which makes the lists complete and free to read
        // afterwards.
        std::vector<std::jthread> scanners;
        for (int i = 0; i < kScanners; ++i) {
            scanners.emplace_back([&, i] {
                for (int scan = 0; scan < kScansEach; ++scan) {
                    const auto found = readsOf(picture);
                    reads[i].insert(reads[i].end(), found.begin(), found.end());
                }
                --running;
            });
        }

        // The picture holds no QR symbol, so a scan that starts under that mask reads nothing.
        constexpr TQCodeMask kMasks[] = {kCodeMaskEanUpc, kCodeMaskCode128 | kCodeMaskDataMatrix, kCodeMaskQR,
                                         kCodeMaskEanUpc | kCodeMaskCode128 | kCodeMaskDataMatrix};
        // The cycles of 4, 5, 2 and 3 steps drift against each other, so the settings meet in many
        // combinations until the last scanner is done.
        for (int change = 0; running > 0; ++change) {
            TQB_setActiveCodes(kMasks[change % std::size(kMasks)]);
            TQB_setLevel(change % 5);
            TQB_setDirection(change % 2 ? 3 : 4);
            TQB_setScanningRect(kCodeMaskCode128, 0, 0, change % 3 ? 100 : 50, 100);
            TQB_setTargetRect(0, 0, 100, change % 4 ? 100 : 60);
            (change % 2 ? TQB_enableFlag : TQB_disableFlag)(kCodeMaskNone, kGlobalFlagMultiCode);
            TQB_cleanupLib();
            std::this_thread::yield();
        }
    }

    std::set<std::string> seen;
    for (const auto& list : reads) {
        EXPECT_THAT(list, Each(AnyOfArray(symbols)));
        seen.insert(list.begin(), list.end());
    }
    // An empty list passes the check above, so without this a scanner that reads nothing would
    // succeed.
    EXPECT_FALSE(seen.empty()) << "the scans read nothing at all";
}

} // namespace
} // namespace skaldo::test
