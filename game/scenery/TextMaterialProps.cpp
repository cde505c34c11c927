/*
 * Lets animations drive a text's face dilation and weight: registered setters write the public
 * fields, and the update passes changes on to the text.
 */
#include "game/scenery/TextMaterialProps.h"

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace wl {

void TextMaterialProps::RegisterAnimatedProperties() {
    AnimatedProperties::Register(FACE_DILATION_PROPERTY, [](SceneObject& o, float v) {
        // Objects without this component ignore the animated value.
        if (auto* props = o.GetComponent<TextMaterialProps>()) props->faceDilation = v;
    });
    AnimatedProperties::Register(FONT_WEIGHT_PROPERTY, [](SceneObject& o, float v) {
        if (auto* props = o.GetComponent<TextMaterialProps>()) props->fontWeight = v;
    });
}

void TextMaterialProps::OnStart() { tmp = GetComponent<Text>(); }

void TextMaterialProps::OnUpdate() {
    if (!tmp) return;
    if (faceDilation != _faceDilation) {
        tmp->SetFaceDilation(faceDilation);
        // Reads back what the text holds, so a value it adjusted isn't applied again every frame.
        faceDilation = _faceDilation = tmp->faceDilation();
    }
    if (fontWeight != _fontWeight) {
        tmp->SetWeight(fontWeight);
        fontWeight = _fontWeight = tmp->weight();
    }
}

}  // namespace wl
