/*
 * Turns the element widths of a DataBar character into its value, and a decoded number into text.
 * measureModules makes whole module counts from widths; decodeCharacter splits such counts into
 * odd and even elements, picks the group by the odd sum, ranks each half with nkDcd and combines
 * the two ranks. A rank is the number of permitted patterns that come before the given one, so a
 * half that breaks its group's limits is refused before it is ranked.
 */
#include "engine/rss/characters.h"

#include "engine/checks/check_digit.h"
#include "engine/geometry/point.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace skaldo::rss {
namespace {

constexpr std::size_t kMaxHalfElements = 7;
constexpr int kWidestFirstElement = 4;

int binomial(int n, int r)
{
    if (r < 0 || r > n)
        return 0;
    int result = 1;
    for (int i = 1; i <= r; ++i)
        result = result * (n - r + i) / i;
    return result;
}

/** The ways to share the modules among the elements. In DataBar, no two of them can be too wide at once. */
int countPatterns(int modules, int elements, int widest, bool needsNarrow)
{
    // With 5 modules in 2 elements, none wider than 3, all is 4 and tooWide is 2 (1+4 and 4+1),
    // which leaves 2+3 and 3+2.
    const int all = binomial(modules - 1, elements - 1);
    const int withoutNarrow = needsNarrow ? binomial(modules - elements - 1, elements - 1) : 0;
    const int tooWide = elements * binomial(modules - widest - 1, elements - 1);
    return all - withoutNarrow - tooWide;
}

/** The odd or the even elements of a character. */
class Half {
public:
    Half(std::span<const int> modules, Parity parity) : parity_(parity), count_(modules.size() / 2)
    {
        for (std::size_t i = 0; i < count_; ++i)
            modules_[i] = modules[2 * i + (parity == Parity::Even)];
    }

    int sum() const { return std::accumulate(modules_.begin(), modules_.end(), 0); }

    std::optional<int> value(int widest, const CharacterSet& set) const
    {
        // The unused slots hold 0. That does not disturb sum(), but here a 0 would pass for the
        // narrowest element.
        const auto modules = std::span(modules_).first(count_);
        const bool narrowFree = set.withNarrow != parity_;
        const auto [narrowest, broadest] = std::ranges::minmax(modules);
        if (broadest > widest || (!narrowFree && narrowest > 1))
            return std::nullopt;
        return nkDcd(modules, widest, narrowFree);
    }

private:
    Parity parity_;
    std::size_t count_;
    std::array<int, kMaxHalfElements> modules_{};
};

} // namespace

int nkDcd(std::span<const int> modules, int widest, bool narrowFree)
{
    int modulesLeft = std::accumulate(modules.begin(), modules.end(), 0);
    int elementsLeft = static_cast<int>(modules.size());
    bool needsNarrow = !narrowFree;
    int value = 0;
    // Adds the patterns that agree so far but have a narrower element here; the last element
    // follows from the others. With widest 3 and narrowFree, {2, 3} ranks 0 and {3, 2} ranks 1.
    for (const int actual : modules.first(modules.size() - 1)) {
        --elementsLeft;
        for (int narrower = 1; narrower < actual; ++narrower)
            value += countPatterns(modulesLeft - narrower, elementsLeft, widest, needsNarrow && narrower > 1);
        needsNarrow = needsNarrow && actual > 1;
        modulesLeft -= actual;
    }
    return value;
}

std::optional<Character> decodeCharacter(std::span<const int> modules, const CharacterSet& set)
{
    const Half odd(modules, Parity::Odd);
    const Half even(modules, Parity::Even);
    const auto group = std::ranges::find(set.groups, odd.sum(), &CharacterGroup::oddModules);
    if (group == set.groups.end() || odd.sum() + even.sum() != set.modules ||
        (set.withNarrow == Parity::Odd && modules.front() > kWidestFirstElement))
        return std::nullopt;

    const auto oddValue = odd.value(group->widestOdd, set);
    const auto evenValue = even.value(group->widestEven, set);
    if (!oddValue || !evenValue)
        return std::nullopt;

    // In the outer group {10, 6, 3, 10, 161} of DataBar-14, odd value 2 and even value 3 give 2 *
    // 10 + 3 = 23, so the character is 184.
    const int inGroup = set.major == Parity::Odd ? *oddValue * group->combinations + *evenValue
                                                 : *evenValue * group->combinations + *oddValue;
    const int weightedSum =
        std::accumulate(modules.rbegin(), modules.rend(), 0, [](int sum, int element) { return 3 * sum + element; });
    return Character{group->firstValue + inGroup, weightedSum};
}

bool measureModules(std::span<const int> widths, float module, int anchorModules, std::span<int> modules)
{
    int next = anchorModules;
    // Each result enters the next: with a module of 2, widths {4, 6, 2} and an anchor of 1, the
    // last element gets 8 / 2 - 1 = 3 and the first 10 / 2 - 3 = 2.
    for (std::size_t i = modules.size(); i-- > 0;) {
        next = modules[i] = roundF(static_cast<float>(widths[i] + widths[i + 1]) / module) - next;
        if (next < 1)
            return false;
    }
    return true;
}

std::optional<std::string> itemElementString(std::int64_t number)
{
    constexpr std::size_t kDigits = 13;

    const std::string digits = fmt::format("{:0{}}", number, kDigits);
    // The format's width is only a minimum, so a longer number comes out whole and is refused
    // here.
    if (digits.size() > kDigits)
        return std::nullopt;
    return "01" + digits + gs1CheckDigit(digits);
}

} // namespace skaldo::rss
