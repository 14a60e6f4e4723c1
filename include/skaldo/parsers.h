/**
 * The result parsers: they turn the decoded bytes of one code into readable text or a JSON document.
 *
 * Threads: every function may be called from any thread, and calls may overlap.
 * Ownership: a text handed out as `char*` is zero-terminated UTF-8 that the caller releases with free().
 * Errors: reported as negative results. The data may be any bytes.
 */
#pragma once

#include <skaldo/export.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** A set of parsers: any combination of the kParserMask bits. Higher bits are ignored. */
typedef uint32_t TQParserMask;

/** In the order in which the parsers are tried. */
enum {
    kParserMaskNone = 0,
    kParserMaskGS1 = 0x01,
    kParserMaskIUID = 0x02,
    kParserMaskISBT = 0x04,
    kParserMaskAAMVA = 0x08,
    kParserMaskHIBC = 0x10,
    kParserMaskSCM = 0x20, /**< the structured carrier message of MaxiCode parcel labels */
    kParserMaskAuto = 0xFF,
};

/** The mask of all the parsers that exist. */
SKALDO_EXPORT TQParserMask TQP_getSupportedParsers(void) SKALDO_NOEXCEPT;

/**
 * Offers a code to those parsers of the mask that suit its symbology, and gives the document of the first to accept it.
 *
 * @param resultType the TQResultType of the code's symbology (see <skaldo/engine.h>), or 0 when it has none.
 * @param isGS1 1 when the code carries GS1 data or the caller cannot tell, else 0.
 * @param out receives the document, or null.
 * @return Positive: the document's length, or 1 to 3 for a carrier message that was read in part.
 *         -1: no parser accepted the code, and the document says so.
 *         Any other negative value is the error code of the last parser tried, and there is no document.
 */
SKALDO_EXPORT double TQP_getJSON(TQParserMask parserMask, const uint8_t* data, int32_t length, int32_t resultType,
                                 int32_t isGS1, char** out) SKALDO_NOEXCEPT;

/** Like TQP_getJSON, but gives plain text, which may be empty. A negative result never comes with a text. */
SKALDO_EXPORT double TQP_getFormattedText(TQParserMask parserMask, const uint8_t* data, int32_t length,
                                          int32_t resultType, int32_t isGS1, char** out) SKALDO_NOEXCEPT;

/** The versions of single parsers, as "major.minor.patch". Null when memory runs out. */
SKALDO_EXPORT char* TQP_getGS1VersionString(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT char* TQP_getHIBCVersionString(void) SKALDO_NOEXCEPT;
SKALDO_EXPORT char* TQP_getAAMVAVersionString(void) SKALDO_NOEXCEPT;

/** The same as TQP_getAAMVAVersionString. */
SKALDO_EXPORT char* TQP_getAAMVAVersion(void) SKALDO_NOEXCEPT;

/** Unlike the other versions this one is static: do not free it. */
SKALDO_EXPORT const char* TQP_getSCMVersionString(void) SKALDO_NOEXCEPT;

#ifdef __cplusplus
}
#endif
