/**
 * The failure that completions and delegates are handed. A plain value: copy it freely, use it on any thread. Where
 * there may be no failure, the library passes a std::optional<Error>.
 */
#pragma once

#include <skaldo/export.h>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace skaldo {

/** The details of an error or a notification. Text is held as std::string. */
using UserInfo = std::map<std::string, std::any, std::less<>>;

/** The entry under `key`, or null if there is none of type T. */
template <typename T>
const T* findInfo(const UserInfo& info, std::string_view key)
{
    const auto entry = info.find(key);
    return entry == info.end() ? nullptr : std::any_cast<T>(&entry->second);
}

/** Failures of the platform layer that no other domain covers. */
inline constexpr char kGeneralErrorDomain[] = "general";
/** Failures of the operating system; the code is an errno value. */
inline constexpr char kPosixErrorDomain[] = "posix";

inline constexpr char kErrorMessageKey[] = "message";

struct SKALDO_EXPORT Error {
    std::string domain;
    int code = 0;
    UserInfo userInfo;

    static Error withMessage(std::string domain, int code, std::string message);

    /** The text under kErrorMessageKey; empty if there is none. */
    std::string message() const;
    /** Domain, code and message on one line, for logs. */
    std::string description() const;
};

} // namespace skaldo
