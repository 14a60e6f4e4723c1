#pragma once

namespace skaldo {

/** Each parser has a version of its own. */
struct ParserVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    /** 0xMMmmpp */
    constexpr int packed() const { return (major << 16) | (minor << 8) | patch; }
};

} // namespace skaldo
