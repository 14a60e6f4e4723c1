#pragma once

#include "camera_reader/protocol/command_line.h"

#include <skaldo/engine.h>

#include <array>
#include <cstdint>
#include <string_view>

// How the commands' vocabulary maps onto the engine's families, subcodes and flags.
namespace skaldo {

/** These families are always active: their subcodes alone decide what they read. */
constexpr TQCodeMask kFamiliesSwitchedBySubcode = kCodeMaskPDF417 | kCodeMaskCode25 | kCodeMaskPostal;

enum class OnByDefault { Never, WithAimer, Always };

struct SymbologyRow {
    std::string_view command;
    TQCodeMask family;
    /** 0 for the family as a whole. */
    std::uint32_t subcode = 0;
    OnByDefault onByDefault = OnByDefault::Never;
};

inline constexpr SymbologyRow kSymbologyRows[] = {
    {"SYMBOL.QR", kCodeMaskQR, 0, OnByDefault::WithAimer},
    {"SYMBOL.DATAMATRIX", kCodeMaskDataMatrix},
    {"SYMBOL.DATABAR", kCodeMaskDataBar, 0, OnByDefault::WithAimer},
    {"SYMBOL.C39", kCodeMaskCode39, 0, OnByDefault::WithAimer},
    {"SYMBOL.UPC-EAN", kCodeMaskEanUpc, 0, OnByDefault::WithAimer},
    {"SYMBOL.C128", kCodeMaskCode128, 0, OnByDefault::WithAimer},
    {"SYMBOL.AZTECCODE", kCodeMaskAztec},
    {"SYMBOL.C93", kCodeMaskCode93},
    {"SYMBOL.CODABAR", kCodeMaskCodabar},
    {"SYMBOL.DOTCODE", kCodeMaskDotCode},
    {"SYMBOL.C11", kCodeMaskCode11},
    {"SYMBOL.MSI", kCodeMaskMSI},
    {"SYMBOL.MAXICODE", kCodeMaskMaxiCode},
    {"SYMBOL.TELEPEN", kCodeMaskTelepen},

    {"SYMBOL.I2O5", kCodeMaskCode25, kSubcodeCode25Interleaved},
    {"SYMBOL.C25", kCodeMaskCode25, kSubcodeCode25Standard},
    {"SYMBOL.ITF14", kCodeMaskCode25, kSubcodeCode25Itf14},
    {"SYMBOL.IATA", kCodeMaskCode25, kSubcodeCode25Iata},
    {"SYMBOL.MATRIX", kCodeMaskCode25, kSubcodeCode25Matrix},
    {"SYMBOL.COOP", kCodeMaskCode25, kSubcodeCode25Coop},
    {"SYMBOL.INVERTED", kCodeMaskCode25, kSubcodeCode25Inverted},
    {"SYMBOL.PLANET", kCodeMaskPostal, kSubcodePlanet},
    {"SYMBOL.POSTNET", kCodeMaskPostal, kSubcodePostnet},
    {"SYMBOL.4STATE-IMB", kCodeMaskPostal, kSubcodeIntelligentMail},
    {"SYMBOL.4STATE-RMC", kCodeMaskPostal, kSubcodeRoyalMail},
    {"SYMBOL.PDF417", kCodeMaskPDF417, kSubcodePDF417, OnByDefault::WithAimer},
    {"SYMBOL.MICROPDF417", kCodeMaskPDF417, kSubcodeMicroPDF417},
    {"DATABAR.RSS14", kCodeMaskDataBar, kSubcodeDataBar14, OnByDefault::WithAimer},
    {"DATABAR.RSS14STACK", kCodeMaskDataBar, kSubcodeDataBarStacked},
    {"DATABAR.LIMITED", kCodeMaskDataBar, kSubcodeDataBarLimited, OnByDefault::WithAimer},
    {"DATABAR.EXPANDED", kCodeMaskDataBar, kSubcodeDataBarExpanded, OnByDefault::Always},
    {"UPC-EAN.EAN13", kCodeMaskEanUpc, kSubcodeEan13, OnByDefault::Always},
    {"UPC-EAN.EAN8", kCodeMaskEanUpc, kSubcodeEan8, OnByDefault::Always},
    {"UPC-EAN.UPC-A", kCodeMaskEanUpc, kSubcodeUpcA, OnByDefault::Always},
    {"UPC-EAN.UPC-E", kCodeMaskEanUpc, kSubcodeUpcE, OnByDefault::Always},
    {"UPC-EAN.UPCE1", kCodeMaskEanUpc, kSubcodeUpcE1},
};

struct FlagRow {
    std::string_view command;
    TQCodeMask family;
    /** While the switch is on, one of these is set: the first, or the one that the option command chooses. */
    std::array<std::uint32_t, 6> flags;
    std::string_view optionCommand = {};
};

inline constexpr FlagRow kFlagRows[] = {
    {"CODABAR.CHKCHAR", kCodeMaskCodabar, {kCodabarFlagKeepStartStop}},
    {"C11.CHKCHAR", kCodeMaskCode11, {kCode11FlagOneCheck, kCode11FlagTwoChecks}, "C11.CHKCHAR-OPTION"},
    {"C25.CHKCHAR", kCodeMaskCode25, {kCode25FlagCheckDigit}},
    {"C39.CHKCHAR", kCodeMaskCode39, {kCode39FlagCheckCharacter}},
    {"C39.ASCII", kCodeMaskCode39, {kCode39FlagFullAscii}},
    {"C93.ASCII", kCodeMaskCode93, {kCode93FlagFullAscii}},
    {"MSI.CHKCHAR",
     kCodeMaskMSI,
     {kMsiFlagMod10, kMsiFlagMod10Mod10, kMsiFlagMod11, kMsiFlagMod11Mod10, kMsiFlagMod11Ncr, kMsiFlagMod11NcrMod10},
     "MSI.CHKCHAR-OPTION"},
};

constexpr std::string_view kSupplementCommand = "UPC-EAN.SUPPLEMENT";

struct OptionRow {
    std::string_view command;
    IntRange range;
};

inline constexpr OptionRow kOptionRows[] = {
    {"C11.CHKCHAR-OPTION", {0, 1}},
    {"MSI.CHKCHAR-OPTION", {0, 5}},
    {kSupplementCommand, {0, 4}},
};

constexpr IntRange kCodeSizeRange{2, 50};

struct CodeSizeRow {
    std::string_view command;
    TQCodeMask family;
};

inline constexpr CodeSizeRow kCodeSizeRows[] = {
    {"C11.CODESIZE", kCodeMaskCode11}, {"C25.CODESIZE", kCodeMaskCode25},      {"C39.CODESIZE", kCodeMaskCode39},
    {"C93.CODESIZE", kCodeMaskCode93}, {"CODABAR.CODESIZE", kCodeMaskCodabar}, {"MSI.CODESIZE", kCodeMaskMSI},
};

} // namespace skaldo
