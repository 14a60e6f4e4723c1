/*
 * Builds errors that carry their message in userInfo under kErrorMessageKey, and turns them back
 * into text, with an empty message if there is none.
 */
#include <skaldo/error.h>

#include <fmt/core.h>

namespace skaldo {

Error Error::withMessage(std::string domain, int code, std::string message)
{
    Error error{std::move(domain), code};
    error.userInfo.emplace(kErrorMessageKey, std::move(message));
    return error;
}

std::string Error::message() const
{
    const auto* text = findInfo<std::string>(userInfo, kErrorMessageKey);
    return text ? *text : std::string();
}

std::string Error::description() const
{
    const auto text = message();
    // Domain "disk", code 5 and message "full" give "disk error 5: full", or "disk error 5"
    // without a message.
    return fmt::format("{} error {}{}{}", domain, code, text.empty() ? "" : ": ", text);
}

} // namespace skaldo
