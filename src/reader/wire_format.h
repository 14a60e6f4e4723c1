/**
 * The reader command language SKCC, as both ends of a connection need it.
 *
 *     request      ||0:<command id>;1[;<extra header>]><command> CR LF [data]
 *     reply        ||0:<command id>[<status>]<payload> CR LF [tail]
 *     unsolicited  ||::<result id>[<status>]<payload> CR LF [tail]
 *
 * Where a binary tail follows, the payload is its length in decimal. Payloads are escaped; commands and tails are not.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

constexpr std::string_view kFrameStart = "||";
constexpr std::string_view kLineEnd = "\r\n";

/** Stands for an id or a status that a frame does not have. */
constexpr std::int32_t kAbsent = -1;

/** The statuses of unsolicited frames. Those of replies are in <skaldo/reader_types.h>. */
constexpr std::int32_t kStatusReadString = 1;
constexpr std::int32_t kStatusXmlResult = 3;
constexpr std::int32_t kStatusXmlStatistics = 4;
constexpr std::int32_t kStatusImage = 5;
constexpr std::int32_t kStatusImageGraphics = 6;
constexpr std::int32_t kStatusTrainingResult = 7;
constexpr std::int32_t kStatusIgnoredData = 10;
constexpr std::int32_t kStatusEvent = 12;

/** Whether every frame of this status has a tail. Read strings and successful replies have one on request. */
bool statusAlwaysHasTail(std::int32_t status);

/** What went wrong with a command that ended with this status; empty for success. */
std::string_view errorTextOfStatus(std::int32_t status);

std::string requestLine(std::int32_t commandId, std::string_view extraHeader, std::string_view command);

/** The first bytes for a hardware reader. None when the credentials are not ASCII or would add lines of their own. */
std::optional<std::string> loginPreamble(std::string_view username, std::string_view password);

/** The bytes to put into a frame so that the host reads exactly `payload`, whatever it holds. */
std::string escapePayload(std::string_view payload);

/** The byte that a backslash followed by `letter` stands for, if that is an escape. */
std::optional<char> unescapedByte(char letter);

} // namespace skaldo
