#pragma once
// The inventory item widget: shows one inventory item definition (its
// picture and name) given its key, with the count owned when more than one.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "kit/economy/ItemDefinition.h"

namespace wl {
class Image;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::economy {

class InventoryItemWidget : public Component {
public:
    static constexpr Vector2 SIZE{280.0f, 320.0f};

    // A widget of SIZE as the last child of `parent`, showing nothing until a key is set.
    static InventoryItemWidget& Build(RectTransform& parent);
    // The picture and name parts of `root`'s widget, added to an existing object.
    static InventoryItemWidget& BuildOn(RectTransform& root);

    const std::string& definitionKey() const { return definitionKey_; }
    void SetDefinitionKey(std::string key);
    // Null while the economy is not initialised or the key is unknown.
    const ItemDefinition* definition() const;
    // How many the player owns.
    std::size_t count() const;

    Image* icon() const { return icon_.get(); }
    Text* nameText() const { return nameText_.get(); }
    void SetParts(Image* icon, Text* nameText);

    void Refresh();
    void OnEnable() override;

private:
    std::string definitionKey_;
    std::string pictureOf_;
    Ref<Image> icon_;
    Ref<Text> nameText_;
};

}  // namespace wl::economy
