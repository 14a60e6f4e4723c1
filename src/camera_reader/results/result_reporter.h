#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/protocol/frame_writer.h"
#include "camera_reader/results/image_encoding.h"
#include "camera_reader/results/xml_documents.h"
#include "camera_reader/serial_worker.h"

#include <memory>
#include <span>
#include <vector>

namespace skaldo {

/** The image and the graphics of one frame, as far as the session wants them. */
struct GraphicalResult {
    /** Filled in when it has been encoded; it stays empty if that fails. */
    ByteBuffer image;
    ByteBuffer svg;
};

/** The codes of a read, and for each the frame in which it was found. */
struct Read {
    std::vector<ScanResult> codes;
    std::vector<std::shared_ptr<const GraphicalResult>> graphics;
};

/**
 * Sends reads, each in the parts that the session wants. A read's ids and documents are fixed when it is handed over;
 * it goes out whole once its images are encoded, and before any later read. Main queue only.
 */
class ResultReporter {
public:
    ResultReporter(CameraReader& reader, const FrameWriter& frames) : reader_(reader), frames_(frames) {}

    /** Numbers a code, and counts it as a good read. */
    ScanResult countCode(TQResult code);
    /** Draws these codes, the last ones counted, over the camera's last frame. */
    std::shared_ptr<const GraphicalResult> captureGraphics(std::span<const ScanResult> codes);

    void reportRead(Read read);
    /** Counts a bad read, and reports it in the parts that the session wants. */
    void reportNoRead();
    /** Counts a bad read of an uploaded image, and reports it in its documents and then the image, as far as wanted. */
    void reportUnreadUpload();

    /** Runs the task once all that was handed over so far has gone out: at once, unless an image is being encoded. */
    void afterPendingImages(Task task) { encoder_.afterPendingWork(std::move(task)); }

    /** As the settings have it for this frame. */
    ImageEncoding imageEncodingOf(const CameraFrame& frame) const;

private:
    /** The parts of a read that need no image, and the parts that are wanted at all. */
    struct Documents {
        ResultTypes parts;
        int resultId;
        std::string readString;
        std::string resultXml;
        std::string statisticsXml;
    };

    int nextResultId();
    Documents noReadDocuments(ResultTypes parts);
    ResultTypes wantedParts() const { return reader_.settings.resultTypes(); }
    Documents documents(int resultId, std::span<const ScanResult> codes, ResultTypes parts) const;
    std::string svgOf(const CameraFrame& frame, std::span<const ScanResult> codes) const;

    void sendReadString(const Documents& documents) const;
    void sendXml(const Documents& documents) const;
    void sendImage(const GraphicalResult& graphics, ResultTypes parts, int resultId) const;
    void sendSvg(const GraphicalResult& graphics, ResultTypes parts, int resultId) const;

    CameraReader& reader_;
    const FrameWriter& frames_;
    SerialWorker encoder_;
};

} // namespace skaldo
