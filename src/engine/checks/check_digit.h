#pragma once

#include <string_view>

namespace skaldo {

/** The digit that brings a sum of weighted digits up to a multiple of ten. */
constexpr char modulo10CheckDigit(int sum)
{
    constexpr int kModulus = 10;
    return static_cast<char>('0' + (kModulus - sum % kModulus) % kModulus);
}

/** The GS1 modulo-10 check digit for these data digits, which are weighted 3, 1, 3, ... from the right. */
constexpr char gs1CheckDigit(std::string_view digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * ((digits.size() - i) % 2 == 1 ? 3 : 1);
    return modulo10CheckDigit(sum);
}

/** Whether the last digit is the check digit of those before it. */
constexpr bool endsInGs1CheckDigit(std::string_view digits)
{
    return !digits.empty() && digits.back() == gs1CheckDigit(digits.substr(0, digits.size() - 1));
}

/** The modulo-10 check digit in which every other digit, from the rightmost on, counts as the digit sum of its double.
 */
constexpr char luhnCheckDigit(std::string_view digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int value = (digits[i] - '0') * ((digits.size() - i) % 2 == 1 ? 2 : 1);
        sum += value / 10 + value % 10;
    }
    return modulo10CheckDigit(sum);
}

/** The characters' places in the alphabet, weighted from the right with weights that cycle from lowest to highest. */
constexpr std::size_t weightedSum(std::string_view text, std::string_view alphabet, std::size_t lowest,
                                  std::size_t highest)
{
    std::size_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        sum += alphabet.find(text[i]) * (lowest + (text.size() - 1 - i) % (highest - lowest + 1));
    return sum;
}

/** Whether the last character is the sum of those before it, weighted from 1 up, modulo the size of the alphabet. */
constexpr bool endsInWeightedCheck(std::string_view text, std::string_view alphabet, std::size_t highestWeight)
{
    return !text.empty() &&
           text.back() ==
               alphabet[weightedSum(text.substr(0, text.size() - 1), alphabet, 1, highestWeight) % alphabet.size()];
}

} // namespace skaldo
