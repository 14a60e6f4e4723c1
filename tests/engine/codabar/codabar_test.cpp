#include "support/engine/bars.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

std::optional<TQResult> read(std::string_view data)
{
    return scan(render(BARCODE_CODABAR, data, {.moduleSize = 2}), kCodeMaskCodabar);
}

TEST(Codabar, ReadsEveryCharacterAndKeepsStartAndStopOnRequest)
{
    const std::string data = "0123456789-$:/.+0123456789012345678901234567890123456";
    EXPECT_THAT(read("A" + data + "B"), IsRead(data, kTypeCodabar));

    TQB_setFlags(kCodeMaskCodabar, kCodabarFlagKeepStartStop);
    for (const char* symbol : {"A123456B", "C123456D"})
        EXPECT_THAT(read(symbol), IsRead(symbol));
}

TEST(Codabar, ReadsAtThreeToOne)
{
    EXPECT_THAT(scan(drawBars(atThreeToOne(encodeBars(BARCODE_CODABAR, "A312459B")))), IsRead("312459"));
}

TEST(Codabar, NeedsTheMinimumLengthAndThreeCharactersInAnyCase)
{
    EXPECT_THAT(read("A1234B"), IsNotRead());
    TQB_setMinLength(kCodeMaskCodabar, 1);
    EXPECT_THAT(read("A123B"), IsRead("123"));
    EXPECT_THAT(read("A12B"), IsNotRead());
}

TEST(Codabar, NeedsQuietZones)
{
    // Lines that slant out of the bars beside the print see the margin above or below it there.
    const std::string bars = encodeBars(BARCODE_CODABAR, "A123456B");
    for (const std::string& symbol : {bars, atThreeToOne(bars)}) {
        for (const float moduleSize : {1.0f, 2.5f, 3.0f, 4.0f}) {
            const RenderOptions options{.moduleSize = moduleSize};
            EXPECT_THAT(scan(drawBars(symbol + "21", options), kCodeMaskCodabar), IsNotRead()) << moduleSize;
            EXPECT_THAT(scan(drawBars("12" + symbol, options), kCodeMaskCodabar), IsNotRead()) << moduleSize;
            EXPECT_THAT(scan(drawBars(symbol + "51", options), kCodeMaskCodabar), IsRead("123456")) << moduleSize;
        }
    }
}

} // namespace
} // namespace skaldo::test
