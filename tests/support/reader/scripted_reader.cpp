/*
 * Splits incoming bytes into lines, takes the first three as the login and looks for a command in
 * each later one, then sends the scripted or default answer. A transport calls didAccept,
 * didReceive as bytes come, and didClose at the end, while a test sets answers and inspects what
 * arrived. One mutex guards all the state. Credentials and answers outlast a connection; received
 * bytes, login lines and commands start afresh with each.
 */
#include "support/reader/scripted_reader.h"

#include "support/reader/frames.h"

#include <utility>

namespace skaldo::test {
namespace {

/** The user name, the password and a first command. */
constexpr std::size_t kLoginLineCount = 3;

} // namespace

void ScriptedReader::requireLogin(std::string username, std::string password)
{
    const std::lock_guard lock(mutex_);
    credentials_ = std::vector{std::move(username), std::move(password)};
}

void ScriptedReader::answerLoginWith(std::string bytes)
{
    const std::lock_guard lock(mutex_);
    loginAnswer_ = std::move(bytes);
}

void ScriptedReader::answer(std::string command, Responder responder)
{
    const std::lock_guard lock(mutex_);
    responders_[std::move(command)] = std::move(responder);
}

void ScriptedReader::answer(std::string command, int status, std::string payload)
{
    // Replaces an earlier answer to the same command. The id is filled in per call, so one
    // registration serves repeated commands.
    answer(std::move(command), [status, payload = std::move(payload)](const Command& each) {
        return replyFrame(each.id, status, payload);
    });
}

void ScriptedReader::ignore(std::string command)
{
    // An empty answer is dropped by send. Without this entry the command would get the default
    // success reply.
    answer(std::move(command), [](const Command&) { return std::string(); });
}

void ScriptedReader::send(std::string_view bytes)
{
    const std::lock_guard lock(mutex_);
    if (link_ && !bytes.empty())
        link_->send(bytes);
}

void ScriptedReader::hangUp()
{
    const std::lock_guard lock(mutex_);
    // The link is given up at once, so isConnected turns false and whatever the link still
    // delivers is ignored.
    if (const auto link = std::exchange(link_, nullptr))
        link->hangUp();
}

bool ScriptedReader::isConnected() const
{
    const std::lock_guard lock(mutex_);
    return link_ != nullptr;
}

std::string ScriptedReader::receivedBytes() const
{
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<ScriptedReader::Command> ScriptedReader::commands() const
{
    const std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<std::string> ScriptedReader::commandTexts() const
{
    std::vector<std::string> texts;
    // Walks a copy, so the lock isn't held during the loop.
    for (const auto& command : commands())
        texts.push_back(command.text);
    return texts;
}

int ScriptedReader::idOf(std::string_view text) const
{
    int id = -1;
    for (const auto& command : commands()) {
        // No early exit, so the last match wins: ids 4 and 9 with the same text give 9.
        if (command.text == text)
            id = command.id;
    }
    return id;
}

void ScriptedReader::didAccept(std::shared_ptr<Link> link)
{
    const std::lock_guard lock(mutex_);
    link_ = std::move(link);
    received_.clear();
    lineStart_ = 0;
    loginLines_.clear();
    commands_.clear();
}

void ScriptedReader::didReceive(const Link& link, std::string_view bytes)
{
    const std::lock_guard lock(mutex_);
    // Also true after hangUp, when link_ is null.
    if (&link != link_.get())
        return;
    received_ += bytes;
    // An unfinished line waits for more bytes: "AB\r\nC" yields "AB", moves lineStart_ to 4 and
    // leaves "C". A line end split between two calls is found too.
    for (auto end = received_.find("\r\n", lineStart_); end != std::string::npos;
         end = received_.find("\r\n", lineStart_)) {
        const std::string line = received_.substr(lineStart_, end - lineStart_);
        lineStart_ = end + 2;
        // Locks the mutex a second time on this thread, which is why it must be recursive.
        send(respondTo(line));
    }
}

void ScriptedReader::didClose(const Link& link)
{
    const std::lock_guard lock(mutex_);
    if (&link == link_.get())
        link_.reset();
}

std::string ScriptedReader::respondTo(const std::string& line)
{
    if (loginLines_.size() < kLoginLineCount) {
        loginLines_.push_back(line);
        // The first two lines get no answer. The third is answered as part of the login and isn't
        // added to commands_.
        return loginLines_.size() == kLoginLineCount ? loginAnswer() : "";
    }

    // Uploaded data may stand in front of the next command.
    constexpr std::string_view kStart = "||0:";
    const auto start = line.find(kStart);
    if (start == std::string::npos)
        return {};
    // For "abc||0:12>GET X", start is 3, the id is 12 and the text is "GET X". The search for '>'
    // begins at start, so one in the uploaded data doesn't count.
    const Command command{std::stoi(line.substr(start + kStart.size())), line.substr(line.find('>', start) + 1)};
    commands_.push_back(command);

    const auto responder = responders_.find(command.text);
    return responder == responders_.end() ? replyFrame(command.id) : responder->second(command);
}

std::string ScriptedReader::loginAnswer() const
{
    if (loginAnswer_)
        return *loginAnswer_;
    if (!credentials_)
        return "||[0]\r\n";
    // Both indexes exist, since respondTo calls this only once three lines are in.
    if (*credentials_ == std::vector{loginLines_[0], loginLines_[1]})
        return "Username: Password: Login succeeded\r\n||[0]\r\n";
    return "Username: Password: Login failed\r\n";
}

} // namespace skaldo::test
