#pragma once

#include <skaldo/image.h>
#include <skaldo/view_geometry.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skaldo {

using Polyline = std::vector<ViewPoint>;

struct Pen {
    Color color;
    double width = 1;
};

/** A transparent Bgra32 bitmap to draw on, in points. One without a valid size takes no drawing. */
class Canvas {
public:
    using Drawing = std::function<void()>;

    explicit Canvas(ViewSize size, double pixelsPerPoint = 1);
    ~Canvas();

    void fillRect(const ViewRect& rect, Color color, double cornerRadius = 0);
    /** Fills what lies within `rect` but outside `hole`. */
    void fillAround(const ViewRect& rect, const ViewRect& hole, Color color);
    void fillGradient(const ViewRect& rect, Color top, Color bottom);
    void fillCircle(ViewPoint center, double radius, Color color);

    void strokeRect(const ViewRect& rect, const Pen& pen, double cornerRadius = 0);
    void strokePolygon(const Polyline& corners, const Pen& pen);
    /** As one stroke, so that a translucent pen is no darker where the lines meet. */
    void strokeLines(const std::vector<Polyline>& lines, const Pen& pen);
    /** The given share of a circle, clockwise from its top. */
    void strokeArc(ViewPoint center, double radius, double share, const Pen& pen);

    void drawImage(const Image& image, const ViewRect& rect);
    /** One line of UTF-8, centred, and shrunk if it is too wide. */
    void drawText(const std::string& text, const ViewRect& rect, double fontSize, Color color);

    void drawTranslated(ViewPoint origin, const Drawing& drawing);
    void drawClipped(const ViewRect& rect, const Drawing& drawing);
    /** Blends the drawing in as a whole. */
    void drawTranslucent(double opacity, const Drawing& drawing);

    Image image() const;

private:
    struct Context;

    std::unique_ptr<Context> context_;
};

} // namespace skaldo
