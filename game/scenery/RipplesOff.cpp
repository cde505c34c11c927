/*
 * Deactivates the tagged objects found at start and keeps references for their return.
 */
#include "game/scenery/RipplesOff.h"

#include "engine/core/SceneObject.h"

namespace wl {

void RipplesOff::OnStart() {
    for (SceneObject* o : SceneObject::FindObjectsWithTag("Ripples")) {
        gos.emplace_back(o);
        o->SetActive(false);
    }
}

void RipplesOff::OnDestroy() {
    for (Ref<SceneObject>& o : gos)
        if (o) o->SetActive(true);
    gos.clear();
}

}  // namespace wl
