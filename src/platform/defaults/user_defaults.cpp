/*
 * Keeps typed settings under string keys, one file for the defaults and one per suite, and
 * converts a stored value to the type that the caller asks for. An object holds just the suite
 * name: a read goes through readDefaults and a change through updateDefaults, so two objects with
 * the same name meet in the file. The typed getters build on value() and give nullopt for an
 * absent key or for a value that has no reading of that type.
 */
#include <skaldo/user_defaults.h>

#include "platform/defaults/defaults_file.h"
#include "platform/defaults/defaults_format.h"

#include <skaldo/folders.h>

#include <fmt/core.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace skaldo {
namespace {

std::filesystem::path fileOf(const std::optional<std::string>& suiteName)
{
    if (!suiteName)
        return folderPath(Folder::Preferences) / "skaldo.defaults";
    // Unless the host has chosen another path, this folder is the same for all programs of a user,
    // while Preferences has the program's name in it. That is what lets programs share a suite.
    return folderPath(Folder::SharedPreferences) / (percentEncoded(*suiteName) + ".suite");
}

/** The number that the text begins with, or 0. */
template <typename Number>
Number leadingNumber(const std::string& text)
{
    Number number = 0;
    // Leaves the 0 in place if the text does not begin with a number or if the number is out of
    // range. "12abc" gives 12, and " 5" gives 0 because a leading space is not skipped. As an
    // integer, "3.7" gives 3.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::int64_t truncated(double number)
{
    // The largest double below 2^63.
    constexpr double kLimit = 0x1.fffffffffffffp62;
    // Casting NaN or a number outside the 64-bit range would be undefined, and std::clamp would
    // let NaN through, hence the separate test. -2.7 becomes -2, and 1e300 becomes 2^63 - 1024.
    return std::isnan(number) ? 0 : static_cast<std::int64_t>(std::clamp(number, -kLimit, kLimit));
}

template <typename Number>
std::optional<Number> asNumber(const std::optional<UserDefaults::Value>& value)
{
    if (!value)
        return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&*value))
        return *flag ? 1 : 0;
    if (const auto* integer = std::get_if<std::int64_t>(&*value))
        return static_cast<Number>(*integer);
    if (const auto* text = std::get_if<std::string>(&*value))
        return leadingNumber<Number>(*text);
    if (const auto* real = std::get_if<double>(&*value)) {
        if constexpr (std::is_integral_v<Number>)
            return truncated(*real);
        else
            return *real;
    }
    // Bytes end up here: they have no reading as a number.
    return std::nullopt;
}

} // namespace

UserDefaults::UserDefaults(std::optional<std::string> suiteName) : suiteName_(std::move(suiteName)) {}

UserDefaults UserDefaults::standard()
{
    return UserDefaults(std::nullopt);
}

UserDefaults UserDefaults::suite(std::string name)
{
    return UserDefaults(std::move(name));
}

std::optional<UserDefaults::Value> UserDefaults::value(std::string_view key) const
{
    const auto table = readDefaults(fileOf(suiteName_));
    const auto entry = table.find(key);
    if (entry == table.end())
        return std::nullopt;
    return entry->second;
}

std::vector<std::string> UserDefaults::keys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : readDefaults(fileOf(suiteName_)))
        keys.push_back(entry.first);
    return keys;
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const
{
    const auto stored = value(key);
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    // Other text is judged by its leading number below: "1" is true, while "no" and "false" read
    // as 0 and so are false.
    if (text && (strcasecmp(text->c_str(), "true") == 0 || strcasecmp(text->c_str(), "yes") == 0))
        return true;
    // Read as a double, because 0.5 would be cut to 0 as an integer and turn false.
    const auto number = asNumber<double>(stored);
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const
{
    return asNumber<std::int64_t>(value(key));
}

std::optional<double> UserDefaults::real(std::string_view key) const
{
    return asNumber<double>(value(key));
}

std::optional<std::string> UserDefaults::string(std::string_view key) const
{
    const auto stored = value(key);
    if (!stored || std::holds_alternative<Data>(*stored))
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*stored))
        return *text;
    if (const auto* real = std::get_if<double>(&*stored))
        return fmt::format("{}", *real);
    // A flag or an integer is left, so asNumber has a result to dereference. A flag comes out as
    // "1" or "0".
    return fmt::format("{}", *asNumber<std::int64_t>(stored));
}

std::optional<UserDefaults::Data> UserDefaults::data(std::string_view key) const
{
    auto stored = value(key);
    if (!stored || !std::holds_alternative<Data>(*stored))
        return std::nullopt;
    // `stored` is a local copy and not const, so the bytes can be moved out instead of being
    // copied again.
    return std::get<Data>(std::move(*stored));
}

// An entry that exists is replaced, even if its value had another type. The result is that of
// updateDefaults.
bool UserDefaults::set(std::string_view key, Value value)
{
    return updateDefaults(fileOf(suiteName_),
                          [&](DefaultsTable& table) { table.insert_or_assign(std::string(key), std::move(value)); });
}

bool UserDefaults::remove(std::string_view key)
{
    return updateDefaults(fileOf(suiteName_), [&](DefaultsTable& table) { table.erase(std::string(key)); });
}

} // namespace skaldo
