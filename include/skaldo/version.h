/**
 * The version of the library that is loaded. The decoder engine has its own: see TQB_getLibVersion.
 *
 * Threads: any. Ownership: constants. Errors: none.
 */
#pragma once

#include <skaldo/export.h>

#ifdef __cplusplus
extern "C" {
#endif

/** major.minor */
SKALDO_EXPORT extern const double SkaldoVersionNumber;

/** "major.minor.patch" */
SKALDO_EXPORT extern const char SkaldoVersionString[];

#ifdef __cplusplus
}
#endif
