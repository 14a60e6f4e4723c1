#pragma once

#include "engine/context.h"
#include "engine/oned/elements.h"
#include "engine/oned/param_set.h"

#include <memory>
#include <optional>
#include <vector>

namespace skaldo {

/** One scan along lines, at one effort level. It outlives its decoders. */
struct ONEDCtx {
    TQDECCtx& engine;
    const EngineSettings& settings;
    /** 0 to 4. At the two highest efforts, the levels are tried in turn from 0. */
    int g_level;
    const ONEDParamSet& params;
    /** The bounding box of the scanning rectangles of the active families that are read along lines. */
    ScanArea area;
};

/** One list of elements, and the line that it was cut from. */
struct ScanLine {
    Elements elements;
    /** As laid, before it was cropped. The lists of one line have it in common. */
    Segment ends;
    /** Degrees. */
    float angle = 0;
    /** Pixels per sample. */
    float step = 1;
    int threshold = kEdgeMode;
    int smoothing = 0;
    /** The location search wants to know what this very line reads: answer with it at once, and save nothing. */
    bool confirming = false;
};

/** A symbol that was read along a line. */
struct ONEDLineResult {
    /**
     * Without a location, the outline is traced from `extent`, and the module sizes that are still 0 follow from it.
     * With one, the result is reported as it stands.
     */
    TQCodeResult code;
    /** Where the symbol begins and ends on the line, in reading order. */
    Segment extent;
    /**
     * Part of the symbol was seen and not read, as an add-on behind an EAN or UPC symbol. Its bytes are then short of
     * the symbol's, and a scan at a higher level may read it whole.
     */
    bool partial = false;
};

/** The lines that a scan lays. */
struct LinePlan {
    /** Degrees, in the order in which they are scanned. */
    std::vector<float> angles;
    /** Whether angles around that of the bars in the middle of the area follow them. */
    bool detectsAngle = false;
    /** Pixels per sample. */
    float step = 1;
};

/** What a family does in a scan along lines. There is one object for each family and scan; see hooks.cpp. */
class LineDecoder {
public:
    virtual ~LineDecoder() = default;

    /** Called before the first line. */
    virtual void adjustPlan(LinePlan& /*plan*/) const {}

    /**
     * Searches one list of elements. An answer keeps the list from the families after this one, and ends the lines of
     * a scan for a single code. A family that compares or joins what several lines read keeps it for savedRead.
     */
    virtual std::optional<ONEDLineResult> findCandidate(const ScanLine& line) = 0;

    /** True once no further line could improve on the saved read, which ends the lines of a scan for a single code. */
    virtual bool isSatisfied() const { return false; }

    /** Called once, after the last line. */
    virtual std::optional<ONEDLineResult> savedRead() { return std::nullopt; }

    /** Whether a confirming line has read the symbol whose outline is being searched for. */
    virtual bool confirms(const TQCodeResult& probe, const TQCodeResult& symbol) const
    {
        return probe.bytes == symbol.bytes;
    }

    /** Called last, unless the scan is complete. It offers what it reads to the engine's context itself. */
    virtual void searchArea() {}
};

} // namespace skaldo
