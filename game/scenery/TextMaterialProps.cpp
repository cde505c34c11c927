#include "game/scenery/TextMaterialProps.h"

#include "engine/ui/Text.h"

namespace wl {

void TextMaterialProps::OnStart() { tmp = GetComponent<Text>(); }

void TextMaterialProps::OnUpdate() {
    if (!tmp) return;
    if (faceDilation != _faceDilation) {
        tmp->SetFaceDilation(faceDilation);
        faceDilation = _faceDilation = tmp->faceDilation();
    }
    if (fontWeight != _fontWeight) {
        tmp->SetWeight(fontWeight);
        fontWeight = _fontWeight = tmp->weight();
    }
}

}  // namespace wl
