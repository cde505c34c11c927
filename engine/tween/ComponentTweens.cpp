/*
 * Both shortcuts wrap a component property in two small lambdas for Tween::To and make the
 * component the tween's target.
 */
#include "engine/tween/ComponentTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace wl {

Tween ComponentTweens::Volume(AudioSource& source, float volume, float duration) {
    AudioSource* s = &source;
    return Tween::To([s] { return s->volume(); }, [s](float v) { s->SetVolume(v); }, volume, duration).SetTarget(s);
}

Tween ComponentTweens::MaterialColor(MeshRenderer& renderer, const std::string& property, const Color& color,
                                     float duration) {
    MeshRenderer* r = &renderer;
    // The name is turned into an id once here, so the calls made each frame pass an int and do no
    // lookup by string.
    const int id = Shader::PropertyToID(property);
    return Tween::To([r, id] { return r->material().GetColor(id); },
                     [r, id](const Color& c) { r->material().SetColor(id, c); }, color, duration)
        .SetTarget(r);
}

}  // namespace wl
