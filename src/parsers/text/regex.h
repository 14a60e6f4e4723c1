#pragma once

#include <regex.h>

#include <memory>
#include <optional>
#include <string_view>

namespace skaldo::inline parsing {

/** A compiled POSIX extended regular expression. It ignores the host's locale, and threads may share it. */
class Regex {
public:
    /** What "^" and "$" stand for: the ends of the whole text, or those of any line in it. */
    enum class Anchors { Text, Line };

    /** A pattern that does not compile is reported on standard output and matches nothing. */
    explicit Regex(const char* pattern, Anchors anchors = Anchors::Text);

    bool isValid() const { return compiled_ != nullptr; }

    /** Whether the pattern matches somewhere in the text before its first NUL. */
    bool matches(std::string_view text) const;

private:
    struct Deleter {
        void operator()(regex_t* compiled) const;
    };
    std::unique_ptr<regex_t, Deleter> compiled_;
};

enum class RegexResult { NoMatch = -1, Match = 0, BadPattern = 1 };

/** Compiles a pattern whose anchors stand for the ends of lines. */
std::optional<Regex> compile_regex(const char* pattern);

RegexResult match_regex(const Regex& regex, std::string_view text);

/** compile_regex and match_regex in one, for a pattern that is used once. */
RegexResult regex_match(std::string_view text, const char* pattern);

} // namespace skaldo::inline parsing
