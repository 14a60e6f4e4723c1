#pragma once

namespace skaldo {

/**
 * Bounds the two-dimensional checks of a row search, which a regular texture would set off at every run. A check costs
 * its width in pixels. The allowance grows with every row, so a texture cannot starve the rows below it.
 */
class CheckAllowance {
public:
    explicit CheckAllowance(int rowWidth) : perRow_(rowWidth / kRowsPerWidth) {}

    void addRows(int count) { left_ += count * perRow_; }

    bool isUsedUp() const { return left_ <= 0; }

    /** False when nothing is left. */
    bool spend(int width)
    {
        if (isUsedUp())
            return false;
        left_ -= width;
        return true;
    }

private:
    static constexpr int kRowsPerWidth = 16;
    static constexpr int kInitial = 30000;

    int perRow_;
    int left_ = kInitial;
};

} // namespace skaldo
