/*
 * Runs a reader over a fake camera, and a bare session beside it, to check what a read delivers:
 * text, image, SVG graphics, result IDs and the order of events. A test connects, configures by
 * text commands, shows or uploads a picture, and lets the simulated clock or runUntilIdle() carry
 * it through. The recorder collects the results; takeTexts() hands over their texts and empties
 * it, so checks on lastRead() have to come first. Geometry is checked by comparing the outline
 * parsed from the SVG with the dark pixels of the image.
 */
#include "camera_reader/camera_reader_fixture.h"

#include "camera_reader/results/code_types.h"
#include "camera_reader/results/still_images.h"
#include "engine/shared_state.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace skaldo::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Reading = CameraReaderTest;

// The smallest rectangle around the pixels that isMarked accepts, given their blue, green and red.
// If it accepts none, min and max keep their starting values and the size comes out negative: a
// blank image 320 wide gives a width of -320, which expectNear() rejects when it is the expected
// side.
template <typename IsMarked>
RectI boundsOf(const Image& image, IsMarked isMarked)
{
    // Four bytes a pixel whatever the source format, which the step of 4 and the channel order
    // below rely on.
    const Image color = convertImage(image, PixelFormat::Bgra32);
    PointI min{color.width(), color.height()};
    PointI max{-1, -1};
    for (int y = 0; y < color.height(); ++y) {
        const std::uint8_t* pixel = color.row(y).data();
        for (int x = 0; x < color.width(); ++x, pixel += 4) {
            if (isMarked(pixel[0], pixel[1], pixel[2])) {
                min = {std::min(min.x, x), std::min(min.y, y)};
                max = {std::max(max.x, x), std::max(max.y, y)};
            }
        }
    }
    // The largest marked column and row belong to the rectangle, hence the + 1: marks at x = 3 and
    // x = 7 make it 5 wide.
    return {min.x, min.y, max.x - min.x + 1, max.y - min.y + 1};
}

// The limit applies to the brightest channel, so the bright green of an outline drawn over the
// code is not taken for ink.
RectI inkIn(const Image& image)
{
    return boundsOf(image, [](int blue, int green, int red) { return std::max({blue, green, red}) < 60; });
}

/** The bounding box of the first code's polygon. */
RectI outlineIn(const QMRReadResult& read)
{
    // Takes the first points attribute after the first element of class "result"; the 8 skips over
    // points=" itself, up to the first number.
    const std::string svg(asChars(read.imageGraphics));
    std::istringstream points(svg.substr(svg.find("points=\"", svg.find("class=\"result\"")) + 8));
    std::array<int, 4> xs{};
    std::array<int, 4> ys{};
    char comma = 0;
    // Reads four corners written as "x,y" with whole numbers; the stream skips the blanks between
    // them.
    for (std::size_t i = 0; i < xs.size(); ++i)
        points >> xs[i] >> comma >> ys[i];
    // A turned code may start its polygon at any corner, so the box comes from the extremes and
    // not from the order of the points.
    const auto [left, right] = std::ranges::minmax(xs);
    const auto [top, bottom] = std::ranges::minmax(ys);
    return {left, top, right - left, bottom - top};
}

// Compares the four edges, so an error in position and one in size both count against the same
// tolerance.
void expectNear(const RectI& actual, const RectI& expected, int tolerance)
{
    EXPECT_GT(expected.width, 0);
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

// PNG loses nothing, so a picture uploaded this way can be compared with its source pixel by
// pixel.
std::vector<std::uint8_t> pngOf(const GrayView& picture)
{
    return encodePng(toImage(picture));
}

TEST_F(Reading, AFrameArrivesWithItsImageGraphicsAndParsedFields)
{
    connect();
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    reader->setParser(ResultParser::GS1);
    // The brackets only mark the GS1 fields for the renderer; the read string has the same digits
    // and letters without them.
    camera.show(render(BARCODE_QRCODE, "[01]09506000134352[10]AB", {.gs1 = true, .moduleSize = 6}));
    scan();

    ASSERT_EQ(recorder->reads.size(), 1U);
    const QMRReadResult& read = lastRead();
    EXPECT_EQ(read.readString, "010950600013435210AB");
    EXPECT_EQ(read.symbology, Symbology::QR);
    EXPECT_EQ(read.resultID, "1");
    EXPECT_TRUE(read.isGS1);
    EXPECT_THAT(read.parsedText.value_or(""), HasSubstr("(10) AB"));
    // A quarter of the 1280x720 frame each way, while the graphics keep the coordinates of the
    // whole frame.
    EXPECT_EQ(read.image.width(), 320);
    EXPECT_EQ(read.image.height(), 180);
    EXPECT_THAT(std::string(asChars(read.imageGraphics)), HasSubstr("viewBox=\"0 0 1280 720\""));
    EXPECT_THAT(phone.sounds->played, ElementsAre(kSoundVibration, RecordingSoundPlayer::kFirstId));
    // Nobody called stopScanning(): a single scan switches the camera off by itself once it has
    // its read.
    EXPECT_FALSE(camera.isRunning());
}

TEST_F(Reading, OutlinesSitOnTheCodeInEveryOrientation)
{
    const auto view = FakePhone::addView({0, 0, 300, 250});
    connect(CameraMode::NoAimer, kPreviewOptionDefaults, view);
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    // The image must have the same scale as the graphics here. At the quarter size seen in the
    // first test, ink and outline could not be compared directly.
    configure({"SET IMAGE.SIZE 0", "SET IMAGE.FORMAT 0"});
    // Makes the camera's rows longer than their pixels, so code that took the rows to be packed
    // would shear the picture.
    camera.rowPadding = 64;
    // Off centre on purpose: an outline that was mirrored or turned the wrong way would miss the
    // code.
    camera.show(qr("off centre"), PointI{420, 130});

    Image preview;
    // Draws the preview at the moment the read is delivered, not after scan() has returned.
    recorder->onRead = [&](const QMRReadResults&) { preview = renderLayer(*view); };
    for (const auto orientation : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeLeft,
                                   InterfaceOrientation::LandscapeRight, InterfaceOrientation::PortraitUpsideDown}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        FakePhone::turnTo(orientation);
        scan();

        // Held upside down, the phone makes no image; the read must arrive all the same.
        if (orientation == InterfaceOrientation::PortraitUpsideDown)
            EXPECT_TRUE(lastRead().image.empty());
        else
            expectNear(outlineIn(lastRead()), inkIn(lastRead().image), 4);
        // Finds the outline by its colour. Both rectangles are in pixels of the preview, so this
        // check is independent of the SVG and the image.
        const RectI green = boundsOf(preview, [](int blue, int g, int red) { return g > 200 && blue + red < 100; });
        expectNear(green, inkIn(preview), 6);
        EXPECT_THAT(takeTexts(), ElementsAre("off centre"));
    }
}

TEST_F(Reading, AwkwardBytesArriveIntactAndForgeNoFrame)
{
    connect();
    // Backslashes, text that imitates a message header, control characters with a zero byte, and
    // multi-byte characters. The s suffix keeps what follows the zero byte, and the literal is
    // split after \x1d because the B would otherwise be read as another hex digit.
    for (const std::string& data : {"C:\\new\\"s, "a\r\n||::9[1]forged\r\n||0:107[102]"s,
                                    "A\x1d"
                                    "B\0C"s,
                                    "Grüße €"s}) {
        camera.show(qr(data));
        scan();
        // If the imitated header were taken for a real one, the data would be cut short or a
        // second read would appear.
        ASSERT_EQ(recorder->reads.size(), 1U);

        // The read string proper has only the printable ASCII characters and line breaks.
        std::string printable = data;
        // Works on single bytes: "A\x1dB\0C" becomes "ABC", and "Grüße €" becomes "Gre " because
        // both bytes of ü and ß and all three of € are dropped.
        std::erase_if(printable, [](unsigned char c) { return c > '~' || (c < ' ' && c != '\r' && c != '\n'); });
        for (const SimpleResult& part : recorder->reads.front().complexResult.simpleResults) {
            if (part.simpleResultID.resultType == kResultTypeReadString) {
                EXPECT_EQ(std::get<std::string>(part.data), printable);
            }
        }
        // The text that the host puts together must still have the bytes that the plain string
        // lacks.
        EXPECT_THAT(takeTexts(), ElementsAre(data));
    }
}

TEST(CodeTypes, TheHostKnowsTheNameOfEveryTypeThatACommandSwitchesOn)
{
    for (int type = kTypeDataMatrix; type <= kTypeTelepen; ++type) {
        // These two types have no command of their own, so their names must map to Unknown.
        // Comparing with hasCommand checks both directions: a missing name fails, and so does one
        // too many.
        const bool hasCommand = type != kTypeCode32 && type != kTypeAustraliaPost;
        EXPECT_EQ(symbologyFromXmlString(getSymbologyString(type)) != Symbology::Unknown, hasCommand) << type;
    }
    // Pins two values by number, so a renumbered enumeration fails here.
    EXPECT_EQ(symbologyFromXmlString(getSymbologyString(kTypeIntelligentMail)), Symbology{21});
    EXPECT_EQ(symbologyFromXmlString(getSymbologyString(kTypeRoyalMail)), Symbology{30});
}

TEST_F(Reading, TwoCodesInOneFrameAreOneReadInScreenOrder)
{
    connect();
    reader->setImageResultEnabled(true);
    reader->setSVGResultEnabled(true);
    configure({"SET SYMBOL.DATAMATRIX ON", "SET MULTICODE.NUM-CODES 2"});
    camera.show(oneAboveTheOther(render(BARCODE_DATAMATRIX, "upper", {.moduleSize = 8}), qr("lower")));
    scan();

    ASSERT_EQ(recorder->reads.size(), 1U);
    EXPECT_EQ(lastRead().readString, "upper\r\nlower");
    // The two codes take IDs 1 and 2, and the read that joins them takes the next one.
    EXPECT_EQ(lastRead().resultID, "3");
    const auto codes = recorder->reads.front().subReadResults();
    ASSERT_EQ(codes.size(), 2U);
    EXPECT_EQ(codes[0].symbology, Symbology::DataMatrix);
    EXPECT_EQ(codes[1].readString, "lower");
    EXPECT_EQ(codes[1].resultID, "2");
    // Each part carries the graphics of the whole frame, so both texts appear in both of them.
    for (const QMRReadResult& code : codes) {
        EXPECT_FALSE(code.image.empty());
        EXPECT_THAT(std::string(asChars(code.imageGraphics)),
                    testing::AllOf(HasSubstr(">upper<"), HasSubstr(">lower<")));
    }
}

TEST_F(Reading, CodesAddUpOverFramesWithinTheirGroupsLimitAndTheRereadRule)
{
    // Runs one scan with one frame per letter. Running until idle after each frame has it decoded
    // before the next is shown; the moment after stopScanning() lets a partial or bad read arrive.
    const auto showInTurn = [&](std::string_view letters) {
        reader->startScanning();
        runUntilIdle();
        for (const char letter : letters) {
            camera.show(qr(std::string(1, letter)));
            camera.sendFrame();
            runUntilIdle();
        }
        reader->stopScanning();
        clock.advance(kMoment);
        return takeTexts();
    };
    // Otherwise the camera's own frames would repeat letters, and the counts below would depend on
    // timing.
    camera.sendsFramesByItself = false;
    connect();

    // Two codes of the four required: without partial results the whole scan is one bad read.
    configure({"SET MULTICODE.NUM-CODES 4"});
    EXPECT_THAT(showInTurn("XY"), ElementsAre(kNoRead));
    configure({"SET MULTICODE.PARTIAL-RESULTS ON"});
    // Partial results are on, but the group's limit still admits one code, so Y is left out until
    // MAX-NUM-CODES raises it.
    EXPECT_THAT(showInTurn("XY"), ElementsAre("X"));
    // With no code found there is nothing partial to report, so this stays a bad read.
    EXPECT_THAT(showInTurn(""), ElementsAre(kNoRead));
    configure({"SET MULTICODE.MAX-NUM-CODES 2 4"});
    // The same code counts again when a later frame shows it, as long as no reread rule is set.
    EXPECT_THAT(showInTurn("XXY"), ElementsAre("X\r\nX\r\nY"));
    configure({"SET DECODER.REREAD-NOT-LAST-N 2"});
    // X and Y count. The next X is among the last two and is dropped, Z counts, and now the last
    // two are Y and Z, so X counts again. That makes four, which completes the read before W is
    // shown.
    EXPECT_THAT(showInTurn("XYXZXW"), ElementsAre("X\r\nY\r\nZ\r\nX"));
}

TEST_F(Reading, ACodeOutsideTheRegionIsNotRead)
{
    connect();
    configure({"SET DECODER.ROI-PERCENT 50 50 0 100"});
    camera.show(qr("left"), PointI{100, 200});
    scan();
    EXPECT_THAT(takeTexts(), IsEmpty());

    // The scan above is still open, so moving the region over the code is enough; no second scan()
    // is needed.
    configure({"SET DECODER.ROI-PERCENT 0 50 0 100"});
    clock.advance(kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre("left"));
}

TEST_F(Reading, TheRegionFollowsARotation)
{
    // In the frame's upper half, which is the right of the screen in portrait and its top in landscape.
    connect();
    configure({"SET DECODER.ROI-PERCENT 50 50 0 100"});
    camera.show(qr("turned"), PointI{200, 80});
    // In landscape the region starts at x = 640 of the 1280 columns, and the code starts at 200.
    scan();
    EXPECT_THAT(takeTexts(), IsEmpty());

    FakePhone::turnTo(InterfaceOrientation::Portrait);
    // The region gets an extra 0.3 s to follow the turn before the read is expected.
    clock.advance(Seconds(0.3) + kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre("turned"));
}

TEST_F(Reading, TheCenteringWindowCountsOnlyWhileTargetDecodingIsOn)
{
    connect();
    camera.show(qr("aside"), PointI{100, 100});
    // The window lies far from the code, yet the first scan reads it, because target decoding is
    // still off.
    configure({"SET DECODER.CENTERING-WINDOW 80 80 10 10"});
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("aside"));

    configure({"SET DECODER.TARGET-DECODING ON"});
    scan();
    EXPECT_THAT(takeTexts(), IsEmpty());
    // Brings the window to the code during the open scan, which then reads it without a new
    // trigger.
    configure({"SET DECODER.CENTERING-WINDOW 15 27 10 10"});
    clock.advance(kMoment);
    EXPECT_THAT(takeTexts(), ElementsAre("aside"));
}

TEST_F(Reading, UploadsAreReadInOrderWithoutATrigger)
{
    connect();
    reader->setImageResultEnabled(true);
    configure({"SET IMAGE.SIZE 0", "SET IMAGE.FORMAT 2"});
    const GrayImage pictures[] = {qr("first"), qr("the second one is larger")};
    for (const GrayImage& picture : pictures) {
        auto file = pngOf(picture);
        // Bytes after the end of a PNG do not disturb its decoding. They look like a command, and
        // if the length given with the upload were not honoured, TRIGGER ON would start the
        // camera; startCount at the end shows that it did not.
        std::ranges::copy(asBytes("\r\n||0:1;1>TRIGGER ON\r\n"), std::back_inserter(file));
        // Both uploads are sent before anything runs, so the second has to wait its turn behind
        // the first.
        reader->skaldoSystem().sendCommand(fmt::format("IMAGE.LOAD {}", file.size()), file, Seconds(10), false, {});
    }
    runUntilIdle();

    ASSERT_EQ(recorder->reads.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(convertImage(recorder->reads[i].readResults.at(0).image, PixelFormat::Gray8), toImage(pictures[i]));
    EXPECT_THAT(takeTexts(), ElementsAre("first", "the second one is larger"));
    EXPECT_EQ(camera.startCount, 0);
}

TEST_F(Reading, TheOutlineInALargeUploadIsInItsOwnPixels)
{
    connect();
    reader->setSVGResultEnabled(true);
    GrayImage page(2400, 500, 255);
    paste(page, render(BARCODE_QRCODE, "large", {.moduleSize = 12}), {1800, 50});
    upload(pngOf(page));
    // Whatever size the picture is decoded at, the corners must be given in the page's own
    // 2400x500 pixels.
    expectNear(outlineIn(lastRead()), inkBounds(page), 8);

    // 4402 becomes 2201 and then 1100, rounding down, while 100 becomes 50 and then 25.
    const Image halvedTwice = grayscaleForDecoding(toImage(GrayImage(4402, 100, 255)));
    EXPECT_EQ(std::pair(halvedTwice.width(), halvedTwice.height()), std::pair(1100, 25));
}

TEST_F(Reading, AnUploadThatIsNoImageIsABadReadAndAnUnfinishedReadLeavesNothingBehind)
{
    connect();
    upload(asBytes("this is no image"));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead));

    configure({"SET MULTICODE.NUM-CODES 2"});
    // One code of two leaves a read open. Stopping reports it as bad, and its text must not turn
    // up in the read of the upload that follows.
    camera.show(qr("half a read"));
    scan();
    reader->stopScanning();
    clock.advance(kMoment);
    configure({"SET MULTICODE.NUM-CODES 1"});
    upload(pngOf(qr("upload")));
    EXPECT_THAT(takeTexts(), ElementsAre(kNoRead, "upload"));
}

/** A camera session without a reader over it, that asks for every part of a read. */
class SessionReading : public CameraReaderTest {
protected:
    SessionReading()
    {
        // 31 sets the low five bits, and the events heard below are of five kinds.
        session->setResultTypes(31);
        session->connect();
        runUntilIdle();
        // This session does not go through the fixture's connect(), so it has to switch on the
        // symbology itself.
        session->sendCommand("SET SYMBOL.QR ON");
    }

    // Returns just the events that this command caused: the list is emptied first, and a moment
    // passes before it is copied.
    std::vector<std::string> eventsAfter(std::string_view command, std::span<const std::uint8_t> data = {})
    {
        events->events.clear();
        session->sendCommand(command, data, Seconds(10), false, {});
        clock.advance(kMoment);
        return events->events;
    }

    std::vector<std::string> eventsAfterUploading(const GrayView& picture)
    {
        const auto file = pngOf(picture);
        return eventsAfter(fmt::format("IMAGE.LOAD {}", file.size()), file);
    }

    // Must stay above session, whose initializer passes it on; members are initialized in the
    // order of their declaration.
    const std::shared_ptr<SessionRecorder> events = std::make_shared<SessionRecorder>();
    const std::shared_ptr<QSKSkaldoSystem> session =
        QSKSkaldoSystem::skaldoSystemWithCameraMode(CameraMode::NoAimer, kPreviewOptionDefaults, events);
};

TEST_F(SessionReading, ASessionGetsEachPartOnceAndInOrder)
{
    // Keeps each event up to its first colon, so "image 1: 320x180" gives "image 1, ". An event
    // without a colon is kept whole.
    const auto partsOf = [](const std::vector<std::string>& heard) {
        std::string parts;
        for (const std::string& event : heard)
            parts += event.substr(0, event.find(':')) + ", ";
        return parts;
    };
    EXPECT_EQ(partsOf(eventsAfter("TRIGGER ON")), "");
    // The scene is blank, so the open read ends as a bad one, yet still has all its parts.
    EXPECT_EQ(partsOf(eventsAfter("TRIGGER OFF")), "read 1, image 1, xml 1, statistics, graphics 1, ");
    EXPECT_EQ(partsOf(eventsAfterUploading(qr("A"))), "read 2, xml 2, statistics, image 2, graphics 2, ");
    // An upload without a code brings no read and no graphics, but still uses up result ID 3.
    EXPECT_EQ(partsOf(eventsAfterUploading(GrayImage(60, 60, 255))), "xml 3, statistics, image 3, ");
    EXPECT_EQ(sharedState().settings.get().g_effortLevel, 1) << "the effort is put back after the search";
}

TEST_F(SessionReading, AnUploadComesBackAsItWasWhateverTheImageSize)
{
    GrayImage withCode(330, 250, 255);
    paste(withCode, qr("upload"), {10, 20});
    const GrayImage blank(190, 410, 255);
    for (const int size : {0, 1, 2, 3}) {
        eventsAfter(fmt::format("SET IMAGE.SIZE {}", size));
        // Pointers spare copies of the pictures. The as_const gives both pairs the same type,
        // which the braced list needs, since blank is const and withCode is not.
        for (const auto& [picture, reads] : {std::pair(&std::as_const(withCode), 1U), std::pair(&blank, 0U)}) {
            std::vector<std::string> images = eventsAfterUploading(*picture);
            // erase_if returns how many it removed, so this line counts the reads as well as
            // dropping them.
            EXPECT_EQ(std::erase_if(images, [](const std::string& event) { return event.starts_with("read"); }), reads);
            std::erase_if(images, [](const std::string& event) { return !event.starts_with("image"); });
            const std::string pictureSize = fmt::format(": {}x{}", picture->width(), picture->height());
            EXPECT_THAT(images, ElementsAre(testing::EndsWith(pictureSize))) << "image size " << size;
        }
    }
}

TEST_F(SessionReading, TheLargestPictureComesBackWholeInEveryFormatAndAsALiveImage)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' shadow of the largest picture's copies would take gigabytes; this one's BMP file passes 64 MiB
    // too.
    const GrayImage largest(4200, 4200, 255);
#else
    // As many pixels as an image may have: as a BMP file it is 256 MiB, four times a network reader's frame limit.
    const GrayImage largest(8192, Image::kMaxPixels / 8192, 255);
#endif
    // The one size expected in all three formats; a picture that was scaled down or cut off would
    // end in another.
    const std::string wholeSize = fmt::format(": {}x{}", largest.width(), largest.height());
    for (const int format : {0, 1, 2}) {
        eventsAfter(fmt::format("SET IMAGE.FORMAT {}", format));
        std::vector<std::string> heard = eventsAfterUploading(largest);
        std::erase_if(heard, [](const std::string& event) { return !event.starts_with("image"); });
        EXPECT_THAT(heard, ElementsAre(testing::EndsWith(wholeSize))) << "format " << format;
    }

    Image live;
    // Asks for the picture last uploaded as a live image. The reply is handled while the clock
    // advances, so live has to outlast that call.
    session->sendCommand("LIVEIMG.SEND 0 0 50", {}, Seconds(10), true,
                         [&](const QSKResponse& reply) { live = decodeImage(reply.binaryPayload); });
    clock.advance(kMoment);
    // Checks that the picture really is beyond the default limit at four bytes a pixel. Even the
    // smaller one is: 4200 x 4200 x 4 is 70,560,000 bytes, against 67,108,864 in 64 MiB.
    EXPECT_GT(std::int64_t{live.width()} * live.height() * 4, std::int64_t{kDefaultMaxFrameSize});
    EXPECT_TRUE(session->isConnected());
    EXPECT_EQ(session->maxFrameSize(), kNoMaxFrameSize);
}

TEST_F(Reading, LiveImagesAreFreshAndUpright)
{
    FakePhone::turnTo(InterfaceOrientation::Portrait);
    connect();
    // Leaves an old picture behind, which must not come back as the first live image.
    camera.show(qr("stale"));
    scan();
    takeTexts();

    std::vector<Image> images;
    camera.show(GrayImage(200, 100, 0), PointI{0, 0});
    reader->skaldoSystem().enableLiveImageWithFormat(1, 1, 90,
                                                     [&](const Image& image, const auto&) { images.push_back(image); });
    clock.advance(kMoment);
    ASSERT_GE(images.size(), 2U);
    EXPECT_EQ(std::pair(images.front().width(), images.front().height()), std::pair(180, 320));
    // At quarter size the 200x100 block is 50x25. Turned upright it is 25 wide and 50 high, and
    // the frame's top left corner becomes the top right, so it starts at 180 - 25 = 155.
    expectNear(inkIn(images.front()), {155, 0, 25, 50}, 1);

    camera.show(qr("live"));
    // Triggering during live images must give neither a read nor a bad read, while the images keep
    // following the scene.
    configure({"TRIGGER ON", "TRIGGER OFF"});
    clock.advance(kMoment);
    // The black block touched the top edge, so ink that starts below row 100 can only be the new
    // scene.
    EXPECT_GT(inkIn(images.back()).top, 100);
    EXPECT_THAT(takeTexts(), IsEmpty());

    reader->skaldoSystem().disableLiveImage();
    scan();
    EXPECT_THAT(takeTexts(), ElementsAre("live"));
}

} // namespace
} // namespace skaldo::test
