/**
 * Small settings that outlive the process, kept in one file for each suite (see folders.h).
 *
 * A UserDefaults only names its suite: copy it freely, use it on any thread. What one thread or process has stored, the
 * others read at once. A change is written whole or not at all; one that cannot be written is logged, returns false and
 * leaves the old values. A damaged file is logged and reads as empty.
 */
#pragma once

#include <skaldo/export.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skaldo {

class SKALDO_EXPORT UserDefaults {
public:
    using Data = std::vector<std::uint8_t>;
    using Value = std::variant<bool, std::int64_t, double, std::string, Data>;

    /** The program's own settings. */
    static UserDefaults standard();
    /** The settings shared by all programs that use this name. */
    static UserDefaults suite(std::string name);

    std::optional<Value> value(std::string_view key) const;
    bool contains(std::string_view key) const { return value(key).has_value(); }
    /** In sorted order. */
    std::vector<std::string> keys() const;

    /** These four convert between booleans, numbers and text. They give none for a missing key and for Data. */
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> real(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;

    std::optional<Data> data(std::string_view key) const;

    bool set(std::string_view key, Value value);
    bool remove(std::string_view key);

private:
    explicit UserDefaults(std::optional<std::string> suiteName);

    std::optional<std::string> suiteName_;
};

} // namespace skaldo
