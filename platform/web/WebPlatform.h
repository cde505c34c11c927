#pragma once
// The browser backend: a WebGL2 context on the page's canvas driving the
// desktop's GL renderer, the canvas sized to its place on the page times the
// device pixel ratio, the engine with its systems installed, the page's
// touch, mouse and keyboard events as input, a hidden page or a lost focus as
// an application pause, and frames paced by WebFrameClock on the browser's
// frame callback (emscripten_set_main_loop).
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/web/WebFrameClock.h"
#include "platform/web/WebInput.h"

namespace wl {

class WebPlatform {
public:
    // Null with the reason in `error` (no WebGL2, a shader that does not build).
    static std::unique_ptr<WebPlatform> Create(const std::string& canvas, std::string& error);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    Engine& engine() { return *engine_; }
    GlRenderer& renderer() { return *renderer_; }
    WebInput& input() { return input_; }
    bool paused() const { return paused_; }

    // One browser frame callback at `now` seconds: steps and draws the game
    // when a frame of it is due. True when it stepped.
    bool Frame(double now);

private:
    WebPlatform() = default;
    void UpdateSurface();
    void UpdatePaused();
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void* self);

    std::string canvas_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    WebFrameClock clock_;
    std::unique_ptr<Engine> engine_;
    WebInput input_;
    bool hidden_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace wl
