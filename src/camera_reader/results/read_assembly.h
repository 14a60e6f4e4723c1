#pragma once

#include "camera_reader/camera_reader.h"
#include "camera_reader/results/result_reporter.h"

#include <skaldo/application.h>
#include <skaldo/engine_results.h>

#include <span>
#include <string>
#include <vector>

namespace skaldo {

/** Orders the codes of one frame by their place on the screen. Those without a location come last. */
void sortByScreenPosition(std::span<TQResult> codes, InterfaceOrientation orientation);

/** Collects the codes of a read over one frame or several, and has the read reported. Main queue only. */
class ReadAssembly {
public:
    ReadAssembly(CameraReader& reader, ResultReporter& reporter) : reader_(reader), reporter_(reporter) {}

    /** Takes the codes of the camera's last frame. True if they complete the read; the next read then begins. */
    bool addCodes(std::vector<TQResult> codes);
    /** Reports what there is, if partial results are wanted and there are any; else reports a no-read. */
    void reportUnfinishedRead();
    /** Forgets the codes so far. */
    void reset();

private:
    std::vector<TQResult> accept(std::vector<TQResult> codes);
    bool passesRereadRule(const TQResult& code);
    void record(std::vector<TQResult> codes);
    void giveFeedback(std::span<const TQResult> codes) const;
    void scanCompleted();

    CameraReader& reader_;
    ResultReporter& reporter_;
    Read read_;
    GroupCounts groupCounts_;
    /** The keys of the codes counted, the latest last. */
    std::vector<std::string> scanResultCodes_;
};

} // namespace skaldo
