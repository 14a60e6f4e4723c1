#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace skaldo::dm {

/** Where an FNC1 that says what kind of data follows stood. */
enum class Fnc1 { None, First, Second };

struct Message {
    std::string bytes;
    Fnc1 fnc1 = Fnc1::None;
    bool hasEci = false;

    bool isGs1() const { return fnc1 == Fnc1::First; }
    /** The AIM symbology identifier, such as "]d2". */
    std::string identifier() const;
};

/** Whether an ECI appears in the bytes, as a backslash and six digits. */
enum class EciEscapes { Omit, Write };

/** Takes any values. Nothing when they break the encodation rules or hold no data. */
std::optional<Message> decodeDMCodewords(std::span<const std::uint8_t> codewords, EciEscapes escapes);

} // namespace skaldo::dm
