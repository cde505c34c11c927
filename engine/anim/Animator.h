#pragma once
// Plays an AnimatorController on its object: keeps the parameters, runs the
// current state's clip on the object and its children every frame, fires the
// clip's events and takes the transitions whose conditions hold.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace wl {

class Animator : public Component {
public:
    // Resets the parameters to the controller's defaults and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names, or a parameter of another type, log a warning and change nothing.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Unknown names read as false / 0.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Switches at once; the state's clip starts from `normalizedTime` on the next
    // evaluation. Returns false (and logs) for an unknown state.
    bool Play(std::string_view stateName, float normalizedTime = 0);
    // Empty while there is no state.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    // Time in the current state over its clip's length (a state without a clip
    // counts one second). Keeps growing past 1 on a state that plays once.
    float normalizedTime() const;

    // Advances the current state by `deltaSeconds` (scaled by the speeds), applies
    // its clip, fires the events passed and takes at most one transition.
    void Evaluate(float deltaSeconds);

    void OnUpdate() override;

    float speed = 1;
    // Menus animate while the game is paused.
    bool useUnscaledTime = false;

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    Value* FindValue(std::string_view name, AnimatorParameterType type, bool warn);
    const Value* FindValue(std::string_view name) const;
    bool Holds(const AnimatorCondition& c) const;
    bool ExitTimeReached(const AnimatorTransition& t, float previousTime) const;
    const AnimatorTransition* ChooseTransition(float previousTime) const;
    void EnterState(int index, float timeSeconds);
    float StateLength() const;
    void ApplyCurrentClip(float previousTime, bool includeStart);
    // False when an event left the state it was fired from.
    bool Advance(float deltaSeconds, float& previous);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;  // parallel to the controller's parameters
    int state_ = -1;
    float stateTime_ = 0;  // seconds since the state started, not wrapped
    bool freshState_ = false;
    unsigned stateSerial_ = 0;  // counts state entries, so an event that switches state stops the old clip
    std::vector<EulerMemory> eulerMemory_;
};

}  // namespace wl
