/**
 * The decoder engine: finds and decodes barcodes in 8-bit grayscale images. This header compiles as C and as C++.
 *
 * Threads: every function may be called from any thread at any time. The settings are process-wide; a scan works on
 * the settings as they were when it started. The engine starts no threads.
 * Ownership: TQB_scanGrayscaleImage hands out a buffer that the caller releases with free(). No function keeps a
 * pointer that it was given.
 * Errors: functions answer a TQStatus, or a non-negative value where they say so. None throws.
 */
#pragma once

#include <skaldo/export.h>
#include <skaldo/result_type.h>

#include <stdint.h>

#ifdef __cplusplus
namespace skaldo {
struct TQCodeResult;
struct TQDECCtx;
} // namespace skaldo
using skaldo::TQCodeResult;
using skaldo::TQDECCtx;
extern "C" {
#else
typedef struct TQCodeResult TQCodeResult;
typedef struct TQDECCtx TQDECCtx;
#endif

enum TQStatus {
    kStatusOk = 0,
    kStatusNotFound = -1,     /**< nothing decoded, or nothing to report */
    kStatusNotSupported = -2, /**< no such family, or the family does not offer the operation */
    kStatusBadValue = -3,
};

/** A set of symbology families: any combination of the kCodeMask bits. */
typedef uint32_t TQCodeMask;

enum {
    kCodeMaskNone = 0,
    kCodeMaskQR = 0x1, /**< with Micro QR */
    kCodeMaskDataMatrix = 0x2,
    kCodeMaskDataBar = 0x4,
    kCodeMaskCode39 = 0x8, /**< with Code 32 */
    kCodeMaskEanUpc = 0x10,
    kCodeMaskCode128 = 0x20,
    kCodeMaskPDF417 = 0x40, /**< with MicroPDF417 */
    kCodeMaskAztec = 0x80,
    kCodeMaskCode25 = 0x100,
    kCodeMaskCode93 = 0x200,
    kCodeMaskCodabar = 0x400,
    kCodeMaskDotCode = 0x800,
    kCodeMaskCode11 = 0x1000,
    kCodeMaskMSI = 0x2000,
    kCodeMaskMaxiCode = 0x4000,
    kCodeMaskPostal = 0x8000,
    kCodeMaskTelepen = 0x10000,
    kCodeMaskAll = 0x1FFFF,
};

/** The variants within a family. All are on at first, except kSubcodeUpcE1. */
enum TQSubcode {
    kSubcodeQR = 1,
    kSubcodeMicroQR = 2,

    kSubcodeDataBar14 = 1,
    kSubcodeDataBarStacked = 2, /**< always follows kSubcodeDataBar14 */
    kSubcodeDataBarLimited = 4,
    kSubcodeDataBarExpanded = 8,

    kSubcodeEan13 = 1,
    kSubcodeEan8 = 2,
    kSubcodeUpcA = 4,
    kSubcodeUpcE = 8,
    kSubcodeUpcE1 = 16,

    kSubcodePDF417 = 1,
    kSubcodeMicroPDF417 = 2,

    kSubcodeCode25Interleaved = 1,
    kSubcodeCode25Standard = 2,
    kSubcodeCode25Itf14 = 4,
    kSubcodeCode25Iata = 8,
    kSubcodeCode25Matrix = 16,
    kSubcodeCode25Coop = 32,
    kSubcodeCode25Inverted = 64,

    kSubcodePostnet = 1,
    kSubcodePlanet = 2,
    kSubcodeIntelligentMail = 4,
    kSubcodeRoyalMail = 8,
    kSubcodeAustraliaPost = 16,
};

/** The flags of the engine as a whole: TQB_setFlags with kCodeMaskNone. */
enum TQGlobalFlag {
    kGlobalFlagUnsharpMask = 1, /**< the first three are values of a two-bit field that chooses a pre-filter */
    kGlobalFlagSharpenVerticalEdges = 2,
    kGlobalFlagSharpenEdges = 3,
    kGlobalFlagRotate90 = 4, /**< clockwise; locations are then in the turned image */
    kGlobalFlagRotate180 = 8,
    kGlobalFlagCalculateLocation = 16, /**< trace the outline of linear symbols */
    kGlobalFlagVerifyLocation = 32,    /**< with the above: turns on every linear family's kParamVerifyLocation */
    kGlobalFlagCentric = 64,           /**< read only what lies at the centre of the scanning rectangles */
    kGlobalFlagNoEqualization = 128,
    kGlobalFlagMultiCode = 256,
    /** Not a flag but a whole value: adds the PDF417 fields to result records for good, and leaves the flags alone. */
    kGlobalFlagsExtendedPDF417Results = 0x69000001,
};

/** The flags of single families. */
enum TQFamilyFlag {
    kDataMatrixFlagVinOnly = 1,
    kDataMatrixFlagThorough = 2, /**< also finds dotted and very large symbols, at a cost in time */

    kEanUpcFlagNoAddOn = 1,
    kEanUpcFlagKeepUpcEShort = 2,

    kCode39FlagVinOnly = 1,        /**< reads only vehicle identification numbers, and tries harder for them */
    kCode39FlagCheckCharacter = 2, /**< checks and removes a modulo-43 character */
    kCode39FlagStopOptional = 4,
    kCode39FlagFullAscii = 8,
    kCode39FlagCode32 = 16,
    kCode39FlagCode32Prefix = 32, /**< puts an A in front of a Code 32 number */

    kCode128FlagVinOnly = 1,

    kCode25FlagCheckDigit = 1, /**< checks and removes a modulo-10 digit; ITF-14 too loses its own */

    kCode93FlagFullAscii = 8, /**< without it, the four shift characters read as a to d */

    kCodabarFlagKeepStartStop = 1,

    kCode11FlagOneCheck = 1, /**< on at first; long symbols may then carry two as well */
    kCode11FlagTwoChecks = 2,

    kMsiFlagMod10 = 1, /**< on at first; the lowest of the MSI flags chooses the check digits, which are removed */
    kMsiFlagMod10Mod10 = 2,
    kMsiFlagMod11 = 4,
    kMsiFlagMod11Ncr = 8, /**< weights up to 9 in place of 7 */
    kMsiFlagMod11Mod10 = 16,
    kMsiFlagMod11NcrMod10 = 32,

    kTelepenFlagNumeric = 1,

    kDotCodeFlagReportCorrections = 1, /**< tries everything, and puts the fewest corrections before the text: "(02)" */
};

enum TQDecoderParam {
    kParamFlags = 2,
    kParamMinLength = 4,
    kParamEciInResult = 8,     /**< Data Matrix: 1 writes ECI escapes into the text */
    kParamResultPrefix = 16,   /**< a TQResultPrefix */
    kParamVerifyLocation = 32, /**< linear families: non-zero drops a read whose traced outline is implausible */
    kParamColorMode = 64,      /**< Data Matrix: a TQColorMode */
};

/** When the AIM symbology identifier, such as "]Q1", goes in front of the data. */
enum TQResultPrefix {
    kResultPrefixNever = 0,
    kResultPrefixAlways = 1,
    kResultPrefixWithEci = 2,
};

enum TQColorMode {
    kColorModeDarkOnLight = 1,
    kColorModeLightOnDark = 2,
    kColorModeBoth = 4,
};

/** The directions in which lines are laid through the image to read linear, stacked and postal symbols. */
enum TQDirection {
    kDirectionHorizontal = 1,
    kDirectionVertical = 2,
    kDirectionOmni = 4,
    kDirectionAutodetect = 8,
};

enum TQResultForm {
    kResultFormBytes = 1,   /**< the decoded bytes, followed by a NUL that is not counted */
    kResultFormRecords = 2, /**< result records, which skaldo::TQResults reads */
};

/* Scanning */

/**
 * Scans width x height pixels (10 to 5000 each way, rows without padding).
 * Answers the length of the result and stores it in *out, to be released with free(); or answers kStatusNotFound or
 * kStatusBadValue and leaves *out alone. With kGlobalFlagMultiCode the result is always in kResultFormRecords.
 */
SKALDO_EXPORT int TQB_scanGrayscaleImage(const uint8_t* image, int width, int height, uint8_t** out) SKALDO_NOEXCEPT;

/** The TQResultType that the last scan to finish read; -1 for 2 of 5 Matrix, COOP and inverted, and MicroPDF417. */
SKALDO_EXPORT int TQB_getLastType(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_isLastGS1(void) SKALDO_NOEXCEPT;
/** Writes x1, y1 to x4, y4 of what the last scan to finish read, or answers kStatusNotFound. */
SKALDO_EXPORT int TQB_getBarcodeLocation(float corners[8]) SKALDO_NOEXCEPT;

/* Families. None is active at first. */

SKALDO_EXPORT int TQB_getSupportedCodes(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_setActiveCodes(TQCodeMask codeMask) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_getActiveCodes(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_enableCode(TQCodeMask codeMask) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_disableCode(TQCodeMask codeMask) SKALDO_NOEXCEPT;

/** The subcode functions take exactly one family. */
SKALDO_EXPORT int TQB_setActiveSubcodes(TQCodeMask codeMask, uint32_t subcodes) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_getActiveSubcodes(TQCodeMask codeMask) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_enableSubcode(TQCodeMask codeMask, uint32_t subcodes) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_disableSubcode(TQCodeMask codeMask, uint32_t subcodes) SKALDO_NOEXCEPT;

/** Lower values are tried earlier, and 255 never. The families read along lines share the best of their places. */
SKALDO_EXPORT int TQB_setCodePriority(TQCodeMask codeMask, uint8_t priority) SKALDO_NOEXCEPT;

/* Rectangles, in percent of the image. A width or height of 0 removes one. */

/** Where the given families search. */
SKALDO_EXPORT int TQB_setScanningRect(TQCodeMask codeMask, float left, float top, float width, float height)
    SKALDO_NOEXCEPT;
/** The bounding box of the given families' rectangles; kCodeMaskNone stands for the active families. */
SKALDO_EXPORT int TQB_getScanningRect(TQCodeMask codeMask, float* left, float* top, float* width, float* height)
    SKALDO_NOEXCEPT;
/** The rectangle that a symbol must touch to be reported. It is cut to the image. */
SKALDO_EXPORT int TQB_setTargetRect(float left, float top, float width, float height) SKALDO_NOEXCEPT;
/** Writes four zeros when there is none. */
SKALDO_EXPORT int TQB_getTargetRect(float* left, float* top, float* width, float* height) SKALDO_NOEXCEPT;

/* Flags and parameters. The flag functions take one family, or kCodeMaskNone for the global flags. */

SKALDO_EXPORT int TQB_setFlags(TQCodeMask codeMask, uint32_t flags) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_getFlags(TQCodeMask codeMask) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_enableFlag(TQCodeMask codeMask, uint32_t flags) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_disableFlag(TQCodeMask codeMask, uint32_t flags) SKALDO_NOEXCEPT;

/** Sets a TQDecoderParam of every given family that accepts it, and answers the last refusal. */
SKALDO_EXPORT int TQB_setParam(TQCodeMask codeMask, uint32_t paramId, uint32_t value) SKALDO_NOEXCEPT;
/** Only kParamFlags and kParamVerifyLocation can be read, and only of the linear families and Data Matrix. */
SKALDO_EXPORT int TQB_getParam(TQCodeMask codeMask, uint32_t paramId) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_setMinLength(TQCodeMask codeMask, uint32_t length) SKALDO_NOEXCEPT;

/** The effort, from 1 (fastest) to 5 (most thorough); 2 at first. */
SKALDO_EXPORT int TQB_setLevel(int level) SKALDO_NOEXCEPT;
/** Takes TQDirection bits; horizontal and vertical at first. */
SKALDO_EXPORT int TQB_setDirection(uint32_t mode) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_getDirection(void) SKALDO_NOEXCEPT;
/** Takes a TQResultForm; kResultFormBytes at first. */
SKALDO_EXPORT int TQB_setResultType(int type) SKALDO_NOEXCEPT;
SKALDO_EXPORT int TQB_getResultType(void) SKALDO_NOEXCEPT;

/* Duplicates */

/** Forgets all recorded results, and sets for how long later ones are suppressed. 0, as at first, records nothing. */
SKALDO_EXPORT int TQB_setDuplicatesTimeout(uint32_t seconds) SKALDO_NOEXCEPT;
/** Records decoded bytes that scans are not to report again until the time-out has passed. */
SKALDO_EXPORT void TQB_setDuplicate(const uint8_t* bytes, uint32_t length) SKALDO_NOEXCEPT;

/* Miscellany */

/** Major, minor and patch number of the engine in bytes 2, 1 and 0. */
SKALDO_EXPORT int TQB_getLibVersion(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT const char* TQB_getLibVersionText(void) SKALDO_NOEXCEPT;

/** Answers where a valid vehicle identification number starts in the text, or -1. Turns its letters O into zeros. */
SKALDO_EXPORT int TQB_validateVIN(char* text, int length) SKALDO_NOEXCEPT;

/** Frees the image buffers, 32 MiB at most, that the engine keeps for the next scan. Safe at any time. */
SKALDO_EXPORT int TQB_cleanupLib(void) SKALDO_NOEXCEPT;

/* For code that runs inside a scan and so has its context. */

/** 0 when centric scanning is on and the result's outline misses the centre of the scanning rectangles, else 1. */
SKALDO_EXPORT int TQB_checkCentricLocation(const TQDECCtx* ctx, const TQCodeResult* codeResult) SKALDO_NOEXCEPT;
/** Writes the alignment patterns of the last QR detection as x, y pairs, and answers the number of pairs. */
SKALDO_EXPORT int TQB_getPointsQR(float* points, int maxPoints, const TQDECCtx* ctx) SKALDO_NOEXCEPT;
/** Aztec detection reports no points: always 0. */
SKALDO_EXPORT int TQB_getPointsAZTEC(float* points, int maxPoints) SKALDO_NOEXCEPT;

#ifdef __cplusplus
}
#endif
