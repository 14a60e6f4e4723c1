#pragma once

#include <skaldo/text_encoding.h>

#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

/** Strict: overlong forms, surrogates and code points above U+10FFFF are not valid. */
bool isValidUtf8(std::string_view bytes);

/** The bytes as UTF-8 text; none if they are not valid in the encoding. */
std::optional<std::string> textFromBytes(std::string_view bytes, TextEncoding encoding);

/** UTF-8 text as bytes of the encoding; none if the text is not valid or the encoding lacks one of its characters. */
std::optional<std::string> bytesFromText(std::string_view text, TextEncoding encoding);

} // namespace skaldo
