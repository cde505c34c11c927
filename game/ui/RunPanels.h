#pragma once
// The run's interface in "Main": the back-to-menu button, the continue
// backdrop, the lose panel with the game-over tally and its controls, the
// popup layer and the screen fade with its loading symbol.
namespace wl {

class SceneObject;
class Transform;

class RunPanels {
public:
    // Canvases with the panels the run controller finds by tag.
    static void Build();
    // The fade overlay under `parent` (the run controller finds it among its children).
    static SceneObject& BuildScreenFade(Transform& parent);
};

}  // namespace wl
