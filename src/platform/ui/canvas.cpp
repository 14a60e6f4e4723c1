/*
 * Draws with Cairo into a pixel buffer that the canvas owns. Shapes are added to the current path
 * of one Cairo context and then filled or stroked, which also empties the path, so a method must
 * not leave a path or a current point behind for the next one. Nested drawings run between a save
 * and a restore, or within a group, and so can change position and clipping for themselves alone.
 * The pixels may be read only after a flush.
 */
#include "platform/ui/canvas.h"

#include "platform/image/transform.h"
#include "platform/ui/geometry.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace skaldo {
namespace {

static_assert(std::endian::native == std::endian::little, "Cairo's ARGB32 is Bgra32 only in this byte order");

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr int kPixelSize = bytesPerPixel(PixelFormat::Bgra32);

// Lets a `unique_ptr` give up its Cairo object through the matching destroy function.
template <auto Destroy>
struct Destroyer {
    void operator()(auto* object) const { Destroy(object); }
};

using Surface = std::unique_ptr<cairo_surface_t, Destroyer<cairo_surface_destroy>>;
using Pattern = std::unique_ptr<cairo_pattern_t, Destroyer<cairo_pattern_destroy>>;

// The surface borrows the pixels: they must outlive it and stay at the same address.
Surface surfaceOver(std::uint8_t* pixels, int width, int height)
{
    return Surface(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * kPixelSize));
}

/** 0 if no image can be that long. */
int pixelLength(double length)
{
    // Rounds up so that a partly covered last pixel is kept: 10.2 becomes 11. NaN fails the
    // comparison and gives 0 too.
    return length > 0 && length <= Image::kMaxSide ? static_cast<int>(std::ceil(length)) : 0;
}

} // namespace

// Members are destroyed from last to first, so the Cairo context goes before its surface, and the
// surface before the pixels it points to.
struct Canvas::Context {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    Surface surface;
    std::unique_ptr<cairo_t, Destroyer<cairo_destroy>> owner;
    cairo_t* cairo = nullptr;

    void addRect(const ViewRect& rect, double cornerRadius = 0) const
    {
        // A radius is cut to half the shorter side, where opposite corners meet: 15 becomes 10 in
        // a rectangle of 100 by 20. Zero and negative radii give plain corners.
        const double radius = std::min({cornerRadius, rect.width / 2, rect.height / 2});
        if (!(radius > 0)) {
            cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
            return;
        }
        const ViewRect centers = insetRect(rect, radius);
        // The new sub-path keeps the first arc from being joined to an earlier shape. Cairo itself
        // draws the straight sides, as a line from the end of one arc to the start of the next.
        // Angles grow clockwise because y points down, so the corners follow from top right to top
        // left.
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, centers.right(), centers.y, radius, -kQuarterTurn, 0);
        cairo_arc(cairo, centers.right(), centers.bottom(), radius, 0, kQuarterTurn);
        cairo_arc(cairo, centers.x, centers.bottom(), radius, kQuarterTurn, 2 * kQuarterTurn);
        cairo_arc(cairo, centers.x, centers.y, radius, 2 * kQuarterTurn, 3 * kQuarterTurn);
        cairo_close_path(cairo);
    }

    void addLine(const Polyline& line) const
    {
        // Without a current point, the first `cairo_line_to` only moves there, so each line starts
        // afresh and is not tied to the one before.
        cairo_new_sub_path(cairo);
        for (const ViewPoint point : line)
            cairo_line_to(cairo, point.x, point.y);
    }

    void setColor(Color color) const { cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha); }

    void fill(Color color) const
    {
        setColor(color);
        cairo_fill(cairo);
    }

    void stroke(const Pen& pen) const
    {
        setColor(pen.color);
        cairo_set_line_width(cairo, pen.width);
        cairo_stroke(cairo);
    }
};

Canvas::Canvas(ViewSize size, double pixelsPerPoint) : context_(std::make_unique<Context>())
{
    Context& context = *context_;
    const int width = pixelLength(size.width * pixelsPerPoint);
    const int height = pixelLength(size.height * pixelsPerPoint);
    if (Image::isValidSize(width, height)) {
        context.width = width;
        context.height = height;
        // New bytes are zero, which is transparent. The buffer must not be resized after this,
        // because the surface keeps its address. An invalid size leaves it empty, with both sides
        // 0.
        context.pixels.resize(static_cast<std::size_t>(width) * height * kPixelSize);
    }
    context.surface = surfaceOver(context.pixels.data(), context.width, context.height);
    context.owner.reset(cairo_create(context.surface.get()));
    context.cairo = context.owner.get();
    // From here on, coordinates are points: at a scale of 2, a side of 10 points covers 20 pixels.
    cairo_scale(context.cairo, pixelsPerPoint, pixelsPerPoint);
    // `fillAround` depends on this rule: an area inside two rectangles of the path counts as
    // outside and stays unfilled.
    cairo_set_fill_rule(context.cairo, CAIRO_FILL_RULE_EVEN_ODD);
}

Canvas::~Canvas() = default;

void Canvas::fillRect(const ViewRect& rect, Color color, double cornerRadius)
{
    context_->addRect(rect, cornerRadius);
    context_->fill(color);
}

void Canvas::fillAround(const ViewRect& rect, const ViewRect& hole, Color color)
{
    context_->addRect(rect);
    // The hole is cut to `rect` first, since a part that stuck out would lie in one rectangle only
    // and be filled. If the two do not meet, the hole is all zeros and takes nothing away.
    context_->addRect(intersectRects(rect, hole));
    context_->fill(color);
}

void Canvas::fillGradient(const ViewRect& rect, Color top, Color bottom)
{
    const Pattern gradient(cairo_pattern_create_linear(0, rect.y, 0, rect.bottom()));
    cairo_pattern_add_color_stop_rgba(gradient.get(), 0, top.red, top.green, top.blue, top.alpha);
    cairo_pattern_add_color_stop_rgba(gradient.get(), 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
    // The context takes its own reference to the pattern, so `gradient` may let go at the end of
    // the call.
    cairo_set_source(context_->cairo, gradient.get());
    context_->addRect(rect);
    cairo_fill(context_->cairo);
}

void Canvas::fillCircle(ViewPoint center, double radius, Color color)
{
    cairo_arc(context_->cairo, center.x, center.y, radius, 0, kFullTurn);
    context_->fill(color);
}

void Canvas::strokeRect(const ViewRect& rect, const Pen& pen, double cornerRadius)
{
    context_->addRect(rect, cornerRadius);
    context_->stroke(pen);
}

void Canvas::strokePolygon(const Polyline& corners, const Pen& pen)
{
    context_->addLine(corners);
    cairo_close_path(context_->cairo);
    context_->stroke(pen);
}

void Canvas::strokeLines(const std::vector<Polyline>& lines, const Pen& pen)
{
    for (const auto& line : lines)
        context_->addLine(line);
    context_->stroke(pen);
}

void Canvas::strokeArc(ViewPoint center, double radius, double share, const Pen& pen)
{
    // Angle 0 points right, so a quarter turn back is the top. A share of 0.25 ends at angle 0, on
    // the right.
    cairo_arc(context_->cairo, center.x, center.y, radius, -kQuarterTurn, share * kFullTurn - kQuarterTurn);
    context_->stroke(pen);
}

void Canvas::drawImage(const Image& image, const ViewRect& rect)
{
    // An empty image would mean a division by zero below, and an empty rectangle a scale of 0,
    // which puts a Cairo context into a lasting error state.
    if (image.empty() || rect.size().empty())
        return;
    const Image colored = convertImage(image, PixelFormat::Bgra32);
    // Cairo only reads a source, but has no constant surfaces.
    const Surface source =
        surfaceOver(const_cast<std::uint8_t*>(colored.pixels().data()), colored.width(), colored.height());

    cairo_t* cairo = context_->cairo;
    cairo_save(cairo);
    // The path is added before the scaling and so stays in the caller's points. What follows maps
    // image pixels to the rectangle: 200 pixels across 50 points give a scale of 0.25.
    context_->addRect(rect);
    cairo_translate(cairo, rect.x, rect.y);
    cairo_scale(cairo, rect.width / image.width(), rect.height / image.height());
    cairo_set_source_surface(cairo, source.get(), 0, 0);
    // Repeats the edge pixels outwards. Otherwise smoothing would mix transparent surroundings
    // into the border of a scaled image.
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

void Canvas::drawText(const std::string& text, const ViewRect& rect, double fontSize, Color color)
{
    if (text.empty() || rect.size().empty())
        return;
    cairo_t* cairo = context_->cairo;
    cairo_text_extents_t extents{};
    cairo_set_font_size(cairo, fontSize);
    cairo_text_extents(cairo, text.c_str(), &extents);
    // Text 200 wide in a rectangle of 100 gets half the font size. It is measured again because
    // the height and bearings change as well.
    if (extents.width > rect.width) {
        cairo_set_font_size(cairo, fontSize * rect.width / extents.width);
        cairo_text_extents(cairo, text.c_str(), &extents);
    }

    const ViewPoint center = rect.center();
    // Centres the inked box, not the baseline. The bearings lead from the text origin to the top
    // left of the ink: with a centre at y 20, a height of 10 and a `y_bearing` of -10, the
    // baseline lies at 25 and the ink spans 15 to 25.
    cairo_move_to(cairo, center.x - extents.width / 2 - extents.x_bearing,
                  center.y - extents.height / 2 - extents.y_bearing);
    context_->setColor(color);
    cairo_show_text(cairo, text.c_str());
    // `cairo_show_text` leaves a current point behind the text, from which the arc of a following
    // circle would draw a line.
    cairo_new_path(cairo);
}

void Canvas::drawTranslated(ViewPoint origin, const Drawing& drawing)
{
    cairo_save(context_->cairo);
    cairo_translate(context_->cairo, origin.x, origin.y);
    drawing();
    cairo_restore(context_->cairo);
}

void Canvas::drawClipped(const ViewRect& rect, const Drawing& drawing)
{
    cairo_save(context_->cairo);
    context_->addRect(rect);
    cairo_clip(context_->cairo);
    drawing();
    cairo_restore(context_->cairo);
}

void Canvas::drawTranslucent(double opacity, const Drawing& drawing)
{
    if (opacity >= 1) {
        drawing();
    } else if (opacity > 0) {
        // The group collects the drawing at full strength and is then painted once, so overlapping
        // shapes do not show through each other. At an opacity of 0 or less, `drawing` is not even
        // called.
        cairo_push_group(context_->cairo);
        drawing();
        cairo_pop_group_to_source(context_->cairo);
        cairo_paint_with_alpha(context_->cairo, opacity);
    }
}

Image Canvas::image() const
{
    // Cairo may hold back drawing until a flush, so the buffer must not be read before it.
    cairo_surface_flush(context_->surface.get());
    return {context_->width, context_->height, PixelFormat::Bgra32, context_->pixels};
}

} // namespace skaldo
