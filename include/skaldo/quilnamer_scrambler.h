/**
 * The scrambler through which user names and passwords travel in QuilNamer packets. It hides them from a glance and no
 * more: anyone who captures a packet can recover them.
 *
 * Any thread may call these functions. Neither direction fails, and empty input gives empty output.
 */
#pragma once

#include <skaldo/export.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skaldo {

/** Credentials work only with readers that use the same values. */
struct QNMScramblerSettings {
    /** 64 distinct printable ASCII characters. All other bytes pass through unchanged. */
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    /** A step of the generator is value * multiplier + addend, modulo 2^32. */
    std::uint32_t multiplier = 1664525;
    std::uint32_t addend = 1013904223;
    /** The step answers (value >> shift) & mask. The shift is below 32. */
    unsigned shift = 16;
    std::uint8_t mask = 0xFF;
};

class SKALDO_EXPORT AvEncrypt {
public:
    AvEncrypt() = delete;

    static QNMScramblerSettings settings();
    /** For the whole process. Settings that are not valid change nothing and give false. */
    static bool setSettings(QNMScramblerSettings settings);

    /** The result is one byte longer: it begins with a random seed. UTF-8 stays UTF-8. */
    static std::string encryptWithString(std::string_view text);
    static std::vector<std::uint8_t> encryptWithStringAsData(std::string_view text);
    static std::vector<std::uint8_t> encryptWithData(std::span<const std::uint8_t> data);

    static std::string decryptWithString(std::string_view scrambled);
    static std::string decryptWithDataAsString(std::span<const std::uint8_t> scrambled);
    static std::vector<std::uint8_t> decryptWithData(std::span<const std::uint8_t> scrambled);
};

} // namespace skaldo
