/*
 * Lets tests look into a parser's JSON without depending on its white space, and write separators
 * as printable characters. The three readers parse the output anew on each call and copy what they
 * return, so nothing refers to the cJSON tree after it is freed.
 */
#include "parsers/support.h"

#include <cJSON.h>

#include <algorithm>
#include <memory>

namespace skaldo::test {
namespace {

// The caller owns the tree. A missing text is parsed as an empty one, which is not valid JSON, so
// both cases give null.
std::unique_ptr<cJSON, decltype(&cJSON_Delete)> parse(const ParserOutput& output)
{
    constexpr bool kRejectTrailingText = true;
    return {cJSON_ParseWithOpts(output.text.value_or("").c_str(), nullptr, kRejectTrailingText), cJSON_Delete};
}

std::string print(const cJSON* node)
{
    // cJSON allocates the printed text, and cJSON_free has to release it.
    const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(node), cJSON_free);
    return text.get();
}

} // namespace

std::string compactJson(const ParserOutput& output)
{
    const auto document = parse(output);
    return document ? print(document.get()) : "invalid";
}

std::vector<std::string> keysOf(const ParserOutput& output)
{
    const auto document = parse(output);
    std::vector<std::string> keys;
    for (const cJSON* member = document ? document->child : nullptr; member; member = member->next)
        keys.emplace_back(member->string);
    return keys;
}

std::vector<std::string> rowsOf(const ParserOutput& output, const char* arrayKey, const std::vector<const char*>& keys)
{
    const auto document = parse(output);
    // cJSON returns null when asked for a member of null, so an invalid document simply yields no
    // rows.
    const cJSON* array = cJSON_GetObjectItemCaseSensitive(document.get(), arrayKey);
    std::vector<std::string> rows;
    for (const cJSON* object = array ? array->child : nullptr; object; object = object->next) {
        std::string row;
        for (const char* key : keys) {
            // Strings are added bare and other values as JSON, so the number 2 and the string "2"
            // look alike in a row.
            if (const cJSON* value = cJSON_GetObjectItemCaseSensitive(object, key))
                row += (row.empty() ? "" : "|") + (cJSON_IsString(value) ? value->valuestring : print(value));
        }
        rows.push_back(row);
    }
    return rows;
}

std::string withSeparators(std::string_view text)
{
    std::string message(text);
    std::ranges::replace(message, '|', '\x1d');
    std::ranges::replace(message, '^', '\x1e');
    std::ranges::replace(message, '~', '\x04');
    return message;
}

} // namespace skaldo::test
