/*
 * Makes test pictures of symbols. render() takes the drawing of the Zint library, while draw() and
 * drawBars() start from modules or widths; these three draw a clean master and pass it to
 * photograph(), which adds the distortions in a fixed order. Both sides get the master's scale
 * from masterModuleSize(), so a master drawn at another size would come out wrong. The remaining
 * functions combine finished pictures, measure them or make random ones that depend only on their
 * seed.
 */
#include "support/engine/render.h"

#include "engine/image/turn.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace skaldo::test {
namespace {

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

constexpr int kDefaultBarHeight = 30; // modules
constexpr std::uint8_t kMidGray = 128;

Symbol encode(int symbology, std::string_view data, const RenderOptions& options)
{
    Symbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->option_1 = options.option1;
    symbol->option_2 = options.option2;
    symbol->option_3 = options.option3;
    symbol->input_mode = options.gs1 ? GS1_MODE : DATA_MODE;
    symbol->height = options.height;
    symbol->show_hrt = 0;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    // Runs last, so it can override any of the options above.
    if (options.configure)
        options.configure(*symbol);

    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // Results below ZINT_ERROR are warnings, and the symbol is still used.
    if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(data.size())) >= ZINT_ERROR)
        throw std::invalid_argument(symbol->errtxt);
    return symbol;
}

/** Whole pixels a module for the first drawing: exact where that is possible, else fine enough to resample. */
int masterModuleSize(const RenderOptions& options)
{
    // A module size of 3 is drawn at 3, but at 6 if it is to be tilted; 2.5 is drawn at 5.
    const bool exact = options.tilt == 0 && options.moduleSize == std::floor(options.moduleSize);
    return static_cast<int>(exact ? options.moduleSize : std::ceil(2 * options.moduleSize));
}

/** Scales and turns about the centre, averaging several samples for each pixel. */
GrayImage resampled(const GrayView& source, float scale, float degrees)
{
    constexpr int kSamples = 3; // each way

    const TQPointF axis = unitVector(toRadians(degrees));
    const TQPointF size = toPointF({source.width(), source.height()});
    // The box that holds the whole turned source: 100 x 50 at 90 degrees and scale 1 needs 50 x
    // 100.
    GrayImage picture(roundF(scale * (size.x * std::abs(axis.x) + size.y * std::abs(axis.y))),
                      roundF(scale * (size.x * std::abs(axis.y) + size.y * std::abs(axis.x))));
    const TQPointF center = toPointF({picture.width(), picture.height()}) / 2;

    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int sum = 0;
            for (int i = 0; i < kSamples * kSamples; ++i) {
                const TQPointF within = (toPointF({i % kSamples, i / kSamples}) + TQPointF{0.5f, 0.5f}) / kSamples;
                const TQPointF offset = (toPointF({x, y}) + within - center) / scale;
                // Goes backwards, from a sample in the new picture to its place in the source, so
                // that no pixel of the result is left without a value. What falls outside the
                // source is white paper.
                const TQPointF at = TQPointF{dot(offset, axis), cross(axis, offset)} + size / 2;
                const bool inside = at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
                sum += inside ? source(toInt(at.x), toInt(at.y)) : kWhite;
            }
            picture(x, y) = static_cast<std::uint8_t>(sum / (kSamples * kSamples));
        }
    }
    return picture;
}

/** Blurs along the rows and transposes, so that two calls blur both ways. */
GrayImage blurredAndTransposed(const GrayView& source, float sigma)
{
    // Three sigmas each way: a sigma of 1 takes seven weights. It must be above 0, since the
    // weights divide by it.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> weights;
    float total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += weights.emplace_back(std::exp(static_cast<float>(-i * i) / (2 * sigma * sigma)));

    GrayImage picture(source.height(), source.width());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            float sum = 0;
            // Beyond the ends of a row its outermost pixel is repeated, so the borders do not
            // darken.
            for (int i = -radius; i <= radius; ++i)
                sum += weights[i + radius] * source(std::clamp(x + i, 0, source.width() - 1), y);
            // The swapped coordinates transpose the picture; the second call swaps them back and
            // blurs the other direction.
            picture(y, x) = static_cast<std::uint8_t>(roundF(sum / total));
        }
    }
    return picture;
}

void addNoise(GrayImage& picture, float sigma)
{
    // The fixed seed gives a picture the same noise in every run.
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0, sigma);
    for (std::uint8_t& pixel : picture.pixels())
        pixel = static_cast<std::uint8_t>(std::clamp<int>(roundF(pixel + noise(random)), kBlack, kWhite));
}

GrayImage photograph(GrayImage symbol, const RenderOptions& options)
{
    if (options.mirrored)
        symbol = turnedClockwise(g_rotate90cw(symbol));
    // A tilt always comes through here, because the master is then at least twice as fine as the
    // module size.
    if (const auto master = static_cast<float>(masterModuleSize(options)); master != options.moduleSize)
        symbol = resampled(symbol, options.moduleSize / master, options.tilt);
    for (int turn = 0; turn < options.quarterTurns; ++turn)
        symbol = turnedClockwise(symbol);

    // The margin is in pixels of the finished picture and is not scaled: ten modules of 5 pixels
    // take a margin of 50. It is added before the inversion, so it turns dark along with the
    // paper.
    GrayImage picture(symbol.width() + 2 * options.margin, symbol.height() + 2 * options.margin, kWhite);
    paste(picture, symbol, {options.margin, options.margin});
    if (options.inverted) {
        for (std::uint8_t& pixel : picture.pixels())
            pixel = kWhite - pixel;
    }
    if (options.blur > 0)
        picture = blurredAndTransposed(blurredAndTransposed(picture, options.blur), options.blur);
    // Noise comes after the blur, which would otherwise smooth it away.
    if (options.noise > 0)
        addNoise(picture, options.noise);
    return picture;
}

} // namespace

GrayImage render(int symbology, std::string_view data, const RenderOptions& options)
{
    const Symbol symbol = encode(symbology, data, options);
    const float pixelsPerModuleAtScale1 = symbology == BARCODE_MAXICODE ? 10 : 2;
    // A master of 3 pixels a module needs scale 1.5, or 0.3 for MaxiCode.
    symbol->scale = static_cast<float>(masterModuleSize(options)) / pixelsPerModuleAtScale1;
    if (ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR)
        throw std::invalid_argument(symbol->errtxt);

    constexpr std::size_t kRgbBytes = 3;
    GrayImage master(symbol->bitmap_width, symbol->bitmap_height);
    const auto pixels = master.pixels();
    // The bitmap has three bytes a pixel; in a black and white drawing the first one tells enough.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = symbol->bitmap[kRgbBytes * i];
    return photograph(std::move(master), options);
}

BitMatrix encodeModules(int symbology, std::string_view data, const RenderOptions& options)
{
    const Symbol symbol = encode(symbology, data, options);
    BitMatrix modules(symbol->width, symbol->rows);
    for (int y = 0; y < modules.height(); ++y) {
        // The lowest bit of a byte is the leftmost module: x = 10 is bit 2 of byte 1. Each row of
        // the symbol gives one row here, whatever its height.
        for (int x = 0; x < modules.width(); ++x)
            modules.set(x, y, (symbol->encoded_data[y][x / 8] >> (x % 8)) & 1);
    }
    return modules;
}

GrayImage draw(const BitMatrix& modules, const RenderOptions& options, int rowHeight)
{
    const int size = masterModuleSize(options);
    GrayImage master(modules.width() * size, modules.height() * size * rowHeight);
    for (int y = 0; y < master.height(); ++y) {
        // With 3 pixels a module and a rowHeight of 30, a row of modules is 90 pixels high, so y =
        // 95 lies in row 1.
        for (int x = 0; x < master.width(); ++x)
            master(x, y) = modules.get(x / size, y / (size * rowHeight)) ? kBlack : kWhite;
    }
    return photograph(std::move(master), options);
}

GrayImage drawBars(std::string_view widths, const RenderOptions& options)
{
    std::vector<bool> dark;
    // Widths alternate, beginning with a bar: "212" gives two dark modules, one light and two
    // dark. The character after '9' works as a width of ten, which is how encodeBars() writes it.
    for (std::size_t i = 0; i < widths.size(); ++i)
        dark.insert(dark.end(), widths[i] - '0', i % 2 == 0);

    BitMatrix row(static_cast<int>(dark.size()), 1);
    for (int x = 0; x < row.width(); ++x)
        row.set(x, 0, dark[x]);
    return draw(row, options, options.height > 0 ? roundF(options.height) : kDefaultBarHeight);
}

void paste(GrayImage& page, const GrayView& picture, PointI position)
{
    // The crop is smaller than the picture where the picture sticks out, so a misfit throws before
    // a pixel is written.
    const auto place = page.view().cropped({position.x, position.y, picture.width(), picture.height()});
    if (place.bounds() != picture.bounds())
        throw std::invalid_argument("the picture does not fit on the page");
    for (int y = 0; y < picture.height(); ++y)
        std::ranges::copy(picture.row(y), place.row(y).begin());
}

GrayImage onDarkSurface(const GrayView& picture, PointI light, int dark)
{
    // A picture 100 wide with 10 of light and 20 of dark on each side gives a page 160 wide.
    const PointI border{light.x + dark, light.y + dark};
    GrayImage page(picture.width() + 2 * border.x, picture.height() + 2 * border.y, kBlack);
    paste(page, GrayImage(picture.width() + 2 * light.x, picture.height() + 2 * light.y, kWhite), {dark, dark});
    paste(page, picture, border);
    return page;
}

GrayImage sideBySide(const GrayView& left, const GrayView& right)
{
    GrayImage page(left.width() + right.width(), std::max(left.height(), right.height()), kWhite);
    paste(page, left, {0, (page.height() - left.height()) / 2});
    paste(page, right, {left.width(), (page.height() - right.height()) / 2});
    return page;
}

GrayImage oneAboveTheOther(const GrayView& top, const GrayView& bottom)
{
    // Built on sideBySide(), so the narrower picture is centred and the rest is white.
    return g_rotate90cw(sideBySide(g_rotate90cw(top), g_rotate90cw(bottom)));
}

GrayImage randomCheckers(int width, int height, unsigned seed)
{
    std::minstd_rand random(seed);
    const auto stripes = [&](int length) {
        std::vector<std::uint8_t> pixels;
        // The XOR turns each colour into the other. One stripe in eight or so is 10 pixels wide,
        // the others 1 to 3; the last may run past the length, and the surplus is not read.
        for (std::uint8_t colour = kBlack; std::ssize(pixels) < length; colour ^= kWhite)
            pixels.insert(pixels.end(), random() % 8 == 0 ? 10 : 1 + random() % 3, colour);
        return pixels;
    };
    // Both draw from one generator, so swapping these lines would change the picture of every
    // seed.
    const auto across = stripes(width);
    const auto down = stripes(height);

    GrayImage frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame(x, y) = across[x] ^ down[y];
    }
    return frame;
}

RectI inkBounds(const GrayView& picture)
{
    // Starts inside out, so that the first dark pixel sets both corners. Without any ink the width
    // and height come out negative.
    PointI first{picture.width(), picture.height()};
    PointI end;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture(x, y) < kMidGray) {
                first = {std::min(first.x, x), std::min(first.y, y)};
                // The end lies one past the last dark pixel. Rows only go up, so y needs no
                // maximum.
                end = {std::max(end.x, x + 1), y + 1};
            }
        }
    }
    return {first.x, first.y, end.x - first.x, end.y - first.y};
}

GrayImage uniformNoise(int size, unsigned seed)
{
    GrayImage noise(size, size);
    std::mt19937 random(seed);
    // The cast keeps the low eight bits, so every grey value is equally likely.
    for (std::uint8_t& pixel : noise.pixels())
        pixel = static_cast<std::uint8_t>(random());
    return noise;
}

} // namespace skaldo::test
