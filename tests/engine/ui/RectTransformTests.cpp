/*
 * Checks where RectTransform and Canvas put rectangles, both in their parent's space and in window
 * pixels. The tests set anchors, pivot, position and size, then read the result back through rect,
 * position and GetCorners. Canvas tests resize the window and expect the scale, the canvas size
 * and the elements on it to follow. The last two count how many rects are laid out again after a
 * change and feed in NaN, infinity and zero scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

class RectLayout : public test::UiGame {};

// One child's settings and the rect they should give. The expected x and y are the lower left
// corner, with y growing upward.
struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in the parent's space, parent 400x200 centred on its pivot
};

}  // namespace

TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectInsideItsParent) {
    // Size is the anchor span plus sizeDelta: stretched with margins -20 and -40 gives 380 by 160
    // in a 400 by 200 parent. For the top-left case the anchor is at (-200, 100), the offset moves
    // the pivot to (-195, 95), and a 50 high rect hanging from it has its bottom at 45. A negative
    // width becomes 0 before the pivot applies, so x is 0 and not 5.
    const Placement cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"pivot at a corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-left anchor", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {-195, 45, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {"stretched across, fixed height at bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {-200, -90, 400, 30}},
        {"negative size clamps to nothing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 20}, {0, -10, 0, 20}},
    };
    RectTransform& parent = RectTransform::Create("parent");
    parent.SetSizeDelta({400, 200});
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = RectTransform::Create(c.name, &parent);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        // rect() is measured from the child's own pivot, so the pivot's place in the parent is
        // added to compare both in the parent's space. In the top-left case (-195, 95) plus (0,
        // -50) gives (-195, 45).
        const Vector2 at = rt.localPositionInParent();
        const Rect& r = rt.rect();
        EXPECT_NEAR(at.x + r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y + r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(RectLayout, ChangingTheSizeKeepsTheAnchorsAndFollowsTheParent) {
    RectTransform& parent = RectTransform::Create("parent");
    parent.SetSizeDelta({400, 200});
    RectTransform& bar = RectTransform::Create("bar", &parent);
    bar.SetAnchors({0, 0}, {1, 0});
    // The anchors span the parent's 400, so a width of 300 amounts to a size delta of -100. Moving
    // the anchors instead would give the same width now but lose the stretching checked below.
    bar.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
    EXPECT_EQ(bar.anchorMin(), Vector2(0, 0));
    EXPECT_EQ(bar.anchorMax(), Vector2(1, 0));
    EXPECT_FLOAT_EQ(bar.rect().width, 300);
    // Stretched anchors keep the 100 margin when the parent grows.
    parent.SetSizeDelta({600, 200});
    EXPECT_FLOAT_EQ(bar.rect().width, 500);
}

TEST_F(RectLayout, AMatchingCanvasScalesFromThePortraitReferenceMatchingHalfWidthHalfHeight) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the square root of the width ratio times the height ratio against 1080 by 1920.
    // At 1920 by 1080 the ratios 1.778 and 0.5625 cancel out to 1.
    const Case cases[] = {{1080, 1920, 1.0f}, {540, 960, 0.5f}, {2160, 3840, 2.0f},
                          // A wide window: the geometric mean of the two ratios.
                          {1920, 1080, std::sqrt((1920.0f / 1080.0f) * (1080.0f / 1920.0f))}};
    Canvas& canvas = MakeCanvas();
    canvas.scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    RectTransform& box = Element("box", canvas.rectTransform(), {100, -320}, {200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No frame is stepped between the resize and the reads, so the new size must show at once.
        Screen::SetResolution(c.w, c.h);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        const Vector2 size = canvas.canvasSize();
        EXPECT_NEAR(size.x * c.scale, static_cast<float>(c.w), 1e-2f);
        // (100, -320) from the centre, in pixels.
        const Vector2 p = box.position();
        EXPECT_NEAR(p.x, c.w * 0.5f + 100 * c.scale, 1e-2f);
        EXPECT_NEAR(p.y, c.h * 0.5f - 320 * c.scale, 1e-2f);
    }
}

// Expand, every canvas's own way unless it asks for another, fits the whole
// portrait reference into any window: the smaller of the two ratios, the
// canvas growing along the other side, and an element anchored to a corner
// staying in that corner of the screen.
TEST_F(RectLayout, ACanvasFitsThePortraitReferenceIntoAnyWindow) {
    struct Case {
        int w, h;
        float scale;
    };
    // At 1280 by 720 the ratios are 1.185 and 0.375; the smaller wins, so the canvas is 1920 units
    // high and about 3413 wide.
    const Case cases[] = {{1080, 1920, 1.0f}, {540, 960, 0.5f},  {720, 1280, 720.0f / 1080.0f},
                          {1280, 720, 720.0f / 1920.0f}, {1920, 1080, 1080.0f / 1920.0f},
                          {1080, 2400, 1.0f},             {3440, 1440, 1440.0f / 1920.0f}};
    Canvas& canvas = MakeCanvas();
    RectTransform& corner = Element("corner", canvas.rectTransform(), {-110, -120}, {150, 150});
    // With both anchors at the top right, the element's (-110, -120) is measured from that corner
    // instead of the centre.
    corner.SetAnchors({1, 1}, {1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        const Vector2 size = canvas.canvasSize();
        EXPECT_GE(size.x, Canvas::REFERENCE_WIDTH - 0.01f);
        EXPECT_GE(size.y, Canvas::REFERENCE_HEIGHT - 0.01f);
        // Both sides being at least the reference would also hold for a scale that is too small;
        // one side matching exactly rules that out.
        EXPECT_TRUE(std::abs(size.x - Canvas::REFERENCE_WIDTH) < 0.01f ||
                    std::abs(size.y - Canvas::REFERENCE_HEIGHT) < 0.01f)
            << "one side of the reference fills the screen";
        const Vector2 p = corner.position();
        // At 1280 by 720 the offsets shrink with the scale: 1280 - 41.25 = 1238.75 across and 720
        // - 45 = 675 up.
        EXPECT_NEAR(p.x, c.w - 110 * c.scale, 1e-2f);
        EXPECT_NEAR(p.y, c.h - 120 * c.scale, 1e-2f);
    }
}

TEST_F(RectLayout, CornersFollowScaleAndRotationOfTheParents) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Element("panel", canvas.rectTransform(), {100, 0}, {400, 400});
    RectTransform& icon = Element("icon", panel, {100, 0}, {50, 50});
    panel.transform().SetLocalScale({2, 2, 1});
    panel.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The icon sits 100 to the right of the panel's pivot: scaled to 200 and turned to point up.
    const Vector2 p = icon.position();
    // The panel's pivot is at 540 + 100 = 640 across and 960 up; the turned offset of 200 changes
    // only the height, giving (640, 1160).
    EXPECT_NEAR(p.x, 540 + 100, 1e-3f);
    EXPECT_NEAR(p.y, 960 + 200, 1e-3f);
    const auto corners = icon.GetCorners();
    // Corners 0 and 2 are opposite. The icon's side of 50 is doubled to 100, so the diagonal is
    // 100 times the square root of 2.
    EXPECT_NEAR(glm::length(corners[2] - corners[0]), std::sqrt(2.0f) * 100, 1e-3f);
    EXPECT_TRUE(icon.ContainsDrawingPoint({640, 1160}));
    // Half the scaled side is 50, so a point 60 to the right is just outside. The unscaled half
    // side of 25 would not tell the two apart here.
    EXPECT_FALSE(icon.ContainsDrawingPoint({640 + 60, 1160}));
}

TEST_F(RectLayout, OnlyRectsThatChangedAreLaidOutAgain) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Element("panel", canvas.rectTransform());
    for (int i = 0; i < 20; ++i) Element("child", panel, {0, 0}, {10, 10});
    // Lets the first layout of the new elements finish, so that it is not counted below.
    StepFrames(1);

    RectTransform::ResetRelayoutCount();
    StepFrames(2);
    EXPECT_EQ(RectTransform::relayoutCount(), 0) << "nothing changed";

    panel.SetAnchoredPosition({30, 40});  // moves, children keep their local rects
    StepFrames(1);
    EXPECT_EQ(RectTransform::relayoutCount(), 1);

    RectTransform::ResetRelayoutCount();
    panel.SetSizeDelta({300, 300});  // children are placed relative to its rect
    StepFrames(1);
    // The panel and its 20 children, each laid out once.
    EXPECT_EQ(RectTransform::relayoutCount(), 21);
}

TEST_F(RectLayout, NonFiniteValuesAndZeroSizesNeverPutNaNInTheLayout) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Canvas& canvas = MakeCanvas();
    RectTransform& zero = Element("zero", canvas.rectTransform(), {0, 0}, {0, 0});
    RectTransform& child = Element("child", zero, {10, 10}, {50, 50});
    child.SetAnchoredPosition({nan, 5});
    child.SetSizeDelta({inf, 1});
    child.SetPivot({nan, nan});
    child.SetAnchors({nan, 0}, {0, inf});
    // A zero scale has no inverse, so a point cannot be mapped back into the rect, and the hit
    // test below has to answer without one.
    zero.transform().SetLocalScale({0, 0, 1});  // a panel scaled to nothing, as a popup starts
    StepFrames(1);
    const Rect& r = child.rect();
    // This is still the size and pivot the child was created with. The height stayed 50 although 1
    // was finite, so one bad component makes the whole call be ignored.
    EXPECT_EQ(r, (Rect{-25, -25, 50, 50}));
    for (const Vector2& c : child.GetCorners()) {
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    }
    EXPECT_FALSE(child.ContainsDrawingPoint(CENTRE)) << "a rect scaled to nothing catches nothing";
}
