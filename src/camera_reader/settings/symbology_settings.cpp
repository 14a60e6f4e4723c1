#include "camera_reader/settings/symbology_settings.h"

#include "camera_reader/settings/shared_cache.h"

#include <numeric>
#include <utility>

namespace skaldo {
namespace {

constexpr int kDefaultMinCodeSize = 4;

std::string minName(const CodeSizeRow& row)
{
    return std::string(row.command) + "_MIN";
}

std::string maxName(const CodeSizeRow& row)
{
    return std::string(row.command) + "_MAX";
}

void share(Sharing sharing, std::string_view name, UserDefaults::Value value)
{
    if (sharing == Sharing::Share)
        saveToSharedCache(name, std::move(value));
}

std::optional<int> sharedInteger(const UserDefaults& cache, std::string_view name, IntRange range)
{
    const auto value = cache.integer(sharedKey(name));
    return value && range.contains(*value) ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

} // namespace

void SymbologySettings::setSymbology(const SymbologyRow& row, bool enabled, Sharing sharing)
{
    if (row.subcode == 0)
        (enabled ? TQB_enableCode : TQB_disableCode)(row.family);
    else
        (enabled ? TQB_enableSubcode : TQB_disableSubcode)(row.family, row.subcode);
    settings_.set(row.command, onOffText(enabled));
    share(sharing, row.command, enabled);
    modified_ = true;
}

void SymbologySettings::setFlag(const FlagRow& row, std::string_view value, Sharing sharing)
{
    settings_.set(row.command, value);
    share(sharing, row.command, std::string(value));
    applyFlag(row);
}

void SymbologySettings::setOption(const OptionRow& row, int option, Sharing sharing)
{
    settings_.set(row.command, option);
    share(sharing, row.command, std::int64_t{option});

    if (row.command == kSupplementCommand)
        (option == 0 ? TQB_enableFlag : TQB_disableFlag)(kCodeMaskEanUpc, kEanUpcFlagNoAddOn);
    for (const FlagRow& flag : kFlagRows) {
        if (flag.optionCommand == row.command && settings_.isOn(flag.command))
            applyFlag(flag);
    }
}

void SymbologySettings::setCodeSizeFor(const CodeSizeRow& row, const CodeSize& size, Sharing sharing)
{
    TQB_setMinLength(row.family, isArgumentOFF(size.anyLength) ? static_cast<std::uint32_t>(size.min) : 0);

    const std::pair<std::string, std::string> entries[] = {
        {minName(row), std::to_string(size.min)},
        {maxName(row), std::to_string(size.max)},
        {std::string(row.command), size.anyLength},
    };
    for (const auto& [name, text] : entries) {
        settings_.set(name, text);
        share(sharing, name, text);
    }
}

CodeSize SymbologySettings::codeSize(const CodeSizeRow& row) const
{
    return {settings_.text(row.command), settings_.integer(minName(row)), settings_.integer(maxName(row))};
}

void SymbologySettings::setDefaultSymbologies(CameraMode mode)
{
    TQB_setActiveCodes(kFamiliesSwitchedBySubcode);
    // This also clears the subcodes that have no command.
    for (const SymbologyRow& row : kSymbologyRows) {
        if (row.subcode != 0)
            TQB_setActiveSubcodes(row.family, 0);
    }
    for (const SymbologyRow& row : kSymbologyRows) {
        const bool enabled = row.onByDefault == OnByDefault::Always ||
                             (row.onByDefault == OnByDefault::WithAimer && mode == CameraMode::ActiveAimer);
        setSymbology(row, enabled, Sharing::KeepPrivate);
    }
    modified_ = false;
}

void SymbologySettings::setDefaultOptions(Sharing sharing)
{
    const std::string off(onOffText(false));
    for (const FlagRow& row : kFlagRows)
        setFlag(row, off, sharing);
    for (const OptionRow& row : kOptionRows)
        setOption(row, 0, sharing);
    for (const CodeSizeRow& row : kCodeSizeRows)
        setCodeSizeFor(row, {off, kDefaultMinCodeSize, kCodeSizeRange.max}, sharing);
}

void SymbologySettings::loadSharedSettings()
{
    if (std::exchange(sharedCacheLoaded_, true))
        return;
    const auto cache = sharedCache();
    if (!cache)
        return;

    for (const SymbologyRow& row : kSymbologyRows) {
        if (const auto enabled = cache->boolean(sharedKey(row.command)))
            setSymbology(row, *enabled, Sharing::KeepPrivate);
    }
    for (const CodeSizeRow& row : kCodeSizeRows) {
        if (const auto anyLength = cache->string(sharedKey(row.command))) {
            const CodeSize size{*anyLength, sharedInteger(*cache, minName(row), {}).value_or(0),
                                sharedInteger(*cache, maxName(row), {}).value_or(0)};
            setCodeSizeFor(row, size, Sharing::KeepPrivate);
        }
    }
    for (const FlagRow& row : kFlagRows) {
        if (const auto value = cache->string(sharedKey(row.command)))
            setFlag(row, *value, Sharing::KeepPrivate);
    }
    for (const OptionRow& row : kOptionRows) {
        if (const auto option = sharedInteger(*cache, row.command, row.range))
            setOption(row, *option, Sharing::KeepPrivate);
    }
}

void SymbologySettings::applyFlag(const FlagRow& row) const
{
    TQB_disableFlag(row.family, std::accumulate(row.flags.begin(), row.flags.end(), 0U, std::bit_or()));
    if (settings_.isOn(row.command))
        TQB_enableFlag(row.family, row.flags.at(static_cast<std::size_t>(settings_.integer(row.optionCommand))));
}

void setScanDirection(int orientation)
{
    switch (orientation) {
    case 0: TQB_setDirection(kDirectionOmni); break;
    case 2: TQB_setDirection(kDirectionVertical); break;
    case 3: TQB_setDirection(kDirectionHorizontal); break;
    default: TQB_setDirection(kDirectionHorizontal | kDirectionVertical); break;
    }
}

} // namespace skaldo
