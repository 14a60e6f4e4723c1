#include "reader/transport/login_answer.h"

#include "reader/wire_format.h"

namespace skaldo {
namespace {

/** The verdict and one more, which as a rule is the reply frame. */
constexpr std::size_t kLinesOfGoodLogin = 2;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

AuthState LoginAnswer::validateAuthentication(std::string_view bytes)
{
    // The last byte so far may be the first half of a line end.
    const std::size_t unsearched = buffer_.empty() ? 0 : buffer_.size() - 1;
    buffer_ += bytes;

    for (auto end = buffer_.find(kLineEnd, unsearched); end != std::string::npos;
         end = buffer_.find(kLineEnd, lineStart_)) {
        readLine(std::string_view(buffer_).substr(lineStart_, end + kLineEnd.size() - lineStart_));
        if (replyEnd_)
            return succeeded_ ? AuthState::Succeeded : AuthState::NoLogin;
    }

    if (failed_ && !succeeded_)
        return AuthState::Failed;
    if (!buffer_.ends_with(kLineEnd))
        return AuthState::Pending;
    if (succeeded_)
        return lineCount_ >= kLinesOfGoodLogin ? AuthState::Succeeded : AuthState::Pending;
    return prompted_ ? AuthState::Pending : AuthState::NoLogin;
}

std::string_view LoginAnswer::surplus() const
{
    return std::string_view(buffer_).substr(replyEnd_.value_or(buffer_.size()));
}

void LoginAnswer::readLine(std::string_view line)
{
    lineStart_ += line.size();
    ++lineCount_;
    succeeded_ = succeeded_ || contains(line, "Login succeeded");
    failed_ = failed_ || contains(line, "Login failed");
    prompted_ = prompted_ || contains(line, "Username:");

    const bool isReply = line.starts_with(kFrameStart) && contains(line, "[");
    if (isReply && (succeeded_ || !(prompted_ || failed_)))
        replyEnd_ = lineStart_;
}

} // namespace skaldo
