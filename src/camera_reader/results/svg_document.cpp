/*
 * Builds the SVG text that is laid over a frame: the scan region, then the target if there is one,
 * then an outline with a two-line label for each code. Later groups are painted over earlier ones,
 * so the codes end up on top. Percentages and corner positions are turned into image pixels first,
 * and text from a code is shortened and then escaped before it is put into the markup.
 */
#include "camera_reader/results/svg_document.h"

#include "camera_reader/results/code_types.h"

#include <fmt/core.h>

#include <algorithm>

namespace skaldo {
namespace {

constexpr int kRegionColor = 0x0000FF;

// A label is two lines of text. Lengths are in pixels.
constexpr int kLineHeight = 30;
// The label's first baseline is one line higher, so it lies 10 pixels below the code.
constexpr int kLastBaselineBelowCode = 40;
constexpr int kRoomBelowCode = 70;
constexpr int kFontSize = 24;
constexpr int kSmallFontSize = 18;
// Text of 30 stays whole, while 31 is cut to 29 plus three dots.
constexpr std::size_t kMaxWholeText = 30;
constexpr std::size_t kShortenedText = 29;

constexpr float kMinModuleSize = 0.01f;

struct Pixel {
    int x;
    int y;
};

using PixelQuad = std::array<Pixel, 4>;

/** Truncates, within bounds that keep any corner and its label in the range of an int. */
int toPixels(double length)
{
    constexpr double kFar = 1e6;
    // Converting a double that is out of range to int is undefined, hence the bounds. NaN fails
    // the comparison and so gives the lower bound instead of reaching the cast.
    return length > -kFar ? static_cast<int>(std::min(length, kFar)) : static_cast<int>(-kFar);
}

std::string group(int color, int resultId, std::string_view content)
{
    // The content goes in as it is, so callers must have escaped any text in it.
    return fmt::format("<g xml:space=\"preserve\" stroke=\"#{:06X}\" id=\"{}\">\n{}</g>\n\n", color, resultId, content);
}

std::string points(const PixelQuad& quad)
{
    std::string list;
    for (const Pixel& corner : quad)
        list += fmt::format("{},{} ", corner.x, corner.y);
    return list;
}

std::string regionPolygon(const SvgScene& scene)
{
    const int left = toPixels(scene.region.x / 100 * scene.width);
    const int top = toPixels(scene.region.y / 100 * scene.height);
    // Offset and size are truncated separately: 10.6 and 20.6 pixels put the far edge at 30.
    const int right = left + toPixels(scene.region.width / 100 * scene.width);
    const int bottom = top + toPixels(scene.region.height / 100 * scene.height);
    return fmt::format("<polygon class=\"ROI\" fill=\"none\" points=\"{}\" />\n",
                       points({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}));
}

/** A square bracket on either side of the target, with arms a third of its width. */
std::string targetBrackets(const ViewRect& percent, int imageWidth, int imageHeight)
{
    const auto scaled = [](double value, int size) {
        return static_cast<float>(value) / 100 * static_cast<float>(size);
    };
    const float left = scaled(percent.x, imageWidth);
    const float top = scaled(percent.y, imageHeight);
    const float width = scaled(percent.width, imageWidth);
    const float right = left + width;
    const float bottom = top + scaled(percent.height, imageHeight);
    // The middle third stays open. A target at 100 that is 300 wide has its arms end at 200 and
    // 300, and its right side at 400.
    const float leftArm = left + width / 3;
    const float rightArm = leftArm + width / 3;

    const auto line = [](float x1, float y1, float x2, float y2) {
        return fmt::format("<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke-width=\"4\"/>\n", x1,
                           y1, x2, y2);
    };
    return line(left, top, leftArm, top) + line(left, top, left, bottom) + line(leftArm, bottom, left, bottom) +
           line(right, top, rightArm, top) + line(right, top, right, bottom) + line(right, bottom, rightArm, bottom);
}

/** Where the label's last line starts: under the code if there is room, else over it. */
Pixel labelPosition(const PixelQuad& quad, int imageHeight)
{
    const auto [highest, lowest] = std::ranges::minmax(quad, {}, &Pixel::y);
    // In an image 480 high, a code that reaches down to 410 still has its label below, with
    // baselines at 420 and 450.
    if (lowest.y + kRoomBelowCode <= imageHeight)
        return {std::ranges::min(quad, {}, &Pixel::x).x, lowest.y + kLastBaselineBelowCode};

    // The first line sits 30 above this position, so the cases keep it from leaving the top of the
    // image. A highest corner at 100 gives 70, one at 45 stays, and one at 20 gives 50, which puts
    // the label inside the code.
    int y = highest.y;
    if (y <= kLineHeight)
        y += kLineHeight;
    else if (y > 2 * kLineHeight)
        y -= kLineHeight;
    return {std::min(quad.front().x, quad.back().x), y};
}

std::string moduleSizeSuffix(const TQResult& code)
{
    // Written as a negated comparison so that a NaN size is left out as well.
    if (!(code.moduleSizeX > kMinModuleSize) || code.type == kTypeDotCode || code.type == kTypeMicroQR ||
        code.type == kTypeMaxiCode)
        return {};
    // Square modules take the mean of both axes, so 4 and 5 give 4.50; for the other types only
    // the X size counts.
    const bool hasSquareModules = code.type == kTypeDataMatrix || code.type == kTypeQR || code.type == kTypeAztec;
    return fmt::format(", {:.2f} PPM", hasSquareModules ? (code.moduleSizeX + code.moduleSizeY) / 2 : code.moduleSizeX);
}

std::string labelledOutline(const OutlinedCode& outlined, int imageHeight)
{
    PixelQuad quad{};
    std::ranges::transform(outlined.outline, quad.begin(), [](ViewPoint corner) {
        return Pixel{toPixels(corner.x), toPixels(corner.y)};
    });

    std::string text = outlined.code.text;
    // Each character is replaced on its own, so CR LF turns into two spaces and the length stays
    // the same.
    std::ranges::replace_if(
        text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const bool isLong = text.size() > kMaxWholeText;
    // Shortening comes before escaping, so an entity such as &amp; is never cut in half and counts
    // as one character.
    if (isLong)
        text = text.substr(0, kShortenedText) + "...";

    const Pixel label = labelPosition(quad, imageHeight);
    // Both lines shrink when the text was cut, not just the line that holds it.
    const auto textLine = [&](int y, std::string_view content) {
        return fmt::format("<text x=\"{}\" y=\"{}\" font-family=\"monospace\" font-size=\"{}\"  >{}</text>\n", label.x,
                           y, isLong ? kSmallFontSize : kFontSize, content);
    };
    return fmt::format("<polygon class=\"result\" fill=\"none\" points=\"{}\" stroke-width=\"4\" />\n", points(quad)) +
           textLine(label.y - kLineHeight, xmlEscapedString(text)) +
           textLine(label.y, std::string(getSymbologyString(outlined.code.type)) + moduleSizeSuffix(outlined.code));
}

} // namespace

std::string svgDocument(const SvgScene& scene)
{
    // The view box equals the size in pixels, so one SVG unit is one image pixel and coordinates
    // need no further scaling.
    std::string svg = fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<svg id=\"{0}\" xmlns=\"http://www.w3.org/2000/svg\" "
                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                  "width=\"{1}px\" height=\"{2}px\" viewBox=\"0 0 {1} {2}\" fill=\"none\">\n",
                                  scene.resultId, scene.width, scene.height);
    svg += group(kRegionColor, scene.resultId, regionPolygon(scene));
    if (scene.target)
        svg += group(scene.targetColor, scene.resultId, targetBrackets(*scene.target, scene.width, scene.height));
    for (const OutlinedCode& code : scene.codes)
        svg += group(scene.locationColor, scene.resultId, labelledOutline(code, scene.height));
    return svg + "</svg>";
}

std::string xmlEscapedString(std::string_view text)
{
    // Text that is already escaped is escaped again, &lt; becoming &amp;lt;, so this must be
    // applied exactly once. Bytes of multi-byte UTF-8 characters match none of the cases and pass
    // through unchanged.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '>': escaped += "&gt;"; break;
        case '<': escaped += "&lt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace skaldo
