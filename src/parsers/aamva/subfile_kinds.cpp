#include "parsers/aamva/subfile_kinds.h"

#include "parsers/text/lookup.h"

#include <algorithm>

namespace skaldo::aamva {
namespace {

struct StandardSubfile {
    std::string_view type;
    Layout layout;
    SubfileKind kind;
    const SubfileDefinition* definition;
};

constexpr StandardSubfile kStandardSubfiles[] = {
    {"TD", Layout::Vehicle2006, SubfileKind::Title, &kTitleSubfile},
    {"RG", Layout::Vehicle2006, SubfileKind::Registration, &kRegistrationSubfile},
    {"MC", Layout::Vehicle2006, SubfileKind::MotorCarrier, &kMotorCarrierSubfile},
    {"IR", Layout::Vehicle2006, SubfileKind::Irp, &kIrpSubfile},
    {"VS", Layout::Vehicle2006, SubfileKind::Inspection, &kInspectionSubfile},
    {"OW", Layout::Vehicle2006, SubfileKind::Owner, &kOwnerSubfile},
    {"VH", Layout::Vehicle2006, SubfileKind::Vehicle, &kVehicleSubfile},
    {"DL", Layout::Dl2000, SubfileKind::Dl2000, &kDl2000Subfile},
    {"DL", Layout::Dl2016, SubfileKind::Dl, &kDlSubfile},
    {"ID", Layout::Dl2016, SubfileKind::Id, &kDlSubfile},
};

/** An identification card has the elements of a licence but for these. */
constexpr std::string_view kDrivingElements[] = {"DCA", "DCB", "DCD", "DCH", "DCM", "DCN",
                                                 "DCO", "DCP", "DCQ", "DCR", "DDC"};

bool appliesTo(SubfileKind kind, const ElementDefinition& element)
{
    return kind != SubfileKind::Id || std::ranges::count(kDrivingElements, element.id) == 0;
}

bool isInVersion(const ElementDefinition& element, int version)
{
    return element.versions.first <= version && std::min(version, kNewestKnownVersion) <= element.versions.last;
}

} // namespace

std::optional<SubfileKind> subfileKindOf(std::string_view type, Layout layout)
{
    if (type.starts_with('Z') && hasRun(type, 1, 1, isUpper))
        return SubfileKind::Jurisdiction;
    for (const StandardSubfile& subfile : kStandardSubfiles) {
        if (subfile.type == type && subfile.layout == layout)
            return subfile.kind;
    }
    return std::nullopt;
}

bool isStandardSubfileType(std::string_view type)
{
    return findRow(kStandardSubfiles, &StandardSubfile::type, type) != nullptr;
}

bool isStandardElementId(std::string_view id)
{
    return std::ranges::any_of(kStandardSubfiles, [id](const StandardSubfile& subfile) {
        return findRow(subfile.definition->mandatory, &ElementDefinition::id, id) ||
               findRow(subfile.definition->optional, &ElementDefinition::id, id);
    });
}

ExpectedElements expectedElements(SubfileKind kind, int version)
{
    const StandardSubfile* subfile = findRow(kStandardSubfiles, &StandardSubfile::kind, kind);
    if (!subfile)
        return {};

    ExpectedElements expected;
    for (const ElementDefinition& element : subfile->definition->mandatory) {
        if (appliesTo(kind, element) && (subfile->layout != Layout::Dl2016 || isInVersion(element, version)))
            expected.mandatory.push_back(&element);
    }
    for (const ElementDefinition& element : subfile->definition->optional) {
        if (appliesTo(kind, element))
            expected.optional.push_back(&element);
    }
    return expected;
}

} // namespace skaldo::aamva
