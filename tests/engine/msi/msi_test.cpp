/*
 * Renders MSI symbols with the check digits of one encoder scheme, sets the decoder flags that the
 * following scan obeys, and compares the digits that come back.
 */
#include "support/engine/bars.h"
#include "support/engine/scan.h"

namespace skaldo::test {
namespace {

std::optional<TQResult> read(std::string_view data, int encoderChecks, std::uint32_t flags)
{
    TQB_setFlags(kCodeMaskMSI, flags);
    return scan(render(BARCODE_MSI_PLESSEY, data, {.option2 = encoderChecks, .moduleSize = 2}), kCodeMaskMSI);
}

TEST(Msi, ChecksAndRemovesTheDigitsOfEveryScheme)
{
    constexpr std::pair<int, std::uint32_t> kSchemes[] = {
        {1, kMsiFlagMod10},      {2, kMsiFlagMod10Mod10}, {3, kMsiFlagMod11},
        {4, kMsiFlagMod11Mod10}, {5, kMsiFlagMod11Ncr},   {6, kMsiFlagMod11NcrMod10},
    };
    const std::string data = "9876543210123456789012345";
    for (const auto& [encoderChecks, flags] : kSchemes) {
        SCOPED_TRACE(flags);
        EXPECT_THAT(read(data, encoderChecks, flags), IsRead(data, kTypeMSI));

        // With flags 0 the check digits stay in the bytes after the 25 data digits, where the loop
        // can spoil them one by one.
        const auto unchecked = read(data, encoderChecks, 0);
        ASSERT_TRUE(unchecked);
        for (std::size_t i = data.size(); i < unchecked->bytes.size(); ++i) {
            std::string wrong = unchecked->bytes;
            // Flipping the lowest bit turns a digit into its neighbour, '8' into '9', so the
            // symbol can still be drawn.
            wrong[i] ^= 1;
            EXPECT_THAT(read(wrong, 0, flags), IsNotRead());
        }
    }
}

TEST(Msi, RefusesZerosAndShortSymbols)
{
    // The check digit of zeros is 0 and four digits are enough below, so the zeros themselves
    // cause the refusal.
    EXPECT_THAT(read("0000", 1, kMsiFlagMod10), IsNotRead());
    EXPECT_THAT(read("123", 1, kMsiFlagMod10), IsRead("123"));
    EXPECT_THAT(read("12", 1, kMsiFlagMod10), IsNotRead());
}

TEST(Msi, ALowDigitIsNoStopAtThreeToOne)
{
    TQB_setFlags(kCodeMaskMSI, 0);
    EXPECT_THAT(scan(drawBars(atThreeToOne(encodeBars(BARCODE_MSI_PLESSEY, "98760123"))), kCodeMaskMSI),
                IsRead("98760123"));
}

} // namespace
} // namespace skaldo::test
