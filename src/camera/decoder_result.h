#pragma once

#include <skaldo/engine_results.h>

#include <optional>
#include <utility>

namespace skaldo {

/**
 * Its object is a non-empty std::vector<TQResult>, posted on the worker that decoded the frame; or the bool true,
 * posted on the main thread while a scanner starts, when the camera cannot be opened.
 */
inline constexpr const char* kDecoderResultNotification = "DecoderResultNotification";

/** The outcome of decoding one picture. */
struct DecoderResult {
    static DecoderResult createSuccess(TQResult result) { return {std::move(result)}; }
    static DecoderResult createFailure() { return {}; }

    std::optional<TQResult> result;

    bool succeeded() const { return result.has_value(); }
};

} // namespace skaldo
