/** The licensed lists of ISBT 128, which the user supplies as files. See docs/isbt128-data.md. */
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skaldo::isbt128 {

class ReferenceList {
public:
    /** Adds rows in the format of the files. A row replaces an earlier one with the same code. */
    void addRows(std::string_view rows);

    std::optional<std::string_view> find(std::string_view code) const;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

struct ReferenceLists {
    ReferenceList productDescriptions;
    ReferenceList specialTesting;
    ReferenceList manufacturers;
};

/** The few rows that the library carries, and those of the files in a directory. Any file may be missing. */
ReferenceLists IsbtTablesInit(const std::filesystem::path& directory);

/** The lists of this process, loaded by the first call. */
const ReferenceLists& IsbtInit();

} // namespace skaldo::isbt128
