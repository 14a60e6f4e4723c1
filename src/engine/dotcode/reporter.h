#pragma once

#include "engine/context.h"
#include "engine/dotcode/symbol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skaldo::dotcode {

/** The parameter that asks for the fewest corrections. */
constexpr std::uint32_t kParamBestCorrection = 1;

/** Takes the symbols found in a crop to the scan. In report mode it holds them back, and the search runs to its end. */
class Reporter {
public:
    Reporter(TQDECCtx& ctx, PointI cropOrigin) : ctx_(ctx), cropOrigin_(toPointF(cropOrigin)) {}

    const EngineSettings& settings() const { return ctx_.settings; }
    bool isComplete() const { return ctx_.isComplete(); }
    bool isReportMode() const { return (settings().DOTCODE_flags & kDotCodeFlagReportCorrections) != 0; }
    /** Whether this point of the crop lies in a symbol that the scan has stored. */
    bool isInsideResult(TQPointF point) const;

    void add(DecodedSymbol symbol);
    /** Offers the last symbol held back, with the fewest corrections of any block before its text. */
    void finish();

    /** The fewest corrections that any block has needed; -1 before the first symbol. */
    int DOTCODE_getParam(std::uint32_t id) const;

private:
    void offer(const DecodedSymbol& symbol, std::string prefix);

    TQDECCtx& ctx_;
    TQPointF cropOrigin_;
    std::optional<DecodedSymbol> kept_;
    std::optional<int> fewestCorrections_;
};

} // namespace skaldo::dotcode
