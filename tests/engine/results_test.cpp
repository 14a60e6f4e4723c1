/*
 * Covers what happens to a symbol once it is decoded: whether a context stores it, how stored
 * results are written as binary records and read back, and how long the duplicates table remembers
 * a text. Small helpers build a symbol at a given place, a white context of 200 by 100 pixels and
 * a parsed record. Rectangles in the settings are percentages of that picture, while symbol places
 * are in pixels.
 */
#include "engine/context.h"
#include "engine/duplicates.h"
#include "engine/result_records.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

using namespace std::literals;
using testing::ElementsAre;

TQCodeResult symbolAt(const TQRectF& place, std::string bytes = "DATA")
{
    return {.type = kTypeQR, .bytes = std::move(bytes), .location = cornersOf(place)};
}

TQDECCtx contextWith(const EngineSettings& settings)
{
    return {settings, GrayImage(200, 100, kWhite)};
}

// Takes a view with an explicit length, because records contain zero bytes. That is why the
// literals passed in carry the s suffix.
std::optional<TQResults> read(std::string_view records)
{
    return TQResults::fromBuffer(std::vector<std::uint8_t>(records.begin(), records.end()));
}

TEST(ResultRecords, HaveTheStatedLayout)
{
    // The signature, then 1, then the number of results, here none.
    EXPECT_EQ(writeResultRecords({}, {}), "TQR\1\0"s);

    const TQCodeResult result{.type = kTypeCode128, .bytes = "AB\0\r"s, .gs1 = true};
    // The escapes are octal, so \16 announces 14 fields. Each has an id, a name length and name, a
    // two-byte length with the low byte first, and the value. Parser Input shows it: id 10, a name
    // of 12 characters, a value of 16 bytes. Text drops the zero byte that Bytes keeps.
    EXPECT_THAT(writeResultRecords({&result, 1}, {}), testing::StartsWith("TQR\1\1\16"
                                                                          "\1\5Bytes\4\0AB\0\r"
                                                                          "\12\14Parser Input\20\0TQP002|0B|1|AB\0\r"
                                                                          "\2\4Text\3\0AB\r"
                                                                          "\3\4Type\4\0\13\0\0\0"s));
}

TEST(ResultRecords, AreReadBackWhole)
{
    TQCodeResult stacked{.type = kTypePDF417, .bytes = "\xFFtext", .location = cornersOf({10, 20, 120, 30})};
    stacked.pdf = {.rows = 10, .columns = 2, .truncated = true, .ecLevel = 3, .codewords = {3, 900, 7}};
    // Passes 60 by 10 modules, so the outline of 120 by 30 pixels must yield module sizes of 2 and
    // 3.
    TQ_complementCodeResult(stacked, 60, 10);
    // A length of 7000 does not fit in one byte, so this also exercises the high byte of the
    // length.
    std::vector results(100, TQCodeResult{.type = kTypeQR, .bytes = std::string(7000, '7'), .kanji = true});
    results.front() = stacked;

    const TQResults all = read(writeResultRecords(results, {640, 480, true})).value();
    ASSERT_EQ(all.count(), 100);
    const TQResult& first = all.resultAtIntex(0);
    EXPECT_THAT(std::optional(first), IsOutlinedAt({10, 20, 120, 30}, 0));
    EXPECT_EQ(std::tie(first.bytes, first.text, first.typeName), std::tuple("\xFFtext"s, "text"s, "PDF417"s));
    EXPECT_EQ(std::tie(first.imageWidth, first.imageHeight, first.modulesCountX, first.modulesCountY),
              std::tuple(640, 480, 60, 10));
    EXPECT_EQ(std::tie(first.moduleSizeX, first.moduleSizeY, first.barcodeWidth, first.barcodeHeight),
              std::tuple(2, 3, 120, 30));
    EXPECT_EQ(std::tie(first.pdfRowsCount, first.pdfColumnsCount, first.pdfIsTruncated, first.pdfECLevel),
              std::tuple(10, 2, true, 3));
    EXPECT_THAT(first.pdfCodewords, ElementsAre(3, 900, 7));

    const TQResult& last = all.results.back();
    EXPECT_EQ(last.bytesLength(), 7000);
    EXPECT_TRUE(last.isKanji);
    EXPECT_FALSE(last.locationPoints);

    // Without the flag passed as the third value above, the PDF417 details are left out and read
    // back as zero.
    EXPECT_EQ(read(writeResultRecords({&stacked, 1}, {})).value().results[0].pdfRowsCount, 0);
}

TEST(ResultRecords, UnknownFieldsAreSkippedAndDamagedRecordsRefused)
{
    // Id 99 is unknown and its one byte is stepped over by its length. Both names are empty, so
    // the reader has to go by the ids.
    EXPECT_EQ(read("TQR\1\1\2\143\0\1\0?\1\0\2\0ok"s).value().results.at(0).bytes, "ok");
    EXPECT_FALSE(read("TQX\1\0"s));
    EXPECT_FALSE(read("TQR\1\1\1\7\0\4\0abcd"s)) << "a location of one number";

    const TQCodeResult result = symbolAt({0, 0, 5, 5});
    const std::string records = writeResultRecords({&result, 1}, {});
    // Stops short of the full length, so each proper beginning of the record is tried, the empty
    // one included.
    for (std::size_t length = 0; length < records.size(); ++length)
        EXPECT_FALSE(read(records.substr(0, length))) << length;
}

TEST(ResultTypes, HaveDisplayNames)
{
    EXPECT_EQ(TQResults::getTypeName(0), "None");
    EXPECT_EQ(TQResults::getTypeName(37), "Telepen");
    EXPECT_EQ(TQResults::getTypeName(38), "Unknown");
    EXPECT_EQ(TQResults::getTypeName(-1), "Unknown");
}

TEST(ResultStore, TellsARepeatFromASecondLabel)
{
    // Without this setting the first stored result would complete the scan and the later ones
    // would be rejected.
    TQDECCtx ctx = contextWith({.g_enableMulti = true});
    EXPECT_EQ(ctx.addCodeResult(symbolAt({10, 10, 40, 40})), Admission::Stored);
    // Storing a symbol blackens its place in the picture, here checked at the middle of the
    // outline.
    EXPECT_EQ(ctx.image(30, 30), kBlack);
    // The same data in almost the same place: the first outline fills 1600 of this one's 2500
    // pixels. In the next call it fills only 1600 of 4900, which counts as another label.
    EXPECT_EQ(ctx.addCodeResult(symbolAt({10, 10, 50, 50})), Admission::Repeat);
    EXPECT_EQ(ctx.addCodeResult(symbolAt({10, 10, 70, 70})), Admission::Stored);
    EXPECT_EQ(ctx.addCodeResult(symbolAt({150, 10, 40, 40})), Admission::Stored);
    // With no location there is nothing to tell it from the stored symbols, so equal data is
    // enough for a repeat.
    EXPECT_EQ(ctx.addCodeResult({.type = kTypeQR, .bytes = "DATA"}), Admission::Repeat);

    // The texts all differ, so none is a repeat. Storing stops at 100 results, including the three
    // from before.
    for (int i = 0; i < 200; ++i)
        ctx.addCodeResult(symbolAt({10, 10, 40, 40}, std::to_string(i)));
    EXPECT_EQ(ctx.results().size(), 100u);
}

TEST(ResultStore, KeepsNothingThatItRejects)
{
    TQB_setDuplicatesTimeout(1000);
    TQB_setDuplicate(reinterpret_cast<const std::uint8_t*>("SEEN"), 4);
    // The target is the right half, from x = 100. The first symbol ends at 50 and is out. Those at
    // 90 to 130 have their middle inside and pass, so SEEN is rejected for its text alone.
    TQDECCtx ctx = contextWith({.gp_targetRect = TQRectF{50, 0, 50, 100}});

    EXPECT_EQ(ctx.addCodeResult(symbolAt({10, 10, 40, 40})), Admission::Rejected);
    EXPECT_EQ(ctx.addCodeResult(symbolAt({90, 10, 40, 40}, "SEEN")), Admission::Rejected);
    EXPECT_FALSE(ctx.isComplete());
    EXPECT_EQ(ctx.addCodeResult(symbolAt({90, 10, 40, 40})), Admission::Stored);
    EXPECT_EQ(ctx.addCodeResult(symbolAt({150, 10, 40, 40}, "LATE")), Admission::Rejected);
    EXPECT_EQ(ctx.results().size(), 1u);
}

TEST(CentricScanning, WantsTheOutlineOverTheCentreOfTheRectangles)
{
    EngineSettings settings{.g_activeCodes = kCodeMaskQR, .g_useCentricScanning = true};
    // The rectangle's centre is (50, 50). The second symbol covers the picture's centre at (100,
    // 50) instead, so the two cannot be confused.
    settings.scanningRects[slotOf(kCodeMaskQR)] = {0, 0, 50, 100};
    const TQDECCtx ctx = contextWith(settings);
    const TQCodeResult onCentre = symbolAt({40, 40, 20, 20});
    const TQCodeResult offCentre = symbolAt({90, 40, 20, 20});
    EXPECT_EQ(TQB_checkCentricLocation(&ctx, &onCentre), 1);
    EXPECT_EQ(TQB_checkCentricLocation(&ctx, &offCentre), 0);
}

TEST(Duplicates, AreRememberedUntilTheTimeOutWhileThereIsRoom)
{
    const DuplicatesTable::Clock::time_point start{1h};
    DuplicatesTable table(10s);
    // The table has room for 256 texts, so the 257th is dropped and no older one is pushed out.
    for (int i = 1; i <= 257; ++i)
        table.record(std::to_string(i), start);
    EXPECT_TRUE(table.contains("256", start + 9s));
    EXPECT_FALSE(table.contains("257", start + 9s));
    // An entry is gone at exactly the time-out, not just after it, and its room can be used again.
    EXPECT_FALSE(table.contains("256", start + 10s));

    table.record("257", start + 10s);
    EXPECT_TRUE(table.contains("257", start + 10s));

    // A table without a time-out remembers nothing, not even at the moment of recording.
    DuplicatesTable off;
    off.record("1", start);
    EXPECT_FALSE(off.contains("1", start));
}

} // namespace
} // namespace skaldo::test
