#pragma once
// The intro scene "Intro": the intro clip over a dark backdrop, fitted to the
// screen's width, until "Main" takes over.
namespace wl {

class IntroScene {
public:
    static constexpr const char* NAME = "Intro";
    static constexpr int BUILD_INDEX = 0;

    static void Register();
};

}  // namespace wl
