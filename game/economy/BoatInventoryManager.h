#pragma once
// The boat list of the main menu: one BoatItem entry per owned boat, in
// catalog order, rebuilt whenever the economy changes.
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace wl {

class BoatInventoryManager : public Component {
public:
    static inline BoatInventoryManager* Instance = nullptr;

    // One entry; its root carries an inventory item widget and a BoatItem.
    const Template* inventoryItemTemplate = nullptr;
    Transform* gridParent = nullptr;
    std::vector<Ref<SceneObject>> entries;

    // Rebuilds the live instance's list.
    static void DoUpdate();
    void InternalUpdate();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    WL_STATICS_RESET(BoatInventoryManager);
};

}  // namespace wl
