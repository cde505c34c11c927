/*
 * Checks where layout groups place and size their children: rows and columns, grids, nested
 * groups, measured texts and zero sizes. A test builds elements under a group, sets the layout
 * options, steps a frame and compares the resulting boxes within a small tolerance. Boxes are read
 * after the step, so the groups have had a frame to act on the changes. They are converted from
 * pivot-relative coordinates with y upwards to top-left ones with y downwards, which keeps the
 * expected numbers easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

// A 400x200 group; each child's placement is read as (left, top, width, height)
// measured from the group's top-left corner, y downwards.
class Layouts : public test::UiGame {
protected:
    Layouts() : canvas(MakeCanvas()), group(Element("group", canvas.rectTransform(), {0, 0}, {400, 200})) {}

    // Creates the children in the order of the sizes, which is also the order in which the groups
    // place them. It returns pointers because a vector cannot hold references.
    std::vector<RectTransform*> Children(std::vector<Vector2> sizes) {
        std::vector<RectTransform*> out;
        for (Vector2 s : sizes) out.push_back(&Element("child", group, {0, 0}, s));
        return out;
    }

    // Steps a frame before reading, so edits made just before the call show in the result. Each
    // call therefore also advances the game.
    Vector4 Placement(RectTransform& child) {
        StepFrames(1);
        // Subtracting the group's min, (-200, -100) for a centred pivot, measures from its lower
        // left corner. The return value then flips y: a 50 high child whose lower edge is 150 up
        // gives 200 - (150 + 50) = 0 from the top.
        const Vector2 at = child.localPositionInParent() - group.rect().min();
        const Rect& r = child.rect();
        return {at.x + r.x, group.rect().height - (at.y + r.y + r.height), r.width, r.height};
    }

    // The size check is an ASSERT because the loop indexes both vectors with the same i. On
    // failure it leaves only this helper, and the calling test goes on.
    static void ExpectPlacements(const std::vector<Vector4>& actual, const std::vector<Vector4>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(actual[i][k], expected[i][k], 1e-3f) << "child " << i << " value " << k;
    }

    // Has to stay declared before group: members are initialised in declaration order, and group
    // is created under canvas.rectTransform().
    Canvas& canvas;
    RectTransform& group;
};

// One row or column setup; vertical picks the component, and the options are copied onto it before
// the frame step.
struct LinearCase {
    const char* name;
    bool vertical;
    float spacing;
    RectOffset padding;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    std::vector<Vector4> expected;  // children 100x50 and 60x30
};

}  // namespace

TEST_F(Layouts, LinearGroupsPlaceChildrenAsConfigured) {
    // In the padded, centred row the content is 100 + 10 + 60 = 170 wide, leaving 400 - 20 - 170 =
    // 210; half of that plus the left padding puts the first child at 125. Expanded slots share
    // the spare 400 - 160 = 240 equally, so the first slot is 220 wide and the second child starts
    // there, though neither child grows. With sizes controlled as well, (400 - 20 - 20) / 2 = 180
    // is both slot and child width.
    const LinearCase cases[] = {
        {"row, top left, sizes kept", false, 10, {}, TextAnchor::UpperLeft, false, false, false, false,
         {{0, 0, 100, 50}, {110, 0, 60, 30}}},
        {"row, padded, centred", false, 10, {20, 0, 10, 0}, TextAnchor::MiddleCenter, false, false, false, false,
         {{125, 80, 100, 50}, {235, 90, 60, 30}}},
        {"row, lower right", false, 0, {}, TextAnchor::LowerRight, false, false, false, false,
         {{240, 150, 100, 50}, {340, 170, 60, 30}}},
        {"row, expanded slots without sizing", false, 0, {}, TextAnchor::UpperLeft, false, false, true, false,
         {{0, 0, 100, 50}, {220, 0, 60, 30}}},
        {"row, sizes controlled and expanded fill the group", false, 20, {10, 10, 10, 10}, TextAnchor::UpperLeft, true,
         true, true, true, {{10, 10, 180, 180}, {210, 10, 180, 180}}},
        {"column, top centre", true, 5, {0, 0, 10, 0}, TextAnchor::UpperCenter, false, false, false, false,
         {{150, 10, 100, 50}, {170, 65, 60, 30}}},
        {"column, heights controlled without expansion shrink to preferred (none)", true, 0, {}, TextAnchor::UpperLeft,
         true, true, false, false, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& g = Element(c.name, canvas.rectTransform(), {0, 0}, {400, 200});
        // One branch is cast to the base class so that both have a common type. Without it the
        // conditional would mix two sibling classes and not compile.
        LinearLayoutGroup& layout = c.vertical ? static_cast<LinearLayoutGroup&>(g.sceneObject().AddComponent<VerticalLayoutGroup>())
                                               : g.sceneObject().AddComponent<HorizontalLayoutGroup>();
        layout.spacing = c.spacing;
        layout.padding = c.padding;
        layout.childAlignment = c.alignment;
        layout.childControlWidth = c.controlWidth;
        layout.childControlHeight = c.controlHeight;
        layout.childForceExpandWidth = c.expandWidth;
        layout.childForceExpandHeight = c.expandHeight;
        // Neither child has a LayoutElement, so its preferred size counts as 0 once the group
        // controls sizes. That is why the last case expects empty boxes, while in the controlled
        // and expanded row the full 180 comes from expansion.
        RectTransform& a = Element("a", g, {0, 0}, {100, 50});
        RectTransform& b = Element("b", g, {0, 0}, {60, 30});
        StepFrames(1);
        // Same conversion as Placement, but against this case's own group and without stepping
        // another frame.
        const auto place = [&](RectTransform& child) {
            const Vector2 at = child.localPositionInParent() - g.rect().min();
            const Rect& r = child.rect();
            return Vector4(at.x + r.x, g.rect().height - (at.y + r.y + r.height), r.width, r.height);
        };
        ExpectPlacements({place(a), place(b)}, c.expected);
        // Keeps the groups of finished cases from staying active under the shared canvas while
        // later cases run.
        g.sceneObject().SetActive(false);
    }
}

TEST_F(Layouts, LayoutElementsSetSizesAndCanLeaveTheLayout) {
    auto& row = group.sceneObject().AddComponent<HorizontalLayoutGroup>();
    row.childControlWidth = row.childControlHeight = true;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    auto kids = Children({{10, 10}, {10, 10}, {10, 10}});
    auto& first = kids[0]->sceneObject().AddComponent<LayoutElement>();
    first.SetPreferredWidth(120);
    first.SetPreferredHeight(40);
    auto& second = kids[1]->sceneObject().AddComponent<LayoutElement>();
    second.SetPreferredWidth(80);
    second.SetFlexibleWidth(1);  // takes the free width
    kids[2]->sceneObject().AddComponent<LayoutElement>().SetPreferredWidth(50);
    // The preferred widths add up to 120 + 80 + 50 = 250, and the free 150 goes to the only
    // flexible child, making it 230 wide and starting the third at 350. The second and third set
    // no preferred height, so theirs is 0.
    ExpectPlacements({Placement(*kids[0]), Placement(*kids[1]), Placement(*kids[2])},
                     {{0, 0, 120, 40}, {120, 0, 230, 0}, {350, 0, 50, 0}});

    // Leaving the layout (a widget sliding away) closes the gap.
    kids[1]->sceneObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    ExpectPlacements({Placement(*kids[0]), Placement(*kids[2])}, {{0, 0, 120, 40}, {120, 0, 50, 0}});
    // An inactive child leaves it too, and comes back when active.
    kids[0]->sceneObject().SetActive(false);
    // The second child is still ignored here, so with the first inactive the third is the only one
    // left in the row and starts at 0.
    EXPECT_NEAR(Placement(*kids[2]).x, 0, 1e-3f);
    kids[0]->sceneObject().SetActive(true);
    EXPECT_NEAR(Placement(*kids[2]).x, 120, 1e-3f);
}

TEST_F(Layouts, GridFillsCellsFromItsStartCorner) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        std::vector<Vector2> cells;  // (left, top) of the five children
    };
    using G = GridLayoutGroup;
    // Cells repeat every 110 across and 60 down. Three columns need 3 * 100 + 2 * 10 = 320 and fit
    // into 400, while four would need 430, so flexible rows hold three. Starting from the upper
    // right reverses the order inside that 320 wide block, so the first cell is at 220, not at the
    // group's right edge of 300.
    const Case cases[] = {
        {"flexible rows of three", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"two fixed columns", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::FixedColumnCount, 2,
         {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
        {"from the upper right", G::Corner::UpperRight, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         {{220, 0}, {110, 0}, {0, 0}, {220, 60}, {110, 60}}},
        {"columns first, two rows", G::Corner::UpperLeft, G::Axis::Vertical, G::Constraint::FixedRowCount, 2,
         {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
    };
    auto& grid = group.sceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    // The children start at 1x1, so the 100x50 checked below can only come from cellSize.
    auto kids = Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One grid is reconfigured for all cases by plain field writes, and the frame step inside
        // Placement has to pick them up.
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const Vector4 p = Placement(*kids[i]);
            EXPECT_NEAR(p.x, c.cells[i].x, 1e-3f) << "child " << i;
            EXPECT_NEAR(p.y, c.cells[i].y, 1e-3f) << "child " << i;
            EXPECT_NEAR(p.z, 100, 1e-3f);
            EXPECT_NEAR(p.w, 50, 1e-3f);
        }
    }
}

TEST_F(Layouts, NestedGroupsFollowAChangeDeepInside) {
    auto& column = group.sceneObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.childControlWidth = true;
    // Keeps the rows at their preferred heights. With expansion on, the column's spare height
    // would be shared out and the next row would no longer start at 30.
    column.childForceExpandHeight = false;
    // The row has no LayoutElement of its own; the height it reports to the column has to come
    // from its cells through its layout group.
    RectTransform& row = Element("row", group);
    auto& rowLayout = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
    rowLayout.childControlHeight = true;
    RectTransform& cell = Element("cell", row);
    cell.sceneObject().AddComponent<LayoutElement>().SetPreferredHeight(30);
    RectTransform& below = Element("below", group);
    below.sceneObject().AddComponent<LayoutElement>().SetPreferredHeight(20);
    EXPECT_NEAR(Placement(below).y, 30, 1e-3f);

    // A taller cell inside the row pushes the next row down.
    cell.sceneObject().GetComponent<LayoutElement>()->SetPreferredHeight(70);
    EXPECT_NEAR(Placement(below).y, 70, 1e-3f);
    // So does a new, taller cell added to the row.
    Element("tall", row).sceneObject().AddComponent<LayoutElement>().SetPreferredHeight(90);
    // A row is as tall as its tallest cell: 90 beside 70 gives 90, not the sum of 160.
    EXPECT_NEAR(Placement(below).y, 90, 1e-3f);
}

TEST_F(Layouts, TextsAskForTheirMeasuredSize) {
    auto& column = group.sceneObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = column.childControlWidth = true;
    column.childForceExpandHeight = false;
    RectTransform& label = Element("label", group);
    Text& text = label.sceneObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("one line");
    RectTransform& below = Element("below", group);
    // The label is the first child and no spacing is set, so the top of the element below equals
    // the label's height.
    const float oneLine = Placement(below).y;
    EXPECT_GT(oneLine, 30);
    text.SetText("a much longer caption that cannot fit on one line of four hundred units");
    // The longer caption has to wrap to at least two lines; the factor is a little under 2 to
    // leave some slack.
    EXPECT_GT(Placement(below).y, oneLine * 1.9f);
}

TEST_F(Layouts, EmptyGroupsAndZeroSizesStayFinite) {
    auto& row = group.sceneObject().AddComponent<HorizontalLayoutGroup>();
    row.childControlWidth = true;
    row.spacing = 10;
    // The group runs a frame with no children at all, then gets two of zero size. The spacing of
    // 10 is then more than its zero width, and a share computed by dividing by a zero total would
    // show up as NaN or infinity.
    group.SetSizeDelta({0, 0});
    StepFrames(1);
    auto kids = Children({{0, 0}, {0, 0}});
    for (RectTransform* k : kids) {
        const Vector4 p = Placement(*k);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(p[i]));
    }
}
