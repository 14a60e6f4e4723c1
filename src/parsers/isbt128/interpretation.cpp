#include "parsers/isbt128/interpretation.h"

#include "parsers/isbt128/interpreters.h"

#include <algorithm>
#include <cstdio>

namespace skaldo::isbt128 {
namespace {

struct Interpreter {
    int number;
    void (*interpret)(Content, Lines&);
};

constexpr Interpreter kInterpreters[] = {
    {1, InterIsbt001},  {2, InterIsbt002},  {3, InterIsbt003},  {4, InterIsbt004},  {5, InterIsbt005},
    {6, InterIsbt006},  {7, InterIsbt007},  {8, InterIsbt008},  {9, InterIsbt009},  {10, InterIsbt010},
    {12, InterIsbt012}, {13, InterIsbt013}, {14, InterIsbt014}, {17, InterIsbt017}, {18, InterIsbt018},
    {19, InterIsbt019}, {20, InterIsbt020}, {21, InterIsbt021}, {22, InterIsbt022}, {24, InterIsbt024},
    {25, InterIsbt025}, {26, InterIsbt026}, {27, InterIsbt027}, {28, InterIsbt028}, {29, InterIsbt029},
    {30, InterIsbt030}, {31, InterIsbt031}, {32, InterIsbt032}, {33, InterIsbt033}, {34, InterIsbt034},
    {35, InterIsbt035}, {36, InterIsbt036}, {37, InterIsbt037},
};

/** The structures whose starred lines only the facility's own records can explain. */
constexpr int kNeedRemoteLookUp[] = {1, 19, 20, 28, 33};

bool needsRemoteLookUp(const Structure& structure)
{
    return std::ranges::count(kNeedRemoteLookUp, structure.kind->number) > 0;
}

std::string GetDataStructureNumber(const IsbtDataIdentifier& kind)
{
    return fmt::format("Data Structure {:03}", kind.number);
}

} // namespace

TQStringArray interpretString(std::span<const Structure> structures, const ReferenceLists& lists, OutputMode mode)
{
    Lines lines(lists);
    for (const Structure& structure : structures) {
        const int number = structure.kind->number;
        if (number != kCompoundMessage)
            lines.add("{}", GetDataStructureNumber(*structure.kind));
        if (const Interpreter* interpreter = findRow(kInterpreters, &Interpreter::number, number))
            interpreter->interpret(Content(trimBlanks(structure.content)), lines);
    }
    if (mode == OutputMode::Text && std::ranges::any_of(structures, needsRemoteLookUp))
        lines.add("* Remote look-up may be required for actual value");
    return lines.release();
}

void printStrArray(const TQStringArray& lines)
{
    for (const std::string& line : lines)
        std::puts(line.c_str());
}

} // namespace skaldo::isbt128
