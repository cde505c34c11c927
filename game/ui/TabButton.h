#pragma once
// One tab of a tab bar: shows its page in its own colours while selected and
// greys itself out with its off colours while another tab is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace wl {

class Image;
class TabView;

class TabButton : public Component {
public:
    Ref<TabView> tabView;
    Color offColor = Color::white();
    Color offColorIcon = Color::white();
    Ref<SceneObject> tabPage;
    Ref<Image> iconImage;
    bool selected = false;
    // Every picture of the button, its own included, and the colour each had on creation.
    std::vector<Ref<Image>> images;
    std::vector<Color> imageColors;

    void OnCreate() override;

    // The button's press handler.
    void Click();
    void On();
    void Off();
    void OnColor();
    void OffColor();
};

}  // namespace wl
