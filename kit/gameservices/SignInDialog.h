#pragma once
// The sign-in dialog: asks the player once for the name the leaderboards
// show, offering a default, checking it as it is typed (PlayerProfile's
// rules) and refusing "Sign in" while it is not a valid name. It takes the
// typed text (so any keyboard layout, and a phone's on-screen keyboard, which
// it asks for while open), refusing characters a name cannot have;
// Backspace erases, Return signs in, Escape cancels.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {
class Button;
class Text;
}  // namespace wl

namespace wl::gameservices {

class SignInDialog : public Component {
public:
    static constexpr int SORTING_ORDER = 31000;
    static constexpr const char* TITLE = "Sign in";

    // The chosen name, or nullopt when the player cancelled (or the dialog
    // went away). A dialog already open is reused: the new callback waits for it too.
    using Finished = std::function<void(const std::optional<std::string>& name)>;
    static SignInDialog& Open(const std::string& defaultName, Finished onFinished);
    static SignInDialog* Current() { return current_.get(); }

    const std::string& name() const { return name_; }
    void SetName(const std::string& name);
    // Adds a character (a Unicode code point) a name may have; others are ignored.
    void Type(char32_t c);
    void Erase();
    // Signs in with the name shown when it is valid; otherwise only the problem shows.
    void Confirm();
    void Cancel();

    Ref<Text> nameText;
    Ref<Text> problemText;
    Ref<Button> confirmButton;

    void OnUpdate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(SignInDialog);

private:
    void Finish(const std::optional<std::string>& name);
    void Refresh();

    static inline Ref<SignInDialog> current_;
    std::string name_;
    std::vector<Finished> onFinished_;
    bool finished_ = false;
    bool askingText_ = false;
    float caretTime_ = 0;
};

}  // namespace wl::gameservices
