/*
 * Turns a style and rectangles that are already in canvas points into fills and strokes. The
 * functions keep no state and take all they need as arguments, so a layer's painter can call them
 * again at any repaint. Colors arrive as packed RGB and get their alpha here, if they get one at
 * all.
 */
#include "camera/overlay/overlay_drawing.h"

#include <skaldo/engine.h>

#include <utility>

namespace skaldo {
namespace {

constexpr double kViewportBorderAlpha = 0.5;
constexpr double kBracketArmShare = 1.0 / 3;
constexpr double kCornerMarkLength = 10;

} // namespace

void drawViewport(Canvas& canvas, const ViewRect& bounds, const ViewRect& scanning, const OverlayStyle& style)
{
    canvas.fillAround(bounds, scanning, kColorBlack.withAlpha(style.viewportAlpha));
    canvas.strokeRect(scanning,
                      {Color::fromRgb(style.viewportLineColor, kViewportBorderAlpha), style.viewportLineWidth});
}

void drawTargetBrackets(Canvas& canvas, const ViewRect& target, const OverlayStyle& style)
{
    // The sign of `arm` sets the side on which the bracket opens: to the right if positive, to the
    // left if negative.
    const auto bracket = [&](double side, double arm) {
        return Polyline{
            {side + arm, target.y}, {side, target.y}, {side, target.bottom()}, {side + arm, target.bottom()}};
    };
    // A target 90 points wide gets arms of 30 from both sides, which leaves the middle 30 open.
    const double arm = target.width * kBracketArmShare;
    canvas.strokeLines(
        {bracket(target.x, arm), bracket(target.right(), -arm)},
        {Color::fromRgb(style.targetRectLineColor, style.targetRectLineAlpha), style.targetRectLineWidth});
}

void drawScanLines(Canvas& canvas, const ViewRect& scanning, std::uint32_t directions, int quarterTurns,
                   const OverlayStyle& style)
{
    const bool anyAngle = (directions & (kDirectionOmni | kDirectionAutodetect)) != 0;
    bool horizontal = (directions & kDirectionHorizontal) != 0;
    bool vertical = (directions & kDirectionVertical) != 0;
    // An odd number of quarter turns lays the frame's rows along the canvas's columns, so the two
    // directions trade places. Comparing with 0 and not with 1 also covers negative turns, as -1 %
    // 2 is -1.
    if (quarterTurns % 2 != 0)
        std::swap(horizontal, vertical);

    const ViewPoint center = scanning.center();
    std::vector<Polyline> lines;
    if (horizontal || anyAngle)
        lines.push_back({{scanning.x, center.y}, {scanning.right(), center.y}});
    if (vertical || anyAngle)
        lines.push_back({{center.x, scanning.y}, {center.x, scanning.bottom()}});
    if (anyAngle) {
        lines.push_back({{scanning.x, scanning.y}, {scanning.right(), scanning.bottom()}});
        lines.push_back({{scanning.right(), scanning.y}, {scanning.x, scanning.bottom()}});
    }
    // The color is opaque here because the blinking line's alpha is the start value of the layer's
    // animation.
    canvas.strokeLines(lines, {Color::fromRgb(style.blinkingLineColor), style.blinkingLineWidth});
}

void drawCornerMarks(Canvas& canvas, const ViewRect& bounds, const OverlayStyle& style)
{
    constexpr double kArm = kCornerMarkLength;
    std::vector<Polyline> marks;
    // The arms at the right and bottom edges are negative so that they point inward: with an edge
    // at 100, the mark runs from 100 to 90.
    for (const auto& [x, across] : {std::pair{bounds.x, kArm}, {bounds.right(), -kArm}}) {
        for (const auto& [y, down] : {std::pair{bounds.y, kArm}, {bounds.bottom(), -kArm}})
            marks.push_back({{x, y + down}, {x, y}, {x + across, y}});
    }
    canvas.strokeLines(marks, {Color::fromRgb(style.viewportLineColor), style.viewportLineWidth});
}

} // namespace skaldo
