#pragma once

#include "engine/context.h"
#include "engine/dm/sampler.h"

namespace skaldo::dm {

/** Stands between a scan and the search of one image, which is a part of the scan's, possibly scaled down. */
class Reporter {
public:
    Reporter(TQDECCtx& ctx, PointI origin, float scale) : ctx_(ctx), origin_(toPointF(origin)), scale_(scale) {}

    const EngineSettings& settings() const { return ctx_.settings; }
    bool isComplete() const { return ctx_.isComplete(); }

    /** Whether the point lies in a Data Matrix symbol that the scan has read. */
    bool isInsideResult(TQPointF point) const;

    void DM_addResult(const DecodedSymbol& symbol, const Quad& outline);

private:
    TQPointF toScanImage(TQPointF point) const { return point * scale_ + origin_; }

    TQDECCtx& ctx_;
    TQPointF origin_;
    float scale_;
};

} // namespace skaldo::dm
