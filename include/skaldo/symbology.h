/**
 * The numbers by which the reader interface names symbologies.
 *
 * Threads: any. Ownership: the texts returned are constants. Errors: none.
 */
#pragma once

#include <skaldo/export.h>

#include <optional>
#include <string_view>

namespace skaldo {

/** Not every reader reads every symbology: it answers the commands for the others with an error. */
enum class Symbology {
    Unknown = 0,
    DataMatrix = 1,
    QR = 2,
    Code128 = 3,
    UpcEan = 4,
    Code11 = 5,
    Code39 = 6,
    Code93 = 7,
    Interleaved2of5 = 8,
    Codabar = 9,
    EanUccComposite = 10,
    Pharmacode = 11,
    MaxiCode = 12,
    PDF417 = 13,
    MicroPDF417 = 14,
    DataBar = 15,
    Planet = 16,
    Postnet = 17,
    JapanPost = 18,
    AustraliaPost = 19,
    Upu = 20,
    IntelligentMail = 21,
    Vericode = 22,
    Rpc = 23,
    Msi = 24,
    Aztec = 25,
    DotCode = 26,
    Code25 = 27,
    Code39ToCode32 = 28,
    Ocr = 29,
    RoyalMail = 30,
    Telepen = 31,
};

/** The key that the commands SET and GET take for a symbology, such as "SYMBOL.QR". */
SKALDO_EXPORT std::optional<std::string_view> skccStringOfSymbology(Symbology symbology);

/** The symbology that a result document calls by exactly this name, or Unknown. */
SKALDO_EXPORT Symbology symbologyFromXmlString(std::string_view name);

} // namespace skaldo
