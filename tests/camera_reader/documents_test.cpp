/*
 * Compares the documents made from finished reads with complete expected texts: result and
 * statistics XML, the SVG drawing of a scene, the order of codes on the screen and the bytes of a
 * beep. The functions under test are called directly with hand-made values, without reader, camera
 * or clock. Since whole strings are compared, a changed space or line break in the output fails a
 * test just as a wrong value does.
 */
#include "camera_reader/results/beep.h"
#include "camera_reader/results/read_assembly.h"
#include "camera_reader/results/svg_document.h"
#include "camera_reader/results/xml_documents.h"
#include "platform/bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

// The three counters set have different values, so two swapped elements would be noticed.
constexpr ReadStatistics kStatistics{.goodReads = 3, .badReads = 2, .triggersMissed = 1};
const std::string kStatisticsElement = R"(<statistics>
<read_stats>
<good_reads>3</good_reads>
<bad_reads>2</bad_reads>
<passed_validations>0</passed_validations>
<failed_validations>0</failed_validations>
<triggers_missed>1</triggers_missed>
<trigger_overruns>0</trigger_overruns>
<buffer_overflows>0</buffer_overflows>
<item_count>0</item_count>
</read_stats>
</statistics>
)";

// The inner results carry the ids of their own commands, 8 and 9, and the outer one has image_id
// -1. The outer string is the base64 form of both texts joined by CR LF, "ABC\r\nDE". Micro QR is
// reported as plain QR.
TEST(ResultXml, OfSeveralCodesNestsOneResultForEach)
{
    const ScanResult codes[] = {{8, {.bytes = "ABC", .type = kTypeMicroQR}},
                                {9, {.bytes = "DE", .type = kTypeCode128GS1, .isGS1 = true}}};
    EXPECT_EQ(skaldo::resultXml(10, codes, kStatistics), R"(<?xml version="1.0"?>
<result id="10" image_id="-1" version="1">
<result id="8" image_id="8" version="1">
<general>
<status>GOOD READ</status>
<full_string encoding="base64">QUJD</full_string>
<isGS1>0</isGS1>
<symbology>QR</symbology>
<decode_time>0</decode_time>
</general>
</result>
<result id="9" image_id="9" version="1">
<general>
<status>GOOD READ</status>
<full_string encoding="base64">REU=</full_string>
<isGS1>1</isGS1>
<symbology>Code 128</symbology>
<decode_time>0</decode_time>
</general>
</result>
<general>
<status>GOOD READ</status>
<full_string encoding="base64">QUJDDQpERQ==</full_string>
<decode_time>0</decode_time>
</general>
)" + kStatisticsElement + "</result>");
}

TEST(ResultXml, OfABadReadAndOfTheStatistics)
{
    // An empty list of codes is what makes a bad read. Here image_id repeats the id and is not -1.
    EXPECT_EQ(skaldo::resultXml(7, {}, kStatistics), R"(<?xml version="1.0"?>
<result id="7" image_id="7" version="1">
<general>
<status>BAD READ</status>
<full_string encoding="base64"></full_string>
<decode_time>0</decode_time>
</general>
)" + kStatisticsElement + "</result>");
    EXPECT_EQ(statisticsXml(kStatistics),
              "<?xml version=\"1.0\"?>\n<status version = \"2\">" + kStatisticsElement + "</status>");
}

// The corners differ slightly on the left: 12.9 must be printed as 12, so coordinates are cut off,
// and the label starts at the smaller x of 10.
Outline box(double top, double bottom)
{
    return {{{12.9, top}, {60, top}, {60, bottom}, {10, bottom}}};
}

TEST(SvgDocument, ShowsRegionTargetAndLabelledCodes)
{
    const TQResult code{.text = "<a&\"b'>\r\n", .type = kTypeDataMatrix, .moduleSizeX = 4, .moduleSizeY = 5};
    const SvgScene scene{
        5, 300, 200, {2, 2, 96, 96}, ViewRect{40, 25, 20, 50}, 0xFFFF00, 0x00FF00, {{code, box(20, 130)}}};
    EXPECT_EQ(svgDocument(scene), R"(<?xml version="1.0" encoding="UTF-8"?>
<svg id="5" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                                  R"(width="300px" height="200px" viewBox="0 0 300 200" fill="none">
<g xml:space="preserve" stroke="#0000FF" id="5">
<polygon class="ROI" fill="none" points="6,4 294,4 294,196 6,196 " />
</g>

<g xml:space="preserve" stroke="#FFFF00" id="5">
<line x1="120.00" y1="50.00" x2="140.00" y2="50.00" stroke-width="4"/>
<line x1="120.00" y1="50.00" x2="120.00" y2="150.00" stroke-width="4"/>
<line x1="140.00" y1="150.00" x2="120.00" y2="150.00" stroke-width="4"/>
<line x1="180.00" y1="50.00" x2="160.00" y2="50.00" stroke-width="4"/>
<line x1="180.00" y1="50.00" x2="180.00" y2="150.00" stroke-width="4"/>
<line x1="180.00" y1="150.00" x2="160.00" y2="150.00" stroke-width="4"/>
</g>

<g xml:space="preserve" stroke="#00FF00" id="5">
<polygon class="result" fill="none" points="12,20 60,20 60,130 10,130 " stroke-width="4" />
<text x="10" y="140" font-family="monospace" font-size="24"  >&lt;a&amp;&quot;b&#39;&gt;  </text>
<text x="10" y="170" font-family="monospace" font-size="24"  >Data Matrix, 4.50 PPM</text>
</g>

</svg>)");
}

std::string svgOf(const TQResult& code, const Outline& outline = box(0, 10))
{
    return svgDocument({.width = 300, .height = 200, .codes = {{code, outline}}});
}

TEST(SvgDocument, PutsTheLabelOverACodeNearTheBottom)
{
    // A bottom of 130 still had its label beneath in the test above; 131 moves it up. The baseline
    // is then 30 above the top if the top is over 60, at the top itself from 31 to 60, and 30
    // below it up to 30. The pairs sit on both sides of these limits.
    for (const auto& [top, baseline] : {std::pair(20, 50), {30, 60}, {31, 31}, {60, 60}, {61, 31}, {100, 70}}) {
        EXPECT_THAT(svgOf({.type = kTypeQR}, box(top, 131)),
                    HasSubstr(fmt::format(R"(x="10" y="{}" font-family="monospace" font-size="24"  >QR<)", baseline)));
    }
}

TEST(SvgDocument, ShortensLongTextsAndGivesModuleSizesWhereTheyMeanSomething)
{
    EXPECT_THAT(svgOf({.text = std::string(30, 'x')}), HasSubstr("\"24\"  >" + std::string(30, 'x') + "<"));
    // 31 characters are one too many: 29 are kept, three dots follow and the font shrinks from 24
    // to 18.
    EXPECT_THAT(svgOf({.text = std::string(31, 'x')}), HasSubstr("\"18\"  >" + std::string(29, 'x') + "...<"));
    // For a linear code only the X size counts, hence 3.00 and not the mean with 80.
    EXPECT_THAT(svgOf({.type = kTypeCode128, .moduleSizeX = 3, .moduleSizeY = 80}), HasSubstr(">Code 128, 3.00 PPM<"));
    EXPECT_THAT(svgOf({.type = kTypeDotCode, .moduleSizeX = 3}), HasSubstr(">DotCode<"));
}

TEST(ScreenOrder, FollowsTheOrientationAndKeepsTies)
{
    // Only the y of the first point and the x of the fourth are filled in, so the order can come
    // from no other coordinate.
    const auto at = [](std::string text, double x, double y) {
        return TQResult{.text = std::move(text), .locationPoints = TQLocation{{{{0, y}, {}, {}, {x, 0}}}}};
    };
    // Portrait sorts by rising x, upside down by falling x, the two landscapes by rising and
    // falling y. c and d share a position and must keep their order. The code without a location
    // goes last although it is first in the input.
    const std::pair<InterfaceOrientation, std::string> cases[] = {
        {InterfaceOrientation::Portrait, "bcda?"},
        {InterfaceOrientation::PortraitUpsideDown, "acdb?"},
        {InterfaceOrientation::LandscapeRight, "cdab?"},
        {InterfaceOrientation::LandscapeLeft, "bacd?"},
    };
    for (const auto& [orientation, expected] : cases) {
        TQResult codes[] = {{.text = "?"}, at("a", 300, 20), at("b", 100, 30), at("c", 200, 10), at("d", 200, 10)};
        sortByScreenPosition(codes, orientation);
        std::string order;
        for (const TQResult& code : codes)
            order += code.text;
        EXPECT_EQ(order, expected);
    }
}

TEST(Tone, IsAWavFileOfTheFrequencyThatFadesOut)
{
    const auto file = TQGenerateTone({.volume = 0.4f, .duration = 0.09f, .frequency = 2700});
    ASSERT_EQ(file.size(), 7980U);
    // The s suffix keeps the zero bytes, at which a plain C string would end. 7980 bytes are 44 of
    // header plus 3968 samples of 2 bytes.
    EXPECT_EQ(asChars(file).substr(0, 44),
              "RIFF\x24\x1f\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0\x88\x58\1\0\2\0\x10\0data\0\x1f\0\0"s);

    const auto sample = [&](std::size_t i) {
        return static_cast<std::int16_t>(file[44 + 2 * i] | file[45 + 2 * i] << 8);
    };
    const auto amplitudeAt = [&](double frequency) {
        // 1960 samples at 44100 Hz hold exactly 120 waves of 2700 Hz and 240 of 5400 Hz. Over
        // whole waves the other frequency cancels out, so the sum measures one amplitude at a
        // time.
        constexpr std::size_t kWholeWaves = 1960;
        double sum = 0;
        for (std::size_t i = 0; i < kWholeWaves; ++i)
            sum += sample(i) * std::sin(2 * M_PI * frequency * static_cast<double>(i) / 44100);
        return 2 * sum / kWholeWaves;
    };
    EXPECT_NEAR(amplitudeAt(2700), 0.4 * 32767 * 0.9 / 4, 3);
    EXPECT_NEAR(amplitudeAt(5400), 0.4 * 32767 * 0.81 / 4, 3);
    EXPECT_NEAR(sample(3967), 0, 3);

    // So short a tone, about 2 sample times, gives a header without samples.
    EXPECT_EQ(TQGenerateTone({.volume = 1, .duration = 0.00005f, .frequency = 2700}).size(), 44U);
}

} // namespace
} // namespace skaldo::test
