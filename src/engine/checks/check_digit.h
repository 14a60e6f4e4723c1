#pragma once

#include <string_view>

namespace skaldo {

/** The GS1 modulo-10 check digit for these data digits, which are weighted 3, 1, 3, ... from the right. */
constexpr char gs1CheckDigit(std::string_view digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * ((digits.size() - i) % 2 == 1 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

/** Whether the last digit is the check digit of those before it. */
constexpr bool endsInGs1CheckDigit(std::string_view digits)
{
    return !digits.empty() && digits.back() == gs1CheckDigit(digits.substr(0, digits.size() - 1));
}

} // namespace skaldo
