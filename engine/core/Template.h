#pragma once
// Templates of object trees (the game's prefabs) and Instantiate.
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"

namespace wl {

struct Template {
    std::string name;
    // Fills a fresh root object (already named "<name> (Clone)") with components and children.
    std::function<void(SceneObject&)> build;
};

// Builds a copy named "<name> (Clone)". Its components wake (OnCreate, OnEnable)
// once the whole tree is built.
SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);
SceneObject& Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

}  // namespace wl
