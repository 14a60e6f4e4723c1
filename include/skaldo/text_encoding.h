/**
 * How text is written as bytes on a wire. Inside the library and across its interface, text is always UTF-8.
 *
 * Threads: any. Ownership: values. Errors: text that an encoding cannot carry is refused, never altered.
 */
#pragma once

namespace skaldo {

enum class TextEncoding { Ascii, Utf8, Latin1 };

} // namespace skaldo
