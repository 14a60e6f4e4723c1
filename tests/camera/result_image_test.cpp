#include "camera/bitmap_generator.h"
#include "camera/camera_test.h"

#include <skaldo/image_getter.h>

namespace skaldo::test {
namespace {

using testing::ElementsAre;

Image codeImage(const std::optional<ViewRect>& code, bool crop)
{
    std::optional<TQLocation> location;
    if (code)
        location = {{{{code->x, code->y},
                      {code->right(), code->y},
                      {code->right(), code->bottom()},
                      {code->x, code->bottom()}}}};
    return TQImageGetter::TQBgetBarcodeImageFromBuffer(std::vector<std::uint8_t>(640 * 480, 255), 640, 480, location,
                                                       crop);
}

TEST(CodeImage, IsOutlinedAndTurnedForTheScreen)
{
    const FakePhone phone;
    using enum InterfaceOrientation;
    const std::pair<InterfaceOrientation, ViewRect> cases[] = {
        {LandscapeRight, {95, 75, 210, 130}},
        {Portrait, {275, 95, 130, 210}},
        {LandscapeLeft, {335, 275, 210, 130}},
        {PortraitUpsideDown, {335, 275, 210, 130}},
    };
    for (const auto& [orientation, outline] : cases) {
        phone.turnTo(orientation);
        EXPECT_EQ(boundsWhere(codeImage(ViewRect{100, 80, 200, 120}, false), &Rgb::isGreen), outline);
    }
}

TEST(CodeImage, IsCroppedWithAMarginAsFarAsThePictureGoes)
{
    const auto sizeOf = [](const Image& image) { return std::pair(image.width(), image.height()); };
    EXPECT_EQ(sizeOf(codeImage(ViewRect{100, 80, 200, 120}, true)), std::pair(300, 220));
    EXPECT_EQ(sizeOf(codeImage(ViewRect{10, 400, 200, 70}, true)), std::pair(260, 130));
    EXPECT_EQ(sizeOf(codeImage(std::nullopt, true)), std::pair(640, 480));
    EXPECT_TRUE(codeImage(ViewRect{1e12, 0, 100, 100}, true).empty());
    EXPECT_TRUE(TQImageGetter::TQBgetBarcodeImageFromBuffer(std::vector<std::uint8_t>(99), 10, 10, {}, false).empty());
}

TEST(Bitmap, ComesInTwoPartsOrNotAtAll)
{
    const Image whiteOverBlack(1, 2, PixelFormat::Gray8, {255, 0});
    EXPECT_EQ(BitmapGenerator::bitmapFileHeaderDataFromImage(whiteOverBlack).size(), 54U);
    EXPECT_THAT(BitmapGenerator::bitmapDataFromImage(whiteOverBlack), ElementsAre(0, 0, 0, 255, 255, 255, 255, 255));
    EXPECT_TRUE(BitmapGenerator::bitmapDataWithFileHeaderFromImage({}).empty());
    EXPECT_TRUE(BitmapGenerator::bitmapDataFromImage({}).empty());
}

} // namespace
} // namespace skaldo::test
