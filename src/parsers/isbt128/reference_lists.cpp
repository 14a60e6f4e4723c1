/*
 * Builds the tables that turn ISBT 128 codes into text, from rows compiled into the library and
 * from tab-separated files. Built-in rows go in first, so a file can replace them. The
 * process-wide lists are built once, and later changes to the environment variable or the files do
 * not reach them.
 */
#include "parsers/isbt128/reference_lists.h"

#include "parsers/text/files.h"
#include "parsers/text/strings.h"

#include <cstdlib>

namespace skaldo::isbt128 {
namespace {

constexpr const char* kDirectoryVariable = "SKALDO_ISBT128_DIR";
constexpr const char* kDefaultDirectory = SKALDO_DATA_DIR "/isbt128";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

constexpr std::string_view kBuiltInProducts = "E0001\tWHOLE BLOOD|ACD-A/450mL/refg\n"
                                              "T0000\tTISSUE\n";

constexpr std::string_view kBuiltInSpecialTesting = "1aaaa\tCMV antibody negative,01 MAR 2008\n"
                                                    "N0000\tdefault\n"
                                                    "N0008\tCMV seronegative\n"
                                                    "N0106\tHemoglobin S negative\n"
                                                    "N0121\tNo high titer antibody to A antigen detected\n";

ReferenceList loadList(const std::filesystem::path& file, std::string_view builtInRows = {})
{
    ReferenceList list;
    list.addRows(builtInRows);
    // A file that cannot be read adds no rows, and the list keeps its built-in ones.
    list.addRows(readWholeFile(file).value_or(""));
    return list;
}

std::filesystem::path configuredDirectory()
{
    const char* directory = std::getenv(kDirectoryVariable);
    // A variable that is set but empty counts as not set.
    return directory && *directory ? directory : kDefaultDirectory;
}

} // namespace

void ReferenceList::addRows(std::string_view rows)
{
    // Left in place, the mark would become part of the first row's code, and a lookup of that code
    // would fail.
    if (rows.starts_with(kByteOrderMark))
        rows.remove_prefix(kByteOrderMark.size());

    for (const std::string_view row : split(rows, '\n')) {
        // The cut at "\r" lets files with Windows line ends work. Columns after the second are
        // ignored.
        const auto columns = split(untilNul(row.substr(0, row.find('\r'))), '\t');
        if (row.starts_with('#') || columns.size() < 2)
            continue;
        // A row without text is skipped, so it does not erase an earlier text for its code.
        if (const std::string_view text = trimBlanks(columns[1]); !text.empty())
            texts_.insert_or_assign(std::string(trimBlanks(columns[0])), toUtf8(text));
    }
}

// The view points into the map. It stays valid while the list lives, until `addRows` replaces the
// text of that code.
std::optional<std::string_view> ReferenceList::find(std::string_view code) const
{
    const auto row = texts_.find(code);
    if (row == texts_.end())
        return std::nullopt;
    return row->second;
}

ReferenceLists IsbtTablesInit(const std::filesystem::path& directory)
{
    return {
        .productDescriptions = loadList(directory / "product-descriptions.tsv", kBuiltInProducts),
        .specialTesting = loadList(directory / "special-testing.tsv", kBuiltInSpecialTesting),
        .manufacturers = loadList(directory / "manufacturers.tsv"),
    };
}

const ReferenceLists& IsbtInit()
{
    // Never destroyed: another thread may still be parsing while the host exits.
    static const auto* const lists = new ReferenceLists(IsbtTablesInit(configuredDirectory()));
    return *lists;
}

} // namespace skaldo::isbt128
