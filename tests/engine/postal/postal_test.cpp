/*
 * Checks the postal readers at two depths: bar classes handed straight to a decode function, and
 * rendered pictures put through scan() with the postal mask. encodeBars() turns the encoder's
 * modules into bar classes, which the decoder tests then damage or swap, and renderAimed() uses
 * the same classes to draw the codes that have only two bar heights. kSamples ties each encoder
 * input to the expected text, type, subcode and decoder, and serves both kinds of test. The
 * picture tests vary direction, size, tilt, margin and contrast around those samples.
 */
#include "engine/postal/symbologies.h"
#include "support/engine/render.h"
#include "support/engine/scan.h"

#include <random>

namespace skaldo::postal {
namespace {

using namespace test;
using enum PostalBarClass;

// text can differ from data: Intelligent Mail loses the dash, and Australia Post gains the
// two-digit format code in front, such as 11 or 59.
struct Sample {
    int symbology;
    std::string data;
    std::string text;
    TQResultType type;
    std::uint32_t subcode;
    std::optional<std::string> (*decode)(Bars);
};

// Tests below pick entries by position: 0 is Postnet, 4 Intelligent Mail and 5 Royal Mail. Add new
// samples at the end, or adjust those indices.
const Sample kSamples[] = {
    {BARCODE_POSTNET, "12345", "12345", kTypePostnet, kSubcodePostnet, decode_POSTNET},
    {BARCODE_POSTNET, "98765432101", "98765432101", kTypePostnet, kSubcodePostnet, decode_POSTNET},
    {BARCODE_PLANET, "40123456789", "40123456789", kTypePlanet, kSubcodePlanet, decode_PLANET},
    {BARCODE_PLANET, "4012345678901", "4012345678901", kTypePlanet, kSubcodePlanet, decode_PLANET},
    {BARCODE_USPS_IMAIL, "01234567094987654321-01234567891", "0123456709498765432101234567891", kTypeIntelligentMail,
     kSubcodeIntelligentMail, decode_IMB},
    {BARCODE_RM4SCC, "SN34RD1A", "SN34RD1A", kTypeRoyalMail, kSubcodeRoyalMail, decode_ROYAL},
    {BARCODE_AUSPOST, "39987520", "1139987520", kTypeAustraliaPost, kSubcodeAustraliaPost, decode_AUSTRALIAN},
    {BARCODE_AUSPOST, "32211324Ab #9", "5932211324Ab #9", kTypeAustraliaPost, kSubcodeAustraliaPost, decode_AUSTRALIAN},
};

/** The encoder's top row holds the ascenders, and the bottom row of a four-state code the descenders. */
std::vector<PostalBarClass> encodeBars(int symbology, std::string_view data)
{
    const BitMatrix modules = encodeModules(symbology, data);
    std::vector<PostalBarClass> bars;
    // Bars stand in the even columns and spaces in the odd ones, so column x holds bar x / 2.
    for (int x = 0; x < modules.width(); x += 2) {
        const bool descender = modules.height() == 3 && modules.get(x, 2);
        bars.push_back(modules.get(x, 0) ? (descender ? Full : Ascender) : (descender ? Descender : Tracker));
    }
    return bars;
}

/** With the middle of the picture, where a line always runs, at a height that all bars reach. */
GrayImage renderAimed(int symbology, std::string_view data, RenderOptions options = {})
{
    // The four-state codes have a tracker part that every bar shares in the middle, so they need
    // no special drawing.
    if (symbology != BARCODE_POSTNET && symbology != BARCODE_PLANET)
        return render(symbology, data, options);

    const auto bars = encodeBars(symbology, data);
    // Tall bars fill rows 0 to 11 and short ones rows 7 to 11. Twenty rows put the middle at row
    // 10, which both reach; in a picture only twelve rows high it would be row 6, above the short
    // bars.
    BitMatrix modules(2 * static_cast<int>(bars.size()) - 1, 20);
    for (int x = 0; x < modules.width(); x += 2) {
        for (int y = bars[x / 2] == Tall ? 0 : 7; y < 12; ++y)
            modules.set(x, y, true);
    }
    return draw(modules, options);
}

// The generator is taken by reference, so successive calls continue one sequence. The standard
// fixes the output of mt19937, and the plain modulo avoids distributions, whose results differ
// between libraries.
std::string randomDigits(std::mt19937& random, int count)
{
    std::string digits;
    while (std::ssize(digits) < count)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

TEST(Postal, ReadsEverySymbologyInEveryDirection)
{
    for (const Sample& sample : kSamples) {
        for (const int turns : {0, 1, 2, 3}) {
            const auto picture = renderAimed(sample.symbology, sample.data, {.quarterTurns = turns});
            EXPECT_THAT(scan(picture, kCodeMaskPostal), IsRead(sample.text, sample.type)) << turns << " turns";
        }
    }
}

TEST(Postal, ReadsOnlyTheActiveSymbologies)
{
    // Five bits, one for each symbology. Clearing the sample's own bit also shows that none of the
    // other four claims its bars.
    constexpr std::uint32_t kAllSubcodes = 0x1F;
    for (const Sample& sample : kSamples) {
        TQB_setActiveSubcodes(kCodeMaskPostal, kAllSubcodes & ~sample.subcode);
        EXPECT_THAT(scan(renderAimed(sample.symbology, sample.data), kCodeMaskPostal), IsNotRead()) << sample.data;
    }
}

TEST(Postal, DoesNotReadPostnetBackwardsWhereThatPassesTheCheck)
{
    // One in ten does.
    std::mt19937 random(1);
    // Every choice of two tall bars out of five is a digit, so a reversed symbol still consists of
    // valid digits and only its check sum can fail. Among 50 codes, about five are expected to
    // pass it. The edge on which the short bars line up still tells the direction.
    for (int i = 0; i < 50; ++i) {
        const std::string zip = randomDigits(random, 5);
        EXPECT_THAT(scan(renderAimed(BARCODE_POSTNET, zip, {.quarterTurns = 2}), kCodeMaskPostal), IsRead(zip));
    }
}

TEST(Postal, DoesNotTakeThePartBeforeAMissingBarForASymbol)
{
    // The first six digits add up to 20, and the seventh begins with a tall bar.
    GrayImage picture = renderAimed(BARCODE_POSTNET, "123455789");
    const RectI ink = inkBounds(picture);
    // Bars are 8 pixels apart, two modules of four. Bar 0 is the frame, 1 to 30 are six digits,
    // and 31 is the tall bar that could pass for a closing frame after 12345 and its check digit
    // 5. This blanks bar 32, so a gap follows there.
    paste(picture, GrayImage(4, ink.height, kWhite), {ink.left + 32 * 8, ink.top});
    EXPECT_THAT(scan(picture, kCodeMaskPostal), IsNotRead());
}

TEST(Postal, ReadsASymbolWhoseLightEndsAtItsQuietZone)
{
    // Royal Mail's quiet zone is less than two bar pitches wide; Intelligent Mail's is one module above and below.
    struct Case {
        const Sample& sample;
        PointI quietZone; // modules across and along the bars
    };
    // A bar pitch is two modules, so Royal Mail's 3 modules are one and a half pitches.
    const Case cases[] = {{kSamples[5], {3, 3}}, {kSamples[4], {5, 1}}};
    for (const Case& c : cases) {
        for (const int module : {2, 3, 4, 6}) {
            for (const int turns : {0, 1, 2, 3}) {
                // Without a margin of its own, the symbol gets exactly the light border given to
                // onDarkSurface().
                const auto symbol =
                    render(c.sample.symbology, c.sample.data,
                           {.moduleSize = static_cast<float>(module), .margin = 0, .quarterTurns = turns});
                // After an odd number of quarter turns the bars lie along x, so the two quiet
                // zones change places.
                const PointI light = turns % 2 == 0 ? PointI{c.quietZone.x * module, c.quietZone.y * module}
                                                    : PointI{c.quietZone.y * module, c.quietZone.x * module};
                for (const int dark : {0, 24}) {
                    EXPECT_THAT(scan(onDarkSurface(symbol, light, dark), kCodeMaskPostal), IsRead(c.sample.text))
                        << c.sample.data << ", " << module << " px, " << turns << " turns, dark " << dark;
                }
            }
        }
    }
}

TEST(Postal, ReadsSymbolsPrintedLargeOrScannedFine)
{
    // Bars and spaces wider than any that a small symbol's run walk takes for part of it.
    struct Case {
        const Sample& sample;
        float module; // pixels
        float tilt;   // degrees
    };
    // At 16 pixels and 3 degrees, the 32 Postnet bars are 1008 pixels long and drop about 26 from
    // the middle to either end. The short bars reach at least 32 pixels to each side of the aimed
    // line, so it still meets them all.
    const Case cases[] = {
        {kSamples[0], 11, 0}, {kSamples[0], 16, 3}, {kSamples[5], 13, 0}, {kSamples[5], 16, 0}, {kSamples[5], 24, 2}};
    for (const Case& c : cases) {
        for (const int turns : {0, 1, 2, 3}) {
            const RenderOptions options{.moduleSize = c.module, .quarterTurns = turns, .tilt = c.tilt};
            EXPECT_THAT(scan(renderAimed(c.sample.symbology, c.sample.data, options), kCodeMaskPostal),
                        IsRead(c.sample.text, c.sample.type))
                << c.sample.data << ", " << c.module << " px, " << c.tilt << " degrees, " << turns << " turns";
        }
    }
}

TEST(Postal, KeepsTheOutlineOnAPictureThatEndsAtTheQuietZone)
{
    // The heights are measured square to the line, and the line need not cross the bars quite square: a corner can
    // lie beyond the bars' ends by more than the quiet zone.
    constexpr int kModule = 3;
    // The integer division gives 9 / 2 = 4 pixels along the bars, slightly less than one and a
    // half modules.
    const PointI quietZone{5 * kModule, 3 * kModule / 2};
    for (const int turns : {0, 1, 2, 3}) {
        const auto symbol =
            render(BARCODE_PLANET, "12345678901", {.moduleSize = kModule, .margin = 0, .quarterTurns = turns});
        const GrayImage picture =
            onDarkSurface(symbol, turns % 2 == 0 ? quietZone : PointI{quietZone.y, quietZone.x}, 0);
        for (const int level : {2, 3, 4, 5}) {
            TQB_setLevel(level);
            const auto read = scan(picture, kCodeMaskPostal);
            // The assertions stop the test before an empty result or missing points would be
            // dereferenced.
            ASSERT_THAT(read, IsRead("12345678901")) << turns << " turns, level " << level;
            ASSERT_TRUE(read->locationPoints);
            for (const auto [x, y] : read->locationPoints->points) {
                // Whole coordinates are pixel centres, so the picture itself spans -0.5 to width -
                // 0.5.
                EXPECT_TRUE(x >= -0.5 && y >= -0.5 && x <= picture.width() - 0.5 && y <= picture.height() - 0.5)
                    << "(" << x << ", " << y << ") at " << turns << " turns, level " << level;
            }
        }
    }
}

TEST(Postal, FollowsATiltedSymbolThatNoLineCrossesWhole)
{
    // The symbol has 38 bars over 75 modules, so 4 degrees shift the last bar by about five
    // modules against the first.
    const auto picture = render(BARCODE_RM4SCC, "SN34RD1A", {.tilt = 4, .blur = 0.7f, .noise = 3});
    EXPECT_THAT(scan(picture, kCodeMaskPostal), IsRead("SN34RD1A"));
}

TEST(Postal, ReadsAndOutlinesASymbolOffTheMiddleOfAWideMargin)
{
    const GrayImage symbol = render(BARCODE_RM4SCC, "SN34RD1A", {.height = 24, .margin = 0});
    // The offsets move the bars' middle above and below the page's middle row, so neither the
    // reading nor the outline can count on the two coinciding.
    for (const int offset : {-9, 0, 9}) {
        GrayImage page(1600, 240, kWhite);
        paste(page, symbol, {1200, (page.height() - symbol.height()) / 2 + offset});
        const auto read = scan(page, kCodeMaskPostal);
        EXPECT_THAT(read, IsRead("SN34RD1A")) << offset;
        EXPECT_THAT(read, IsOutlinedAt(inkBounds(page), 6)) << offset;
    }
}

TEST(Postal, ReadsFaintPrint)
{
    GrayImage picture = render(BARCODE_RM4SCC, "SN34RD1A");
    // Black becomes 180 and white 243, which leaves 63 of 255 grey levels of contrast. The sum
    // cannot overflow a byte.
    for (std::uint8_t& pixel : picture.pixels())
        pixel = static_cast<std::uint8_t>(180 + pixel / 4);
    EXPECT_THAT(scan(picture, kCodeMaskPostal), IsRead("SN34RD1A"));
}

TEST(Postal, RefusesAnyOneWrongBarButAFiller)
{
    // Two start bars, four for the format code and sixteen for eight digits put the filler at
    // index 22. It is the one bar that may change without spoiling the result; the longer
    // Australian sample has no such exemption.
    constexpr std::size_t kAustralianFiller = 22;
    for (const Sample& sample : kSamples) {
        const auto bars = encodeBars(sample.symbology, sample.data);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            // Replacing a bar with its own class is kept as a control: that copy has to decode.
            for (const PostalBarClass other : {Tracker, Ascender, Descender, Full}) {
                auto damaged = bars;
                damaged[i] = other;
                const bool harmless = other == bars[i] || (sample.data == "39987520" && i == kAustralianFiller);
                EXPECT_EQ(sample.decode(damaged), harmless ? std::optional(sample.text) : std::nullopt)
                    << sample.data << ", bar " << i;
            }
        }
    }
}

TEST(Postal, RefusesAWrongCheckCharacter)
{
    auto postnet = encodeBars(BARCODE_POSTNET, "12345");
    // Six bars are the frame and the first digit. Each digit stays valid, but 2 + 2 + 3 + 4 + 5
    // with the old check digit 5 is 21, not a multiple of ten. The temporary vector lives until
    // the copy is done.
    std::ranges::copy(Bars(encodeBars(BARCODE_POSTNET, "22345")).first(6), postnet.begin());
    EXPECT_EQ(decode_POSTNET(postnet), std::nullopt);

    auto royal = encodeBars(BARCODE_RM4SCC, "AB123");
    // Five bars are the start bar and the first character, so the check character still belongs to
    // AB123.
    std::ranges::copy(Bars(encodeBars(BARCODE_RM4SCC, "BB123")).first(5), royal.begin());
    EXPECT_EQ(decode_ROYAL(royal), std::nullopt);
}

TEST(Postal, RefusesTrackersOfAnyNumber)
{
    // The counts begin with no bars at all and take in every valid length. Intelligent Mail has no
    // start or stop bars, so at its 65 bars the contents alone must cause the refusal.
    for (std::size_t count = 0; count < 100; ++count) {
        for (const Sample& sample : kSamples)
            EXPECT_EQ(sample.decode(std::vector(count, Tracker)), std::nullopt) << count;
    }
}

TEST(RoyalMail, DecodesTheWholeAlphabet)
{
    // Two texts of 18 characters cover all 36.
    for (const char* text : {"0123456789ABCDEFGH", "IJKLMNOPQRSTUVWXYZ"})
        EXPECT_EQ(decode_ROYAL(encodeBars(BARCODE_RM4SCC, text)), text);
}

TEST(IntelligentMail, DecodesEveryLengthOfRoutingCode)
{
    // Enough symbols for any misplaced bit of the bar mapping to show.
    std::mt19937 random(1);
    for (int i = 0; i < 50; ++i) {
        for (const int length : {0, 5, 9, 11}) {
            // The second digit of a tracking code may only be 0 to 4, hence i % 5.
            const std::string tracking = randomDigits(random, 1) + std::to_string(i % 5) + randomDigits(random, 18);
            const std::string routing = randomDigits(random, length);
            // The decoder returns 31 digits whatever the routing length: 12345 comes back as
            // 00000012345, and no routing code as eleven zeros. The dash is given to the encoder
            // only when digits follow it.
            EXPECT_EQ(decode_IMB(encodeBars(BARCODE_USPS_IMAIL, tracking + (length > 0 ? "-" : "") + routing)),
                      tracking + std::string(11 - length, '0') + routing);
        }
    }
}

TEST(AustraliaPost, DecodesEveryFormOfCustomerField)
{
    const auto decode = [](int symbology, const std::string& data) {
        return decode_AUSTRALIAN(encodeBars(symbology, data));
    };
    // The first two digits of each result are the format code, which the encoder takes from the
    // symbology and the length of the data: 8 further digits give 59, and 15 give 62. The routing
    // form is not read at all.
    EXPECT_EQ(decode(BARCODE_AUSREPLY, "12345678"), "4512345678");
    EXPECT_EQ(decode(BARCODE_AUSROUTE, "12345678"), std::nullopt);
    EXPECT_EQ(decode(BARCODE_AUSPOST, "1234567890817263"), "591234567890817263");
    EXPECT_EQ(decode(BARCODE_AUSPOST, "12345678012345678954321"), "6212345678012345678954321");
    // Five of the last character are nothing but filler bars.
    EXPECT_EQ(decode(BARCODE_AUSPOST, "12345678zzzzz"), "5912345678");

    // The letter in front keeps the field from passing as digits.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 #AAAAAAAA";
    // The 64 characters and eight more make 72, or eight full groups of nine. A last group of only
    // # would be short enough for the 59 form. No group ends in z, which could not be told from
    // filler there.
    for (std::size_t at = 0; at < alphabet.size(); at += 9) {
        const std::string data = "12345678z" + alphabet.substr(at, 9);
        EXPECT_EQ(decode(BARCODE_AUSPOST, data), "62" + data);
    }
}

} // namespace
} // namespace skaldo::postal
