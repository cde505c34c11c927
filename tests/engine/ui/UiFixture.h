#pragma once
// A headless game with the interface installed on a 1080x1920 screen, where
// one canvas unit is one pixel and the canvas origin is the screen centre.
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {

class UiGame : public HeadlessGame {
protected:
    static constexpr Vector2 CENTRE{540.0f, 960.0f};

    UiGame() {
        Screen::SetResolution(1080, 1920);
    }

    Canvas& MakeCanvas(int sortingOrder = 0) {
        Canvas& c = Canvas::Create("canvas");
        c.sortingOrder = sortingOrder;
        return c;
    }

    // A centred element of `size` at `position` (canvas units from the parent's centre).
    static RectTransform& Element(const std::string& name, RectTransform& parent, Vector2 position = {0, 0},
                                  Vector2 size = {200, 200}) {
        RectTransform& rt = RectTransform::Create(name, &parent);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }

    static Image& Picture(const std::string& name, RectTransform& parent, Vector2 position = {0, 0},
                          Vector2 size = {200, 200}) {
        return Element(name, parent, position, size).sceneObject().AddComponent<Image>();
    }

    // Screen pixel of a canvas point (canvas units from the screen centre).
    static Vector2 Screen(Vector2 canvasPoint) { return CENTRE + canvasPoint; }

    void Tap(Vector2 canvasPoint, int finger = 0) {
        InputBackend::TouchBegan(finger, Screen(canvasPoint));
        StepFrames(1);
        InputBackend::TouchEnded(finger, Screen(canvasPoint));
        StepFrames(1);
    }

    // Finger down on `from`, moved in `steps` frames to `to`, lifted there.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int finger = 0, bool lift = true) {
        InputBackend::TouchBegan(finger, Screen(from));
        StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            InputBackend::TouchMoved(finger, Screen(from + (to - from) * (static_cast<float>(i) / steps)));
            StepFrames(1);
        }
        if (!lift) return;
        InputBackend::TouchEnded(finger, Screen(to));
        StepFrames(1);
    }
};

}  // namespace wl::test
