#pragma once
// The settings of one boat picture: the camera that takes it, the size of
// the picture, the picture itself once taken, the surface the camera draws
// into, the model it is pointed at and, when set, the name the picture goes
// by instead of its model's. It does nothing itself; BoatPictures takes the
// pictures with it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace wl {

class Camera;
class RenderTexture;
class Texture;

class ModelCamera : public Component {
public:
    Ref<Camera> cam;
    glm::ivec2 resolution{256, 256};
    std::shared_ptr<Texture> result;
    std::shared_ptr<RenderTexture> renderTexture;
    Ref<SceneObject> target;
    std::string fileNameOverride;
};

}  // namespace wl
