#include "support/engine/scan.h"

#include "engine/geometry/line.h"
#include "engine/geometry/quad.h"
#include "engine/shared_state.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace skaldo {

void PrintTo(const TQResult& result, std::ostream* out)
{
    *out << result.typeName << ' ' << testing::PrintToString(result.bytes) << (result.isGS1 ? " (GS1)" : "");
    if (result.locationPoints) {
        for (const auto [x, y] : result.locationPoints->points)
            *out << " (" << x << ", " << y << ')';
    }
}

} // namespace skaldo

namespace skaldo::test {
namespace {

using testing::AllOf;
using testing::Field;
using testing::Optional;

class EngineResetter : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { resetEngine(); }
};

[[maybe_unused]] const bool kResetterInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<EngineResetter>().release());
    return true;
}();

std::vector<TQResult> readRecords(const GrayImage& picture, TQCodeMask families)
{
    TQB_setActiveCodes(families);
    TQB_setResultType(kResultFormRecords);

    std::uint8_t* records = nullptr;
    const int length = TQB_scanGrayscaleImage(picture.pixels().data(), picture.width(), picture.height(), &records);
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> owner(records, &std::free);
    if (length <= 0) {
        EXPECT_EQ(length, kStatusNotFound);
        return {};
    }
    return TQResults::fromBuffer({records, static_cast<std::size_t>(length)}).value().results;
}

MATCHER_P3(HasCornersNear, topLeft, bottomRight, tolerance, "")
{
    if (!arg.locationPoints)
        return false;

    Quad outline;
    std::ranges::transform(arg.locationPoints->points, outline.begin(), [](TQLocation::Point p) {
        return TQPointF{static_cast<float>(p.x), static_cast<float>(p.y)};
    });
    const auto isMet = [&](PointI corner) {
        return std::ranges::any_of(outline, [&](TQPointF p) { return distanceF(p, toPointF(corner)) <= tolerance; });
    };
    const auto [left, top] = topLeft;
    const auto [right, bottom] = bottomRight;
    return isMet({left, top}) && isMet({right, top}) && isMet({right, bottom}) && isMet({left, bottom}) &&
           lineSegmentIntersection(outline[0], outline[2], outline[1], outline[3]);
}

} // namespace

void resetEngine()
{
    sharedState().settings.set({});
    sharedState().lastResult.set({});
    sharedState().duplicates.set({});
}

std::optional<TQResult> scan(const GrayImage& picture, TQCodeMask families)
{
    const auto results = readRecords(picture, families);
    if (results.empty())
        return std::nullopt;
    EXPECT_EQ(results.size(), 1u);
    return results.front();
}

std::vector<TQResult> scanAll(const GrayImage& picture, TQCodeMask families)
{
    const int flags = TQB_getFlags(kCodeMaskNone);
    TQB_enableFlag(kCodeMaskNone, kGlobalFlagMultiCode);
    auto results = readRecords(picture, families);
    TQB_setFlags(kCodeMaskNone, flags);
    return results;
}

std::vector<std::string> bytesOf(const std::vector<TQResult>& results)
{
    std::vector<std::string> bytes(results.size());
    std::ranges::transform(results, bytes.begin(), &TQResult::bytes);
    return bytes;
}

ReadMatcher IsRead(const std::string& bytes)
{
    return Optional(Field("bytes", &TQResult::bytes, bytes));
}

ReadMatcher IsRead(const std::string& bytes, Gs1 gs1)
{
    return AllOf(IsRead(bytes), Optional(Field("isGS1", &TQResult::isGS1, gs1 == Gs1::Yes)));
}

ReadMatcher IsRead(const std::string& bytes, TQResultType type)
{
    return AllOf(IsRead(bytes), Optional(Field("type", &TQResult::type, static_cast<int>(type))));
}

ReadMatcher IsNotRead()
{
    return testing::Eq(std::nullopt);
}

ReadMatcher IsOutlinedAt(const RectI& rect, float tolerance)
{
    return Optional(HasCornersNear(std::pair(rect.left, rect.top), std::pair(rect.right(), rect.bottom()), tolerance));
}

} // namespace skaldo::test
