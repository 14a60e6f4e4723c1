/*
 * Tests the view tree in three respects: drawing it into an image, finding the button for a tap,
 * and running animations on a layer. Children added later lie in front, so they are painted over
 * earlier ones and get a tap first. Frames are in the parent's coordinates, and hiding, clipping
 * or disabling a view affects what lies inside it.
 */
#include "support/platform/manual_clock.h"

#include <skaldo/view.h>

#include <gmock/gmock.h>

namespace skaldo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// The parent shares ownership of the child, so a caller may drop the returned pointer after a
// single call on it.
template <typename Kind = View>
std::shared_ptr<Kind> addTo(Layer& parent, ViewRect frame)
{
    auto child = std::make_shared<Kind>(frame);
    parent.addChild(child);
    return child;
}

TEST(ViewTree, RendersBackToFrontAtAnyScale)
{
    const auto root = std::make_shared<View>(ViewRect{0, 0, 2, 0.5});
    root->setBackgroundColor(kColorWhite);
    const auto red = addTo(*root, {0.5, 0, 1, 1});
    red->setBackgroundColor({1, 0, 0});
    red->setClipsToBounds(true);
    addTo(*red, {0.5, 0, 9, 9})->setBackgroundColor({0, 0, 1});
    const auto hidden = addTo(*root, root->bounds());
    hidden->setBackgroundColor(kColorBlack);
    hidden->setHidden(true);
    // Would put root beneath its own child. This must have no effect, since drawing such a cycle
    // would never end.
    red->addChild(root);

    // At scale 2 the root is 4 by 1 pixels, with bytes in the order blue, green, red, alpha. Red
    // covers 0.5 to 1.5, and its blue child starts at 1 and is clipped at 1.5, which leaves one
    // pixel of each between two white ones.
    const std::vector<std::uint8_t> whiteRedBlueWhite{255, 255, 255, 255, 0,   0,   255, 255,
                                                      255, 0,   0,   255, 255, 255, 255, 255};
    EXPECT_EQ(renderLayer(*root, 2), Image(4, 1, PixelFormat::Bgra32, whiteRedBlueWhite));
    for (const double scale : {0.0, -1.0, 1e9})
        EXPECT_TRUE(renderLayer(*root, scale).empty());
}

TEST(ViewTree, ATapReachesTheFrontmostButtonThatTakesIt)
{
    std::string taps;
    const auto root = std::make_shared<View>(ViewRect{0, 0, 100, 100});
    addTo<Button>(*root, {50, 50, 20, 20})->setAction([&] { taps += "back "; });
    const auto panel = addTo(*root, {40, 40, 50, 50});
    // In root's coordinates this button covers 50 to 70, the same square as the one behind it. It
    // removes itself while its action runs, so it must survive until the action returns.
    addTo<Button>(*panel, {10, 10, 20, 20})->setAction([&] {
        taps += "front ";
        panel->children().front()->removeFromParent();
    });

    EXPECT_FALSE(root->tapAt({45, 45}));
    // Disabling the panel takes its button out too, so the tap falls through to the one behind.
    // The next tap hits the front button, which then is gone, and the last goes to the back again.
    panel->setUserInteractionEnabled(false);
    root->tapAt({55, 55});
    panel->setUserInteractionEnabled(true);
    root->tapAt({55, 55});
    root->tapAt({55, 55});
    EXPECT_EQ(taps, "back front back ");
}

TEST(ViewTree, AnAnimationTellsOnceWhetherItFinished)
{
    ManualClock clock;
    std::vector<bool> stops;
    const auto layer = std::make_shared<Layer>();
    const Animation ring{.property = Animation::Property::StrokeEnd, .duration = 4s, .onStop = [&](bool finished) {
                             stops.push_back(finished);
                         }};
    layer->startAnimation(ring);
    clock.advance(3s);
    // Starting again at 3 s stops the first run, which reports false, and begins from 0, so 3 of 4
    // s later the value is 0.75.
    layer->startAnimation(ring);
    clock.advance(3s);
    EXPECT_DOUBLE_EQ(layer->animatedValue(ring.property), 0.75);
    EXPECT_THAT(stops, ElementsAre(false));

    clock.advance(1s);
    // The second run has already finished and reported true, so neither the removal nor more time
    // may report it again.
    layer->removeFromParent();
    clock.advance(9s);
    EXPECT_THAT(stops, ElementsAre(false, true));
}

} // namespace
} // namespace skaldo::test
