#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace skaldo {

/** Remembers, for a while, the results that the application does not want to be told again. */
class DuplicatesTable {
public:
    using Clock = std::chrono::steady_clock;

    DuplicatesTable() = default;
    explicit DuplicatesTable(std::chrono::seconds timeout) : timeout_(timeout) {}

    /** Does nothing when the table is full of entries that have not expired. */
    void record(std::string_view bytes, Clock::time_point now);
    bool contains(std::string_view bytes, Clock::time_point now) const;

private:
    struct Entry {
        std::uint64_t hash = 0;
        Clock::time_point expiry = Clock::time_point::min();
    };
    static constexpr std::size_t kCapacity = 256;

    std::chrono::seconds timeout_{0};
    std::array<Entry, kCapacity> entries_{};
};

/** Whether the application has recorded these bytes within the time-out. */
bool isDuplicate(std::string_view bytes);

} // namespace skaldo
