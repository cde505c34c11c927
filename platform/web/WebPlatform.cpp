#include "platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "platform/web/WebAudioDevice.h"

namespace wl {

namespace {
// A CSS inch holds 96 CSS pixels.
constexpr float CSS_DPI = 96.0f;
// The most canvas pixels drawn per CSS pixel, by quality level: a phone of
// device scale 3 draws at 1.5 or 2 unless it plays at the high quality, so a
// frame is a third to a half of the pixels; a slow phone's lowered quality
// lowers it too.
constexpr std::array<double, QualitySettings::LEVEL_COUNT> MAX_PIXEL_RATIO = {1.5, 2.0, 3.0};
}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create(const std::string& canvas, std::string& error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    p->canvas_ = canvas;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    // Screenshots of the page read what was drawn after the frame ended.
    attributes.preserveDrawingBuffer = true;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    p->context_ = emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Zero or a negative number means failure; the destructor likewise destroys a context only
    // when the handle is positive.
    if (p->context_ <= 0) {
        error = "this browser offers no WebGL2 context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(p->context_);
    p->renderer_ = GlRenderer::Create(error);
    if (!p->renderer_) return nullptr;
    RenderBackend::SetCurrent(p->renderer_.get());
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    Application::isMobilePlatform = true;
    // The screen gets its real size before the engine and its systems are set up.
    p->UpdateSurface();
    p->engine_ = std::make_unique<Engine>(p->clock_);
    Engine& engine = *p->engine_;
    // The same systems as the other backends, plus the real drawing.
    Input::Install(engine);
    UiSystem::Install(engine);
    RenderModel::Install(engine);
    Tweens::Install(engine);
    Physics::Install(engine);
    Audio::Install(engine);
    WebPlatform* self = p.get();
    // The raw pointer stays valid: the engine that keeps this handler belongs to the same object,
    // and passing on the unique_ptr does not move that object.
    engine.AddPhaseHandler(EnginePhase::Render, [self] { self->renderer_->Render(); });
    Audio::SetDevice(std::make_unique<WebAudioDevice>());

    p->input_.Listen(canvas.c_str());
    emscripten_set_visibilitychange_callback(self, false, &OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false, &OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false, &OnFocus);
    EmscriptenVisibilityChangeEvent visibility{};
    // The callbacks report only changes, so a page opened in a background tab must be asked for
    // its state; it is then paused before its first frame.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) p->hidden_ = visibility.hidden;
    p->UpdatePaused();
    return p;
}

// The order matters. The callbacks hold a raw pointer to this object and go first; the engine's
// render handler uses the renderer, so the engine goes before it; the renderer goes while its GL
// context still exists. A Create that fails halfway also ends here.
WebPlatform::~WebPlatform() {
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    engine_.reset();
    Audio::SetDevice(nullptr);
    if (RenderBackend::current() == renderer_.get()) RenderBackend::SetCurrent(nullptr);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

EM_BOOL WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto* self = static_cast<WebPlatform*>(data);
    self->hidden_ = e->hidden;
    self->UpdatePaused();
    return false;
}

// Serves both blur and focus; the event type tells them apart.
EM_BOOL WebPlatform::OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    auto* self = static_cast<WebPlatform*>(data);
    self->focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    // The releases of whatever was held go elsewhere.
    if (!self->focused_) self->input_.ReleaseAll();
    self->UpdatePaused();
    return false;
}

void WebPlatform::UpdatePaused() {
    // A phone's game pauses when its page goes to the background; a desktop
    // window that merely lost the focus is still in view and plays on.
    const bool paused = hidden_;
    if (!focused_ && !hidden_) input_.ReleaseAll();
    // The engine hears of a pause only when the state changes, and not before it exists.
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    if (paused) input_.ReleaseAll();
    engine_->ApplicationPause(paused);
}

void WebPlatform::UpdateSurface() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return;
    const int level = std::clamp(QualitySettings::GetQualityLevel(), 0, QualitySettings::LEVEL_COUNT - 1);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MAX_PIXEL_RATIO[static_cast<std::size_t>(level)]);
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    int currentWidth = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &currentWidth, &currentHeight);
    if (currentWidth != width || currentHeight != height)
        emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    if (width != Screen::width() || height != Screen::height()) Screen::SetResolution(width, height);
    Screen::SetDpi(CSS_DPI * static_cast<float>(ratio));
    const double left = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().left; },
                                      canvas_.c_str());
    const double top = EM_ASM_DOUBLE({ return document.querySelector(UTF8ToString($0)).getBoundingClientRect().top; },
                                     canvas_.c_str());
    input_.SetSurface(left, top, cssWidth, cssHeight, width, height);
}

bool WebPlatform::Frame(double now) {
    // While paused the clock is not asked at all, because the test stops at paused_.
    if (paused_ || !clock_.Due(now)) return false;
    // The page can change size at any time (rotation, the address bar).
    UpdateSurface();
    engine_->Step();
    input_.FollowTextEntry();
    return true;
}

}  // namespace wl
