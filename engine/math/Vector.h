#pragma once
// Vector types of the engine: GLM's, under the names the game uses.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>

namespace wl {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Matrix4 = glm::mat4;

}  // namespace wl
