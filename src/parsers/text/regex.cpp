/*
 * Wraps the POSIX regex functions. Compiling and matching each switch the calling thread to the
 * "C" locale for their duration, so both see the same character classes. The free functions build
 * on the class and use line anchors.
 */
#include "parsers/text/regex.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

namespace skaldo::inline parsing {
namespace {

constexpr std::size_t kMaxErrorText = 4096;

/** Puts the calling thread in the "C" locale, where [A-Z] is 26 characters and any byte is a character. */
class ClassicLocaleScope {
public:
    ClassicLocaleScope()
    {
        // Created once, on first use, and kept for the life of the process, so no scope has to
        // free it.
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
        previous_ = uselocale(classic);
    }
    ~ClassicLocaleScope() { uselocale(previous_); }

    // A copy would restore the previous locale a second time, possibly too late.
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t previous_;
};

} // namespace

Regex::Regex(const char* pattern, Anchors anchors)
{
    const ClassicLocaleScope locale;
    auto compiled = std::make_unique<regex_t>();
    // REG_NEWLINE also keeps "." and negated brackets from matching a newline.
    const int flags = REG_EXTENDED | REG_NOSUB | (anchors == Anchors::Line ? REG_NEWLINE : 0);
    if (const int error = regcomp(compiled.get(), pattern, flags)) {
        std::array<char, kMaxErrorText> message{};
        regerror(error, compiled.get(), message.data(), message.size());
        std::printf("Regex error compiling '%s': %s\n", pattern, message.data());
        return;
    }
    // Only a successfully compiled pattern moves to the member, whose deleter calls regfree. After
    // a failure the plain unique_ptr just frees the struct.
    compiled_.reset(compiled.release());
}

bool Regex::matches(std::string_view text) const
{
    const ClassicLocaleScope locale;
    // The copy supplies the closing NUL that regexec needs and a view may lack.
    return isValid() && regexec(compiled_.get(), std::string(text).c_str(), 0, nullptr, 0) == 0;
}

void Regex::Deleter::operator()(regex_t* compiled) const
{
    // regfree releases only what the struct points to; the struct itself is freed next.
    regfree(compiled);
    std::default_delete<regex_t>()(compiled);
}

std::optional<Regex> compile_regex(const char* pattern)
{
    Regex regex(pattern, Regex::Anchors::Line);
    if (!regex.isValid())
        return std::nullopt;
    return regex;
}

RegexResult match_regex(const Regex& regex, std::string_view text)
{
    return regex.matches(text) ? RegexResult::Match : RegexResult::NoMatch;
}

RegexResult regex_match(std::string_view text, const char* pattern)
{
    const auto regex = compile_regex(pattern);
    return regex ? match_regex(*regex, text) : RegexResult::BadPattern;
}

} // namespace skaldo::inline parsing
