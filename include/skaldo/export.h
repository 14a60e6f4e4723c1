#pragma once

/** Marks what libskaldo exports. Everything else is hidden. */
#define SKALDO_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
#define SKALDO_NOEXCEPT noexcept
#else
#define SKALDO_NOEXCEPT
#endif
