#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace skaldo::aamva {

constexpr std::size_t kElementIdLength = 3;

/** Letters, letters and digits, printable characters, digits. Blanks are allowed in all. */
enum class CharacterType { A, AN, ANS, N };

struct ElementLength {
    std::size_t max;
    bool isFixed;
};

constexpr ElementLength fixed(std::size_t length)
{
    return {length, true};
}

constexpr ElementLength upTo(std::size_t length)
{
    return {length, false};
}

/** Cards of later versions are read with the elements of this one. */
constexpr int kNewestKnownVersion = 9;

struct VersionRange {
    int first = 2;
    int last = kNewestKnownVersion;
};

struct ElementDefinition {
    std::string_view id;
    ElementLength length;
    CharacterType type;
    std::string_view name;
    std::string_view definition;
    /** Only counts for the mandatory elements of kDlSubfile. */
    VersionRange versions{};
};

struct SubfileDefinition {
    std::span<const ElementDefinition> mandatory;
    std::span<const ElementDefinition> optional;
};

extern const SubfileDefinition kDlSubfile;
extern const SubfileDefinition kDl2000Subfile;
extern const SubfileDefinition kTitleSubfile;
extern const SubfileDefinition kRegistrationSubfile;
extern const SubfileDefinition kMotorCarrierSubfile;
extern const SubfileDefinition kIrpSubfile;
extern const SubfileDefinition kInspectionSubfile;
extern const SubfileDefinition kOwnerSubfile;
extern const SubfileDefinition kVehicleSubfile;

} // namespace skaldo::aamva
