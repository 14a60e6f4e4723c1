#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo::test {

/**
 * The far end of a connection: a reader that answers as a test tells it to, and by default with success. It shares no
 * code with the library's parser. LoopbackPort and FakeAccessory connect it. Any thread may use it.
 */
class ScriptedReader {
public:
    struct Command {
        int id = 0;
        std::string text;
    };

    /** Gives the bytes to send in return; none for silence. */
    using Responder = std::function<std::string(const Command&)>;

    /** One connection, as the reader sees it. */
    class Link {
    public:
        virtual ~Link() = default;
        virtual void send(std::string_view bytes) = 0;
        virtual void hangUp() = 0;
    };

    void requireLogin(std::string username, std::string password);
    /** Sent in place of the usual answer to the login, whatever the credentials. */
    void answerLoginWith(std::string bytes);

    void answer(std::string command, Responder responder);
    void answer(std::string command, int status, std::string payload = {});
    void ignore(std::string command);

    void send(std::string_view bytes);
    void hangUp();

    bool isConnected() const;
    /** These cover the latest connection. The commands are those after the login. */
    std::string receivedBytes() const;
    std::vector<Command> commands() const;
    std::vector<std::string> commandTexts() const;
    /** The id of the latest command with this text; -1 if there is none. */
    int idOf(std::string_view text) const;

    // For the transports. What comes from a link that has been superseded is ignored.
    void didAccept(std::shared_ptr<Link> link);
    void didReceive(const Link& link, std::string_view bytes);
    void didClose(const Link& link);

private:
    std::string respondTo(const std::string& line);
    std::string loginAnswer() const;

    mutable std::recursive_mutex mutex_;
    std::optional<std::vector<std::string>> credentials_;
    std::optional<std::string> loginAnswer_;
    std::map<std::string, Responder> responders_;

    std::shared_ptr<Link> link_;
    std::string received_;
    std::size_t lineStart_ = 0;
    std::vector<std::string> loginLines_;
    std::vector<Command> commands_;
};

} // namespace skaldo::test
