#pragma once

#include "engine/aztec/locator.h"
#include "engine/aztec/sampler.h"

#include <optional>
#include <string>

namespace skaldo::aztec {

struct DecodedSymbol {
    std::string bytes;
    /** Modules a side. */
    int size = 0;
    /** From the symbol's own top left. */
    Quad outline{};
};

/** Reads symbols from one image at one threshold. It gives up once large symbols have failed too often. */
class SymbolReader {
public:
    SymbolReader(const GrayView& pixels, int threshold) : image_{pixels, threshold} {}

    /** The symbol around a bull's-eye: turned any way, mirrored or not, dark on light or light on dark. */
    std::optional<DecodedSymbol> read(const SquareBullseye& found);

private:
    std::optional<DecodedSymbol> readAround(const SquareBullseye& unoriented);
    std::optional<DecodedSymbol> readCompact(const SquareBullseye& eye, const Format& format);
    std::optional<DecodedSymbol> readFullRange(const SquareBullseye& eye, const Format& format);
    std::optional<DecodedSymbol> decode(const GridFit& fit, const Format& format);

    BinaryImage image_;
    /** Of all the grids that did not decode. */
    int failedModules_ = 0;
};

} // namespace skaldo::aztec
