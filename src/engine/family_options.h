#pragma once

#include "engine/settings.h"

#include <cstdint>

// Which family offers which option, and where among the settings it is kept.

namespace skaldo {

using SettingWord = std::uint32_t EngineSettings::*;

struct SubcodesRow {
    TQCodeMask family;
    SettingWord setting;
    std::uint32_t maximum;
};

enum class ParamAccess { WriteOnly, ReadWrite };

struct ParamRow {
    TQCodeMask family;
    std::uint32_t id;
    SettingWord setting;
    ParamAccess access = ParamAccess::WriteOnly;
};

/** Null when the family has no subcodes. */
const SubcodesRow* findSubcodes(TQCodeMask family);

/** Null when the family does not have the parameter. */
const ParamRow* findParam(TQCodeMask family, std::uint32_t id);

/** These answer a TQStatus, and change nothing when they refuse. */
int setSubcodes(EngineSettings& settings, TQCodeMask family, std::uint32_t subcodes);
int setParam(EngineSettings& settings, TQCodeMask family, std::uint32_t id, std::uint32_t value);

void setGlobalFlags(EngineSettings& settings, std::uint32_t flags);

} // namespace skaldo
