#pragma once
// Keeps presses on the interface from the game's touch control, which in
// this game steers the boat (the camera never follows a finger): it tells
// which press belongs to the interface. A finger (or, with no finger down,
// the left mouse button) that goes down over a widget is the interface's until
// it lifts: sliding off a button onto the water never turns it into steering.
// A press that starts on the water is the boat's, except while it is over a
// widget.
//
// The state is class-wide and brought up to date at most once a frame, by the
// first caller: the boat asks each frame of a run, and this component, kept in
// the game scene, looks every frame so that presses which begin between runs
// are seen as they begin.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace wl {

class DisableCameraTouchOverUI : public Component {
public:
    static constexpr int NONE = -2;
    static constexpr int MOUSE = -1;

    void OnUpdate() override { Observe(); }

    // Whether the pointer that steers (the first finger, else the held left
    // mouse button) is down and must be left to the interface this frame.
    static bool Claimed();
    // Takes in this frame's pointer; later calls in the same frame do nothing.
    static void Observe();

    WL_STATICS_RESET(DisableCameraTouchOverUI);

private:
    static inline long observedFrame_ = -1;
    static inline int pointer_ = NONE;  // the press under way: a finger id, MOUSE or NONE
    static inline bool startedOverInterface_ = false;
    static inline bool overInterface_ = false;
};

}  // namespace wl
