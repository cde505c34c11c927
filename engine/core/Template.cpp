/*
 * Builds object trees from templates: both Instantiate overloads go through Build, which creates
 * the root, runs the template's builder and then applies the optional pose.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"

namespace wl {
namespace {
SceneObject& Build(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    Engine& e = Engine::Get();
    e.BeginConstruction();
    SceneObject& root = e.CreateObject(t.name + " (Clone)", parent);
    if (t.build) t.build(root);
    // World values, set after the builder so they override the root pose it chose.
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    e.EndConstruction();
    return root;
}
}  // namespace

SceneObject& Instantiate(const Template& t, Transform* parent) { return Build(t, parent, nullptr, nullptr); }

SceneObject& Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(t, parent, &position, &rotation);
}

}  // namespace wl
