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

/** The bits of a parser mask, in the order in which the parsers are tried. Higher bits are ignored. */
enum {
    TQP_PARSER_MASK_GS1 = 0x01,
    TQP_PARSER_MASK_IUID = 0x02,
    TQP_PARSER_MASK_ISBT = 0x04,
    TQP_PARSER_MASK_AAMVA = 0x08,
    TQP_PARSER_MASK_HIBC = 0x10,
    TQP_PARSER_MASK_SCM = 0x20, /**< The structured carrier message of MaxiCode parcel labels. */
    TQP_PARSER_MASK_AUTO = 0xFF
};

/** The mask of all the parsers that exist. */
SKALDO_EXPORT uint32_t TQP_getSupportedParsers(void) SKALDO_NOEXCEPT;

/**
 * Offers a code to those parsers of the mask that suit its symbology, and gives the document of the first to accept it.
 *
 * @param resultType the engine's result type number of the code's symbology.
 * @param isGS1 1 when the code carries GS1 data or the caller cannot tell, else 0.
 * @param out receives the document, or null.
 * @return Positive: the document's length, or 1 to 3 for a carrier message that was read in part.
 *         -1: no parser accepted the code, and the document says so.
 *         Any other negative value is the error code of the last parser tried, and there is no document.
 */
SKALDO_EXPORT double TQP_getJSON(uint32_t parserMask, const uint8_t* data, int32_t length, int32_t resultType,
                                 int32_t isGS1, char** out) SKALDO_NOEXCEPT;

/** Like TQP_getJSON, but gives plain text, which may be empty. A negative result never comes with a text. */
SKALDO_EXPORT double TQP_getFormattedText(uint32_t parserMask, const uint8_t* data, int32_t length, int32_t resultType,
                                          int32_t isGS1, char** out) SKALDO_NOEXCEPT;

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
