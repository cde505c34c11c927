/*
 * Maps a property name to the function that writes one float to a scene object. A lookup searches
 * one static table first, which holds the registered setters, then a constant list of built-ins,
 * and copies a match from that list into the table. Clearing the table therefore drops registered
 * setters until they are registered again, while built-ins come back with the next lookup.
 */
#include "engine/anim/AnimatedProperties.h"

#include <array>

#include "engine/core/SceneObject.h"

namespace wl {

namespace {

template <int AXIS>
void SetLocalPosition(SceneObject& o, float v) {
    Vector3 p = o.transform().localPosition();
    p[AXIS] = v;
    o.transform().SetLocalPosition(p);
}

template <int AXIS>
void SetLocalScale(SceneObject& o, float v) {
    Vector3 s = o.transform().localScale();
    s[AXIS] = v;
    o.transform().SetLocalScale(s);
}

// The other two axes go through a read back from the rotation, which may return an equivalent but
// different triple. Clips avoid this by routing euler names to their own grouped curves.
template <int AXIS>
void SetLocalEuler(SceneObject& o, float v) {
    Vector3 e = o.transform().localEulerAngles();
    e[AXIS] = v;
    o.transform().SetLocalEulerAngles(e);
}

void SetActiveFromCurve(SceneObject& o, float v) { o.SetActive(v > 0.5f); }

struct BuiltIn {
    const char* name;
    void (*setter)(SceneObject&, float);
};

constexpr std::array<BuiltIn, 10> BUILT_INS{{
    {"localPosition.x", &SetLocalPosition<0>},
    {"localPosition.y", &SetLocalPosition<1>},
    {"localPosition.z", &SetLocalPosition<2>},
    {"localEulerAngles.x", &SetLocalEuler<0>},
    {"localEulerAngles.y", &SetLocalEuler<1>},
    {"localEulerAngles.z", &SetLocalEuler<2>},
    {"localScale.x", &SetLocalScale<0>},
    {"localScale.y", &SetLocalScale<1>},
    {"localScale.z", &SetLocalScale<2>},
    {"active", &SetActiveFromCurve},
}};

}  // namespace

std::unordered_map<std::string, AnimatedProperties::Setter>& AnimatedProperties::Custom() {
    static std::unordered_map<std::string, Setter> custom;
    return custom;
}

void AnimatedProperties::Register(std::string name, Setter setter) { Custom()[std::move(name)] = std::move(setter); }

const AnimatedProperties::Setter* AnimatedProperties::Find(std::string_view name) {
    auto& custom = Custom();
    // The table comes first, so a registered name wins over a built-in. The pointer survives later
    // insertions, but not ResetStatics.
    if (auto it = custom.find(std::string(name)); it != custom.end()) return &it->second;
    // Built-ins are copied into the table on first use so every lookup hands out
    // the same kind of pointer.
    for (const BuiltIn& b : BUILT_INS)
        if (name == b.name) return &(custom[b.name] = b.setter);
    return nullptr;
}

int AnimatedProperties::EulerAxis(std::string_view name) {
    if (name == "localEulerAngles.x") return 0;
    if (name == "localEulerAngles.y") return 1;
    if (name == "localEulerAngles.z") return 2;
    return -1;
}

void AnimatedProperties::ResetStatics() { Custom().clear(); }

}  // namespace wl
