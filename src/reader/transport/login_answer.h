#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo {

enum class AuthState { Failed = -1, NoLogin = 0, Pending = 1, Succeeded = 2 };

/**
 * Reads what a reader says to the login preamble: prompts and a verdict, if it wants a login at all, and then the reply
 * frame to the preamble's command.
 */
class LoginAnswer {
public:
    /** Takes the next bytes, until the result is no longer Pending. */
    AuthState validateAuthentication(std::string_view bytes);

    /** What arrived behind the reply frame. It belongs to the session. */
    std::string_view surplus() const;

private:
    void readLine(std::string_view line);

    std::string buffer_;
    std::size_t lineStart_ = 0;
    std::size_t lineCount_ = 0;
    std::optional<std::size_t> replyEnd_;
    bool succeeded_ = false;
    bool failed_ = false;
    bool prompted_ = false;
};

} // namespace skaldo
