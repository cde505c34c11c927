#pragma once
// Lets animations drive a text's face dilation and weight (the menu title's
// swell): the wanted values are animated, and each change is written to the
// text once and then taken back as the text accepted it, so a clamped value
// is not written again every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Text;

class TextMaterialProps : public Component {
public:
    float fontWeight = 1;
    float _fontWeight = 0;
    float faceDilation = 0.01f;
    float _faceDilation = 0;
    Ref<Text> tmp;

    // Animation curves on "TextMaterialProps.faceDilation" and
    // "TextMaterialProps.fontWeight" drive the wanted values.
    static constexpr const char* FACE_DILATION_PROPERTY = "TextMaterialProps.faceDilation";
    static constexpr const char* FONT_WEIGHT_PROPERTY = "TextMaterialProps.fontWeight";
    static void RegisterAnimatedProperties();

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace wl
