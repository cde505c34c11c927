#pragma once
// The boats' own pictures for the store, the boat list and the gallery: each
// boat's model, taken once by the model camera into a texture when the game
// scene first starts, and registered as the interface sprite its catalog
// entry names as its icon ("boat-canoe"). Every widget that shows a boat's
// icon then shows that boat. Without a drawing backend (headless) no picture
// is taken and the widgets keep the generic boat icon.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace wl {

class ModelCamera;
class Texture;

class BoatPictures : public Component {
public:
    // Where the models stand while their pictures are taken: far off the
    // play field, out of every other camera's view.
    static constexpr Vector3 STUDIO{-1000.0f, 0.0f, 0.0f};
    // Pictures are drawn this many times larger each way and averaged down,
    // for smooth edges.
    static constexpr int SUPERSAMPLE = 2;
    // The camera's view: its field of view, and the way it looks at a model
    // (from behind the stern and below the deck, as the game's camera does).
    static constexpr float FIELD_OF_VIEW = 30.0f;
    // Room left round the model, as a share of its reach.
    static constexpr float MARGIN = 1.06f;
    static constexpr Vector3 VIEW_FROM{0.0f, -0.55f, -1.0f};
    // The model's turn about its up axis, so the bow points up and to the right.
    static constexpr float YAW = -35.0f;

    // The studio in the current scene: the holder, its model camera and this component.
    static BoatPictures& Build();

    // How many pictures exist; taking happens once in a process.
    static int count() { return static_cast<int>(pictures_.size()); }
    // Milliseconds the last taking cost, for the development figures.
    static double lastMilliseconds() { return lastMs_; }

    void OnStart() override;
    // Takes the picture of every boat of the catalog with this object's
    // model camera; returns how many were taken.
    int TakeAll();

    WL_STATICS_RESET(BoatPictures);

private:
    bool TakeOne(ModelCamera& settings, const std::string& key, const std::string& name);

    static inline std::vector<std::shared_ptr<Texture>> pictures_;
    static inline bool taken_ = false;
    static inline double lastMs_ = 0;
};

}  // namespace wl
