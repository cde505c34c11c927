// Interface costs: laying out and hit-testing a menu screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

RectTransform& Element(RectTransform& parent, Vector2 at, Vector2 size) {
    RectTransform& rt = RectTransform::Create("element", &parent);
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return rt;
}

// The main menu with its panels open: a title, a column of menu buttons and
// four panels of rows (icon, label, price button), 300 rect transforms in all.
std::vector<RectTransform*> BuildMenu(Canvas& canvas) {
    // The order matters to the benchmark: the six buttons come first, the panels after them.
    std::vector<RectTransform*> moving;
    RectTransform& root = canvas.rectTransform();
    RectTransform& title = Element(root, {0, 700}, {900, 200});
    title.sceneObject().AddComponent<Text>().SetText("Wakeline");
    RectTransform& buttons = Element(root, {0, -200}, {400, 1000});
    buttons.sceneObject().AddComponent<CanvasGroup>();
    auto& column = buttons.sceneObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 20;
    for (int i = 0; i < 6; ++i) {
        RectTransform& b = Element(buttons, {0, 0}, {400, 140});
        b.sceneObject().AddComponent<Image>();
        b.sceneObject().AddComponent<Button>();
        // The icon lies over its button, so it is left out of hit tests and a touch there can
        // reach the button.
        Element(b, {0, 0}, {100, 100}).sceneObject().AddComponent<Image>().raycastTarget = false;
        moving.push_back(&b);
    }
    // Title and column, then six buttons with an icon each, make 14; the canvas's own rect is not
    // counted.
    int count = 2 + 6 * 2;
    // A full panel adds 1 + 14 * 4 = 57 elements, so the count goes 14, 71, 128, 185, 242, 299 and
    // the loop ends after five panels. The canvas's rect brings the total to 300.
    for (int p = 0; count < 299; ++p) {
        // Panels alternate between x = -100 and 100 and step up by 50, so they overlap heavily and
        // a touch can lie inside several of them.
        RectTransform& panel = Element(root, {static_cast<float>(p % 2) * 200 - 100, static_cast<float>(p) * 50 - 100},
                                       {900, 1300});
        panel.sceneObject().AddComponent<Image>();
        panel.sceneObject().AddComponent<CanvasGroup>();
        auto& rows = panel.sceneObject().AddComponent<VerticalLayoutGroup>();
        // Leaves the rows at their own height of 80 instead of having the group set it.
        rows.childControlHeight = false;
        rows.spacing = 10;
        ++count;
        // A row is added whole or not at all: itself, icon, label and price button, four elements
        // within the limit of 300.
        for (int r = 0; r < 14 && count + 4 <= 300; ++r) {
            RectTransform& row = Element(panel, {0, 0}, {860, 80});
            auto& line = row.sceneObject().AddComponent<HorizontalLayoutGroup>();
            line.spacing = 10;
            Element(row, {0, 0}, {80, 80}).sceneObject().AddComponent<Image>().raycastTarget = false;
            Element(row, {0, 0}, {500, 80}).sceneObject().AddComponent<Text>().SetText("Coins per pickup");
            RectTransform& buy = Element(row, {0, 0}, {240, 80});
            buy.sceneObject().AddComponent<Image>();
            buy.sceneObject().AddComponent<Button>();
            count += 4;
        }
        moving.push_back(&panel);
    }
    return moving;
}

// One frame of a menu in motion: a tween moves one button and scales one panel,
// the changed rects are laid out again, and ten touches are hit-tested.
void BM_UiLayoutAndHitTest300(benchmark::State& state) {
    HeadlessPlatform platform;
    Screen::SetResolution(1080, 1920);
    Canvas& canvas = Canvas::Create("menu");
    const auto moving = BuildMenu(canvas);
    Canvas::UpdateAll();
    // In screen pixels, all within the 1080 x 1920 set above.
    const Vector2 touches[] = {{540, 960}, {100, 100}, {980, 1800}, {540, 300}, {300, 1200},
                               {700, 700}, {540, 1700}, {20, 960}, {1000, 500}, {540, 1000}};
    long frame = 0;
    // Comes after the first full layout, so the counter holds just the work caused by the changes
    // in the loop.
    RectTransform::ResetRelayoutCount();
    for (auto _ : state) {
        ++frame;
        RectTransform& button = *moving[static_cast<std::size_t>(frame) % 6];
        // The scale runs through seven steps from 1.0 to about 1.086. As 6 and 7 share no factor,
        // a button has a new scale each time its turn comes: button 1 gets 1.014 in frame 1 and
        // 1.0 in frame 7.
        button.transform().SetLocalScale(Vector3(1.0f + 0.1f * static_cast<float>(frame % 7) / 7.0f));
        // Skips the six buttons and cycles through the panels behind them; without any panel the
        // remainder would divide by zero.
        RectTransform& panel = *moving[6 + static_cast<std::size_t>(frame) % (moving.size() - 6)];
        // With five panels, the same one returns five frames later at a different height, so its
        // position really changes each time.
        panel.SetAnchoredPositionY(static_cast<float>(frame % 200));
        Canvas::UpdateAll();
        int hits = 0;
        for (Vector2 t : touches) hits += EventSystem::Raycast(t) != nullptr;
        // Keeps the compiler from dropping the hit tests, whose result is not used otherwise.
        benchmark::DoNotOptimize(hits);
    }
    state.counters["elements"] = static_cast<double>(FindObjectsOfType<RectTransform>().size());
    state.counters["graphics"] = static_cast<double>(canvas.items().size());
    // The total since the reset, divided by the iterations, gives the average for one frame.
    state.counters["relayouts/frame"] =
        benchmark::Counter(static_cast<double>(RectTransform::relayoutCount()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiLayoutAndHitTest300)->Unit(benchmark::kMicrosecond);

}  // namespace
