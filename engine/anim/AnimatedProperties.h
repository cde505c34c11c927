#pragma once
// The float properties a clip curve can drive, by name: the transform's local
// position, euler rotation and scale per axis, "active", and whatever the
// game's components register (a wake's alpha, a panel's offset).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Statics.h"

namespace wl {

class SceneObject;

class AnimatedProperties {
public:
    using Setter = std::function<void(SceneObject&, float)>;

    // Built in: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z and
    // active (values above 0.5 activate). Registering a built-in name replaces it.
    static void Register(std::string name, Setter setter);
    // Null for an unknown name.
    static const Setter* Find(std::string_view name);

    // Which euler axis (0..2) a rotation property drives, or -1. Clips set the
    // three axes of an object together, so an axis they leave alone keeps its value.
    static int EulerAxis(std::string_view name);

    WL_STATICS_RESET(AnimatedProperties);

private:
    static std::unordered_map<std::string, Setter>& Custom();
};

}  // namespace wl
