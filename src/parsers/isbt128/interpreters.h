/**
 * One function for each data structure, named for its number, that puts its content in words. The content has passed
 * the checks of IsbtParse. Every blank and line feed in their formats is output that applications see.
 */
#pragma once

#include "parsers/isbt128/reference_lists.h"
#include "parsers/text/lookup.h"
#include "parsers/text/strings.h"

#include <fmt/format.h>

#include <span>
#include <string_view>
#include <utility>

namespace skaldo::isbt128 {

/** The content of a data structure, from which its fields are taken one after the other. */
class Content {
public:
    explicit Content(std::string_view text) : whole_(text), rest_(text) {}

    std::string_view whole() const { return whole_; }
    std::string_view rest() const { return rest_; }

    std::string_view take(std::size_t length)
    {
        const std::string_view field = rest_.substr(0, length);
        rest_.remove_prefix(field.size());
        return field;
    }

    int takeNumber(std::size_t digits) { return numberAt(take(digits), 0, digits).value_or(0); }

private:
    std::string_view whole_;
    std::string_view rest_;
};

struct CodedText {
    std::string_view code;
    std::string_view text;
};

/** Collects the lines of a message, as valid UTF-8. */
class Lines {
public:
    explicit Lines(const ReferenceLists& lists) : lists_(lists) {}

    const ReferenceLists& lists() const { return lists_; }

    template <typename... Args>
    void add(fmt::format_string<Args...> format, Args&&... args)
    {
        lines_.push_back(toUtf8(fmt::format(format, std::forward<Args>(args)...)));
    }

    void addHeading(std::string_view label, const Content& content) { add("({}) {}", label, content.whole()); }

    /** Adds the code's text and a blank; nothing when the table lacks the code. */
    void addTextOf(std::string_view code, std::span<const CodedText> table)
    {
        if (const CodedText* row = findRow(table, &CodedText::code, code))
            add("{} ", row->text);
    }

    TQStringArray release() { return std::move(lines_); }

private:
    const ReferenceLists& lists_;
    TQStringArray lines_;
};

// identification.cpp
void InterIsbt001(Content content, Lines& lines);
void InterIsbt017(Content content, Lines& lines);
void InterIsbt018(Content content, Lines& lines);
void InterIsbt019(Content content, Lines& lines);
void InterIsbt020(Content content, Lines& lines);
void InterIsbt021(Content content, Lines& lines);
void InterIsbt022(Content content, Lines& lines);
void InterIsbt028(Content content, Lines& lines);
void InterIsbt032(Content content, Lines& lines);
void InterIsbt033(Content content, Lines& lines);
void InterIsbt034(Content content, Lines& lines);
void InterIsbt035(Content content, Lines& lines);
void InterIsbt036(Content content, Lines& lines);
void InterIsbt037(Content content, Lines& lines);

// blood_groups.cpp
void InterIsbt002(Content content, Lines& lines);

// product.cpp
void InterIsbt003(Content content, Lines& lines);
void InterIsbt029(Content content, Lines& lines);

// dates.cpp
void InterIsbt004(Content content, Lines& lines);
void InterIsbt005(Content content, Lines& lines);
void InterIsbt006(Content content, Lines& lines);
void InterIsbt007(Content content, Lines& lines);
void InterIsbt008(Content content, Lines& lines);
void InterIsbt009(Content content, Lines& lines);
void InterIsbt024(Content content, Lines& lines);
void InterIsbt025(Content content, Lines& lines);
void InterIsbt026(Content content, Lines& lines);
void InterIsbt031(Content content, Lines& lines);

// special_testing.cpp
void InterIsbt010(Content content, Lines& lines);
void InterIsbt014(Content content, Lines& lines);
void InterIsbt027(Content content, Lines& lines);

// red_cell_antigens.cpp
void InterIsbt012(Content content, Lines& lines);
void InterIsbt013(Content content, Lines& lines);
void InterIsbt030(Content content, Lines& lines);

} // namespace skaldo::isbt128
