#pragma once

#include "engine/rs/galois_field.h"

#include <functional>
#include <optional>
#include <span>

namespace skaldo {

struct ReedSolomonCode {
    const GaloisField& field;
    int checkCount;
    /** The generator polynomial's roots are checkCount successive powers of the field's generator, from this one. */
    int firstRoot = 1;
};

/** What it takes to correct a block. */
struct Damage {
    int errors = 0;
    int erasures = 0;

    constexpr int positions() const { return errors + erasures; }
    /** An error has to be found as well as mended, so it uses up two check words. */
    constexpr int checkWordsUsed() const { return 2 * errors + erasures; }
};

/** Whether to trust a correction. The check words that it leaves unused are all that guards against a wrong read. */
using AcceptanceRule = std::function<bool(const Damage& damage, int checkCount)>;

/**
 * Corrects a block in place: the data, then the check words, highest power first. The erasures are the distinct
 * indices of words known to be unreliable; those words may hold any element of the field.
 *
 * A block that is already consistent is accepted as it stands, with no damage. Otherwise the rule, if there is one,
 * decides. The answer is nothing, and the block unchanged, when the rule refuses, when the damage is beyond the code,
 * or when the block does not fit the field.
 */
std::optional<Damage> correctErrors(const ReedSolomonCode& code, std::span<int> block,
                                    const AcceptanceRule& accept = {}, std::span<const int> erasures = {});

/** The rule of Aztec data and MaxiCode: two check words to spare, or four when a small correction is mostly erasures.
 */
constexpr bool leavesBinaryMargin(const Damage& damage, int checkCount)
{
    constexpr int kSmallCorrection = 10;
    const bool mostlyErasures = damage.positions() < kSmallCorrection && damage.erasures > checkCount / 2;
    return damage.checkWordsUsed() <= checkCount - (mostlyErasures ? 4 : 2);
}

/** The rule of PDF417 and DotCode: two check words to spare, or one once there are four errors. */
constexpr bool leavesPrimeMargin(const Damage& damage, int checkCount)
{
    constexpr int kMinCheckCount = 4;
    constexpr int kManyErrors = 4;
    return checkCount >= kMinCheckCount &&
           damage.checkWordsUsed() <= checkCount - (damage.errors < kManyErrors ? 2 : 1);
}

} // namespace skaldo
