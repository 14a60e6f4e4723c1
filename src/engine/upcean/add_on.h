#pragma once

#include "engine/geometry/quad.h"
#include "engine/oned/elements.h"
#include "engine/oned/quiet_zones.h"

#include <optional>
#include <string>
#include <vector>

namespace skaldo::upcean {

/** The two or five digits behind a symbol. */
struct AddOn {
    std::string digits;
    Segment extent;
    /** Whether its widths bear out the modules that its digits were read from, beyond their rounding. */
    bool isBorneOut = false;
    /** Whether its widths lie nearest the digits of its modules once evened as its line evens them. */
    bool liesNearestWhenEvened = false;
    /** How far its bars stood out from the light, on the whole, on the lines that read it: two digits only. */
    float depth = 0;
};

struct OutlinedAddOn {
    std::string digits;
    Quad outline;
};

/** The add-ons of a scan. They are lower than their symbols, so other lines may have read them. */
class AddOnStore {
public:
    explicit AddOnStore(const ScanArea& area) : area_(area), quietZoneCheck_(area.image) {}

    /**
     * Keeps the add-on behind the element `gap`, which follows a symbol with modules of this width. Failing that, and
     * when the symbol was read there, keeps where an add-on starts whose digits could not be read. Two digits, whose
     * check misses one error in four, are kept only where their widths bear out their modules, with no bars of more
     * digits close behind the light after them, and with light across their bars there and halfway along their last
     * bar: a line that leaves five digits through the top or bottom of their bars, or crosses them where blur took away
     * the bar after the second, reads the first two as an add-on of its own. Nor are they kept from a line that grazes
     * the ends of their bars, where they are faint, when a line across their bars beside it reads other digits. And
     * they are kept only where the symbol was read on the same line, or once a line apart from it has read them too.
     */
    void readBehind(const Elements& elements, int gap, float module, std::span<const float> deformations,
                    bool symbolWasRead);

    bool hasFiveDigits() const;

    /**
     * The add-on right behind a symbol. Two digits may be what a line saw of five, so five come first; and as their
     * check is weak, then the digits that were read most often, and none where other digits were read as often, unless
     * their bars stood out markedly farther.
     */
    std::optional<OutlinedAddOn> behind(const Segment& symbol, const ScanArea& area) const;

    /**
     * Whether a line saw an add-on start right behind a symbol with modules of this width (in pixels), whose digits may
     * yet be read with more effort. The lines of a cheap level can pass a short symbol's add-on by, which is lower than
     * its bars; lines along the symbol, spread over the height of its last bar, look behind it too.
     */
    bool isSeenBehind(const Segment& symbol, float module, const ScanArea& area) const;

private:
    struct Entry {
        AddOn addOn;
        int votes;
    };

    void add(AddOn addOn);
    bool mayKeep(const AddOn& addOn, const Elements& elements, int gap, float module,
                 std::span<const float> deformations, bool symbolWasRead);
    bool hasQuietZoneAcross(const AddOn& addOn, const Elements& elements, float module);
    /**
     * Whether the line that read the add-on crossed its bars about where they stand out farthest from the light, or
     * a line beside it, where they stand out far farther, reads the same digits or none. Where a line grazes the ends
     * of the bars, which are lower than the symbol's, their grey is faint and noise cuts it into other digits that the
     * widths bear out. The module is in pixels.
     */
    bool isReadWhereDarkest(const AddOn& addOn, float module, std::span<const float> deformations) const;
    /** Whether a line apart from this one read the same two digits; otherwise remembers them for the next. */
    bool isReadOnAnotherLine(const AddOn& addOn);

    /** The most trusted first. */
    std::vector<Entry> entries_;
    std::vector<TQPointF> sightings_;
    /** Two digits read on lines where the symbol was not. */
    std::vector<AddOn> unconfirmed_;
    ScanArea area_;
    QuietZoneCheck quietZoneCheck_;
};

} // namespace skaldo::upcean
