/*
 * Builds the description that Animators play: typed parameters with defaults, states with their
 * clips, and transitions between states. Transitions hold state names that are looked up only when
 * one is taken, so they can be added before their states.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace wl {

void AnimatorController::AddParameter(AnimatorParameter p) {
    auto same = [&](const AnimatorParameter& q) { return q.name == p.name; };
    if (auto it = std::find_if(parameters_.begin(), parameters_.end(), same); it != parameters_.end()) {
        *it = std::move(p);
        // Replacing in place keeps the parameter's index, which Animator values are matched by.
        // The type may change along with the default.
        return;
    }
    parameters_.push_back(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool value) {
    AddParameter({std::move(name), AnimatorParameterType::Bool, 0, 0, value});
}

void AnimatorController::AddFloat(std::string name, float value) {
    AddParameter({std::move(name), AnimatorParameterType::Float, value, 0, false});
}

void AnimatorController::AddInteger(std::string name, int value) {
    AddParameter({std::move(name), AnimatorParameterType::Int, 0, value, false});
}

void AnimatorController::AddTrigger(std::string name) {
    AddParameter({std::move(name), AnimatorParameterType::Trigger, 0, 0, false});
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (FindState(name) >= 0) Log::Warning("anim: state '" + name + "' added twice; the first one is used");
    // A state without a clip does not loop. The flag is the state's own, so changing it on the
    // returned state leaves the clip alone.
    const bool loop = clip && clip->wrap == ClipWrap::Loop;
    states_.push_back({std::move(name), std::move(clip), 1, loop, {}});
    // The first state added is the default until SetDefaultState picks another.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) return false;
    defaultState_ = index;
    return true;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

// An empty source name is what marks a transition as leaving any state.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition({}, std::move(to)); }

// The first match wins, so a duplicate name is stored but not reached by name.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace wl
