/*
 * Numbers and counts codes, prepares the documents and pictures of a read, and sends the wanted
 * parts as frames. captureGraphics hands the image to the encoder while the read is still being
 * collected. The report methods build their texts at once but send them through
 * afterPendingImages, because the pictures are filled in later. Ids are drawn from the reader's
 * responseId, so the order of calls decides which id a document carries.
 */
#include "camera_reader/results/result_reporter.h"

#include "camera_reader/results/svg_document.h"

#include <skaldo/overlay.h>

#include <algorithm>
#include <limits>

namespace skaldo {
namespace {

// The statistics are those of all camera readers of the process.
constinit int goodReads = 0;
constinit int badReads = 0;

int countUp(int& counter)
{
    // Starts again at 1, not 0, and avoids the overflow of a signed int. Result ids go through
    // here too.
    counter = counter == std::numeric_limits<int>::max() ? 1 : counter + 1;
    return counter;
}

ByteBuffer bytesOf(std::string_view document)
{
    return {document.begin(), document.end()};
}

Outline outlineIn(const CameraFrame& frame, const TQResult& code)
{
    Outline outline{};
    // The outline stays all zeros for a code without a location, and for a frame that is upside
    // down.
    if (!code.locationPoints || frame.frameOrientation == FrameOrientation::PortraitUpsideDown)
        return outline;

    std::ranges::transform(code.locationPoints->points, outline.begin(), [&](TQLocation::Point corner) {
        return frame.imagePointFor({corner.x, corner.y});
    });
    // Changes which corner comes first, not their places: 1 2 3 4 becomes 4 1 2 3 in portrait, and
    // 2 3 4 1 in the turned landscape.
    if (frame.frameOrientation == FrameOrientation::Portrait)
        std::ranges::rotate(outline, outline.end() - 1);
    else if (frame.frameOrientation == FrameOrientation::LandscapeTurned)
        std::ranges::rotate(outline, outline.begin() + 1);
    return outline;
}

} // namespace

ScanResult ResultReporter::countCode(TQResult code)
{
    // Counts codes and not reads, so a read of three codes adds three.
    countUp(goodReads);
    return {nextResultId(), std::move(code)};
}

std::shared_ptr<const GraphicalResult> ResultReporter::captureGraphics(std::span<const ScanResult> codes)
{
    // Returned while its image may still be empty. The encoder's completion shares ownership and
    // fills it in, so the image must not be read before afterPendingImages runs its callback.
    const auto graphics = std::make_shared<GraphicalResult>();
    const ResultTypes parts = wantedParts();
    if ((parts & (kResultTypeImage | kResultTypeImageGraphics)) == 0)
        return graphics;

    const CameraFrame frame = reader_.handler->getLastFrame();
    if (parts & kResultTypeImageGraphics)
        graphics->svg = bytesOf(svgOf(frame, codes));
    if (parts & kResultTypeImage) {
        encoder_.run([image = frame.frame, encoding = imageEncodingOf(frame)] { return encodeImage(image, encoding); },
                     [graphics](ByteBuffer file) { graphics->image = std::move(file); });
    }
    return graphics;
}

void ResultReporter::reportRead(Read read)
{
    // A read of several codes has an id of its own, after theirs.
    const int resultId = read.codes.size() > 1 ? nextResultId() : read.codes.front().resultId;
    // Built now, so that the statistics and the wanted parts are those of this moment, even if
    // more codes are counted before sending.
    Documents texts = documents(resultId, read.codes, wantedParts());
    afterPendingImages([this, texts = std::move(texts), read = std::move(read)] {
        sendReadString(texts);
        sendXml(texts);
        for (std::size_t i = 0; i < read.codes.size(); ++i) {
            // Sent once per code under the code's own id, so codes of one frame repeat the same
            // picture.
            sendImage(*read.graphics[i], texts.parts, read.codes[i].resultId);
            sendSvg(*read.graphics[i], texts.parts, read.codes[i].resultId);
        }
    });
}

void ResultReporter::reportNoRead()
{
    // Must come before captureGraphics: this draws the new id, and svgOf then reads it from
    // responseId. The capture below is evaluated before afterPendingImages is called, so its image
    // is already with the encoder when the wait begins.
    Documents texts = noReadDocuments(wantedParts());
    afterPendingImages([this, texts = std::move(texts), graphics = captureGraphics({})] {
        sendReadString(texts);
        sendImage(*graphics, texts.parts, texts.resultId);
        sendXml(texts);
        sendSvg(*graphics, texts.parts, texts.resultId);
    });
}

void ResultReporter::reportUnreadUpload()
{
    // The mask holds back the read string and the SVG, whatever the settings ask for.
    Documents texts =
        noReadDocuments(wantedParts() & (kResultTypeReadXml | kResultTypeXmlStatistics | kResultTypeImage));
    afterPendingImages([this, texts = std::move(texts), graphics = captureGraphics({})] {
        sendXml(texts);
        sendImage(*graphics, texts.parts, texts.resultId);
    });
}

ImageEncoding ResultReporter::imageEncodingOf(const CameraFrame& frame) const
{
    return {static_cast<ImageFormat>(reader_.settings.integer(kSettingImageFormat)),
            reader_.settings.integer(kSettingImageQuality),
            frame.takenByCamera ? reader_.handler->settings().imageScale() : 1};
}

int ResultReporter::nextResultId()
{
    return countUp(reader_.responseId);
}

ResultReporter::Documents ResultReporter::noReadDocuments(ResultTypes parts)
{
    // Counted first, so that the statistics in the documents include this failure.
    countUp(badReads);
    return documents(nextResultId(), {}, parts);
}

ResultReporter::Documents ResultReporter::documents(int resultId, std::span<const ScanResult> codes,
                                                    ResultTypes parts) const
{
    const ReadStatistics statistics{goodReads, badReads, reader_.triggersMissed};
    return {parts, resultId, joinCodes(codes, &TQResult::text), resultXml(resultId, codes, statistics),
            statisticsXml(statistics)};
}

std::string ResultReporter::svgOf(const CameraFrame& frame, std::span<const ScanResult> codes) const
{
    const CameraHandlerParams& params = reader_.handler->params();
    SvgScene scene{
        .resultId = reader_.responseId,
        .width = frame.frame.width(),
        .height = frame.frame.height(),
        .region = params.decoderROI,
        .targetColor = TQOverlay::getTargetRectLineColor(),
        .locationColor = TQOverlay::getLocationLineColor(),
    };
    if (reader_.settings.isOn(kSettingTargetDecoding) && reader_.settings.isOn(kSettingDisplayTarget))
        scene.target = cropTargetRectWithinScreen(params.targetRectWindow);
    for (const ScanResult& code : codes)
        scene.codes.push_back({code.tqResult, outlineIn(frame, code.tqResult)});
    return svgDocument(scene);
}

void ResultReporter::sendReadString(const Documents& documents) const
{
    // Goes out as text, and is therefore encoded and escaped by the framing. The XML documents
    // travel as binary payloads instead, so their bytes reach the host unchanged.
    if (documents.parts & kResultTypeReadString)
        frames_.sendResult({kStatusReadString, documents.readString}, documents.resultId);
}

void ResultReporter::sendXml(const Documents& documents) const
{
    if (documents.parts & kResultTypeReadXml)
        frames_.sendResult({kStatusXmlResult, {}, bytesOf(documents.resultXml)}, documents.resultId);
    if (documents.parts & kResultTypeXmlStatistics)
        frames_.sendResult({kStatusXmlStatistics, {}, bytesOf(documents.statisticsXml)}, documents.resultId);
}

void ResultReporter::sendImage(const GraphicalResult& graphics, ResultTypes parts, int resultId) const
{
    // Even an empty one: the host holds the whole read back until it has the image.
    if (parts & kResultTypeImage)
        frames_.sendResult({kStatusImage, {}, graphics.image}, resultId);
}

void ResultReporter::sendSvg(const GraphicalResult& graphics, ResultTypes parts, int resultId) const
{
    if (parts & kResultTypeImageGraphics)
        frames_.sendResult({kStatusImageGraphics, {}, graphics.svg}, resultId);
}

} // namespace skaldo
