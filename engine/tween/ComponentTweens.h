#pragma once
// Tween shortcuts for component properties outside the transform: an audio
// source's volume and a renderer's material colours. Each tween's target is
// the component, so destroying it (or Tweens::Kill on it) stops the tween.
#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace wl {

class AudioSource;
class MeshRenderer;

class ComponentTweens {
public:
    static Tween Volume(AudioSource& source, float volume, float duration);
    // A colour of the renderer's own material instance ("_Color", "_EmissionColor", ...).
    static Tween MaterialColor(MeshRenderer& renderer, const std::string& property, const Color& color,
                               float duration);
};

}  // namespace wl
