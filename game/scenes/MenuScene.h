#pragma once
// The main-menu scene, loaded on top of "Main": the title, the menu buttons,
// the store, boats, upgrades and options panels and the upgrade bar.
namespace wl {

class MenuScene {
public:
    static constexpr const char* NAME = "Menu";
    static constexpr int BUILD_INDEX = 2;

    static void Register();
};

}  // namespace wl
