#pragma once
// What a popup button does: called with the popup's scene object (null when
// a caller grants a reward without showing one).
#include <functional>

namespace wl {

class SceneObject;

using PopupCallback = std::function<void(SceneObject*)>;

}  // namespace wl
