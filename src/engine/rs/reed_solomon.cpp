/*
 * Finds and mends damaged words of a Reed-Solomon block in place. correctErrors runs the steps in
 * a fixed order: check the input, compute syndromes, build a locator polynomial from the erasures,
 * extend it to unknown errors, find its roots, then compute the corrections. Polynomials hold the
 * constant term first, but a block holds its highest power first, so the word at index i has power
 * size - 1 - i. Only the last step writes to the block, so a refusal leaves it unchanged.
 */
#include "engine/rs/reed_solomon.h"

#include <algorithm>
#include <ranges>
#include <vector>

namespace skaldo {
namespace {

/** Coefficients from the constant term up. */
using Polynomial = std::vector<int>;

int evaluate(const GaloisField& field, const Polynomial& polynomial, int x)
{
    int value = 0;
    for (const int coefficient : std::views::reverse(polynomial))
        value = field.add(field.multiply(value, x), coefficient);
    return value;
}

/** One coefficient of the product of two polynomials; b has a term of that power. */
int productTerm(const GaloisField& field, const Polynomial& a, const Polynomial& b, std::size_t power)
{
    int term = 0;
    // The bound on i keeps power - i from wrapping around, as both are unsigned.
    for (std::size_t i = 0; i < a.size() && i <= power; ++i)
        term = field.add(term, field.multiply(a[i], b[power - i]));
    return term;
}

/** target -= factor * x^shift * source */
void subtractShifted(const GaloisField& field, Polynomial& target, int factor, std::size_t shift,
                     const Polynomial& source)
{
    target.resize(std::max(target.size(), source.size() + shift));
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i + shift] = field.subtract(target[i + shift], field.multiply(factor, source[i]));
}

bool fitsField(const ReedSolomonCode& code, std::span<const int> block, std::span<const int> erasures)
{
    const auto allBelow = [](std::span<const int> values, std::ptrdiff_t limit) {
        return std::ranges::all_of(values, [&](int value) { return value >= 0 && value < limit; });
    };
    // The powers of the generator repeat after its order, so in a longer block two positions would
    // share one locator root.
    return code.checkCount > 0 && code.checkCount <= std::ssize(block) && std::ssize(block) <= code.field.order() &&
           allBelow(block, code.field.size()) && allBelow(erasures, std::ssize(block));
}

Polynomial syndromesOf(const ReedSolomonCode& code, std::span<const int> block)
{
    const GaloisField field = code.field;
    std::vector<int> roots(code.checkCount);
    for (int i = 0; i < code.checkCount; ++i)
        roots[i] = field.power(code.firstRoot + i);

    // All syndromes advance together: each one alone is a chain of dependent table look-ups.
    Polynomial syndromes(code.checkCount);
    for (const int word : block) {
        for (std::size_t i = 0; i < roots.size(); ++i)
            syndromes[i] = field.add(field.multiply(syndromes[i], roots[i]), word);
    }
    return syndromes;
}

Polynomial erasureLocator(const GaloisField& field, int blockSize, std::span<const int> erasures)
{
    Polynomial locator{1};
    // Multiplies the locator by (1 - X * x), where X is the power that belongs to the word: in a
    // block of 10, index 0 has power 9. The source is a copy because the target changes while it
    // is read.
    for (const int index : erasures)
        subtractShifted(field, locator, field.power(blockSize - 1 - index), 1, Polynomial(locator));
    return locator;
}

/** Berlekamp-Massey: extends the erasures' locator to the shortest that explains the syndromes. */
Polynomial extendToErrors(const GaloisField& field, Polynomial locator, const Polynomial& syndromes)
{
    const std::size_t erasureCount = locator.size() - 1;
    Polynomial previous = locator;
    Polynomial next;
    int previousDiscrepancy = 1;
    std::size_t shift = 1;

    // One error with syndromes d, d * r and so on shows the course: step 0 turns {1} into {1, -d},
    // step 1 corrects that to {1, -r}, and the later discrepancies are zero. The shift grows on
    // skipped steps too.
    for (std::size_t step = erasureCount; step < syndromes.size(); ++step, ++shift) {
        const int discrepancy = productTerm(field, locator, syndromes, step);
        if (discrepancy == 0)
            continue;

        next = locator;
        subtractShifted(field, next, field.divide(discrepancy, previousDiscrepancy), shift, previous);
        // Only growth replaces the saved locator, and the shift of 0 becomes 1 in the loop header.
        // The saved discrepancy is never zero, as the division above needs.
        if (next.size() > locator.size()) {
            previous = locator;
            previousDiscrepancy = discrepancy;
            shift = 0;
        }
        locator.swap(next);
    }
    return locator;
}

/** The positions, counted from the end of the block, to which the locator points. */
std::vector<int> findPositions(const GaloisField& field, const Polynomial& locator, int blockSize)
{
    std::vector<int> positions;
    for (int position = 0; position < blockSize; ++position) {
        if (evaluate(field, locator, field.power(-position)) == 0)
            positions.push_back(position);
    }
    return positions;
}

/** Forney's formula. The locator's roots are distinct, so its derivative vanishes at none. */
void repair(const ReedSolomonCode& code, std::span<int> block, const Polynomial& syndromes, const Polynomial& locator,
            std::span<const int> positions)
{
    const GaloisField& field = code.field;
    Polynomial evaluator(locator.size() - 1);
    Polynomial derivative(locator.size() - 1);
    // productTerm needs a syndrome for each of these powers. There are enough, since correctErrors
    // has held the locator's degree to checkCount.
    for (std::size_t power = 0; power < evaluator.size(); ++power) {
        evaluator[power] = productTerm(field, locator, syndromes, power);
        derivative[power] = field.times(static_cast<int>(power) + 1, locator[power + 1]);
    }

    for (const int position : positions) {
        const int root = field.power(-position);
        const int quotient = field.divide(evaluate(field, evaluator, root), evaluate(field, derivative, root));
        int& word = block[block.size() - 1 - position];
        // The quotient carries the opposite sign of the error, hence the addition. With firstRoot
        // 1 the last factor is power(0), which is 1. An erased word that was right gets a quotient
        // of 0 and keeps its value.
        word = field.add(word, field.multiply(quotient, field.power(position * (1 - code.firstRoot))));
    }
}

} // namespace

std::optional<Damage> correctErrors(const ReedSolomonCode& code, std::span<int> block, const AcceptanceRule& accept,
                                    std::span<const int> erasures)
{
    if (!fitsField(code, block, erasures))
        return std::nullopt;

    const Polynomial syndromes = syndromesOf(code, block);
    if (std::ranges::all_of(syndromes, [](int syndrome) { return syndrome == 0; }))
        return Damage{};

    const auto blockSize = static_cast<int>(block.size());
    const auto erasureCount = static_cast<int>(erasures.size());
    if (erasureCount > code.checkCount)
        return std::nullopt;

    const Polynomial locator = extendToErrors(code.field, erasureLocator(code.field, blockSize, erasures), syndromes);
    // The locator's degree counts errors and erasures together: 8 coefficients and 4 erasures mean
    // 7 positions, 3 of them errors, which use 2 * 3 + 4 = 10 check words.
    const Damage damage{.errors = static_cast<int>(locator.size()) - 1 - erasureCount, .erasures = erasureCount};
    if (damage.checkWordsUsed() > code.checkCount || (accept && !accept(damage, code.checkCount)))
        return std::nullopt;

    const std::vector<int> positions = findPositions(code.field, locator, blockSize);
    // A locator with repeated roots, or with roots that match no position in the block, yields
    // fewer positions than its degree.
    if (std::ssize(positions) != damage.positions())
        return std::nullopt;

    repair(code, block, syndromes, locator, positions);
    return damage;
}

} // namespace skaldo
