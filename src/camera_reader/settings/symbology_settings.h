#pragma once

#include "camera_reader/settings/reader_settings.h"
#include "camera_reader/settings/symbology_tables.h"

#include <skaldo/reader_types.h>

#include <string>
#include <string_view>

namespace skaldo {

struct CodeSize {
    /** ON admits any length; OFF applies the minimum. Kept as it was written. */
    std::string anyLength;
    int min = 0;
    /** Only stored: the engine has no maximum. */
    int max = 0;
};

/** Whether a change also goes to the shared cache. */
enum class Sharing { Share, KeepPrivate };

/** Keeps what is read, and how, alike in the reader's settings, the engine and the shared cache. */
class SymbologySettings {
public:
    explicit SymbologySettings(ReaderSettings& settings) : settings_(settings) {}

    void setSymbology(const SymbologyRow& row, bool enabled, Sharing sharing);
    /** `value` is ON or OFF, and is kept as it was written. */
    void setFlag(const FlagRow& row, std::string_view value, Sharing sharing);
    void setOption(const OptionRow& row, int option, Sharing sharing);
    void setCodeSizeFor(const CodeSizeRow& row, const CodeSize& size, Sharing sharing);
    CodeSize codeSize(const CodeSizeRow& row) const;

    void setDefaultSymbologies(CameraMode mode);
    /** Whether anything but the defaults has switched a symbology since then. */
    bool symbologiesWereModified() const { return modified_; }
    /** The defaults of the flags, options and code sizes. */
    void setDefaultOptions(Sharing sharing);

    /** Takes over what the shared cache holds, unless that is done already. */
    void loadSharedSettings();
    /** Another program may change the shared cache from now on. */
    void markSharedSettingsStale() { sharedCacheLoaded_ = false; }

private:
    void applyFlag(const FlagRow& row) const;

    ReaderSettings& settings_;
    bool modified_ = false;
    bool sharedCacheLoaded_ = false;
};

/** Takes a value of DECODER.1D-SYMBOLORIENTATION. */
void setScanDirection(int orientation);

} // namespace skaldo
