#pragma once
// The data-privacy consent dialog: a short explanation, one toggle per
// purpose with its description (which says what that purpose means when on,
// and when off), a link to the privacy notice (read offline, in a scroll
// view over the dialog) and a button that saves the choices. Every toggle
// starts off; a dialog opened again to change the choices shows them. Shown not dismissible it can only be left through that button;
// it sits on a canvas of its own above the game's and survives scene loads
// until it is answered.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {
class Button;
class ScrollRect;
class Text;
class Toggle;
}  // namespace wl

namespace wl::privacy {

struct ConsentToggleContent {
    std::string id;
    std::string label;
    std::string onDescription;
    std::string offDescription;
};

struct ConsentDialogContent {
    std::string title = "Your data, your choice";
    std::string text;
    std::vector<ConsentToggleContent> toggles;
    std::string noticeLinkLabel = "Read the privacy notice";
    std::string noticeTitle = "Privacy notice";
    // A text resource (Resources::LoadText) under the game's assets.
    std::string noticeResource = "PrivacyNotice";
    std::string confirmLabel = "Save my choices";
};

// One purpose's row; its description follows the toggle.
class ConsentToggle : public Component {
public:
    std::string id;
    Ref<Toggle> toggle;
    Ref<Text> description;
    std::string offDescription;

    const std::string& onDescription() const { return onDescription_; }
    void SetOnDescription(std::string text);
    // What the row says now: the off text while off, if it has one.
    const std::string& currentDescription() const;
    bool isOn() const;
    // Shows a choice made before (the dialog opened again), without reporting a change.
    void Show(bool on);
    void Refresh();

private:
    std::string onDescription_;
};

class ConsentDialog : public Component {
public:
    static constexpr int SORTING_ORDER = 31000;
    // Toggle id → on, for every toggle; absent when the dialog reports none.
    using Results = std::optional<std::map<std::string, bool>>;

    static ConsentDialog& Open(const ConsentDialogContent& content, bool dismissible);
    // Dialogs opened since the program started (or the last reset), and those on screen now.
    static inline int opened = 0;
    static inline int open = 0;
    WL_STATICS_RESET(ConsentDialog);

    Event<ConsentDialog&, const Results&> completed;
    Event<ConsentDialog&> dismissed;
    bool dismissible = false;
    Ref<Button> confirmButton;
    Ref<Button> noticeButton;
    std::vector<Ref<ConsentToggle>> toggles;
    // The privacy notice's panel while it is open.
    Ref<SceneObject> notice;
    Ref<Text> noticeText;
    Ref<ScrollRect> noticeScroll;
    // Canvas units the notice moves for each press of an arrow key.
    static constexpr float NOTICE_KEY_STEP = 160;

    ConsentToggle* FindToggle(std::string_view id) const;
    // The save button: reports the toggles and closes.
    void Confirm();
    // Closes without an answer; false (nothing happens) when not dismissible.
    bool Dismiss();
    void OpenNotice();
    void CloseNotice();
    // The back key: closes the notice when it is open, else leaves a
    // dismissible dialog unanswered. One that needs an answer stays, and the
    // focus goes to its save button, so Return then saves the choices shown.
    void Back();

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Close();
    ConsentDialogContent content_;
    bool answered_ = false;
};

}  // namespace wl::privacy
