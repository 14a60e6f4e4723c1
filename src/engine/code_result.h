#pragma once

#include "engine/geometry/quad.h"

#include <skaldo/engine.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skaldo {

/** In a result's bytes, the ASCII group separator ends a GS1 element of variable length, or parts carrier fields. */
constexpr char kGroupSeparator = '\x1d';

/** What a PDF417 or MicroPDF417 symbol tells beyond its data. */
struct PdfDetails {
    int rows = 0;
    int columns = 0;
    bool truncated = false;
    int ecLevel = 0;
    /** The first word is the number of words, itself included. */
    std::vector<std::uint32_t> codewords;
};

/** One decoded symbol, as a family reports it. Lengths and positions are in pixels of the working image. */
struct TQCodeResult {
    TQResultType type = kTypeNone;
    TQResultType subtype = type;
    std::string bytes;
    std::optional<Quad> location;
    bool gs1 = false;
    bool kanji = false;
    int modulesX = 0;
    int modulesY = 0;
    float moduleSizeX = 0;
    float moduleSizeY = 0;
    /** Of a result with a location, the store works this out. */
    float skew = 0;
    std::optional<PdfDetails> pdf;
};

/** Stores the module counts of a result that has its location, and the module sizes that follow. */
inline void TQ_complementCodeResult(TQCodeResult& result, int modulesX, int modulesY)
{
    result.modulesX = modulesX;
    result.modulesY = modulesY;
    result.moduleSizeX = meanWidth(*result.location) / static_cast<float>(modulesX);
    result.moduleSizeY = meanHeight(*result.location) / static_cast<float>(modulesY);
}

} // namespace skaldo
