/*
 * Turns a sign-in request into one result: success with the remembered name, failure for a managed
 * request without one, or whatever the dialog brings; each goes through GameServices::Complete,
 * not straight to the callback.
 */
#include "kit/gameservices/ProfileSignIn.h"

#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/PlayerProfile.h"
#include "kit/gameservices/SignInDialog.h"

namespace wl::gameservices {

void ProfileSignIn::SignIn(SignInMode mode, std::function<void(const SignInResult&)> done) {
    const std::string remembered = PlayerProfile::Remembered();
    if (!remembered.empty()) {
        GameServices::Complete([done, remembered] { done({true, remembered, {}}); });
        return;
    }
    if (mode == SignInMode::Managed) {
        GameServices::Complete([done] { done({false, {}, "no player profile on this computer yet"}); });
        return;
    }
    SignInDialog::Open(PlayerProfile::DefaultName(), [done](const std::optional<std::string>& name) {
        // No name means the dialog was closed. Nothing is remembered, so the next interactive
        // sign-in asks again.
        if (!name) {
            GameServices::Complete([done] { done({false, {}, "sign-in cancelled"}); });
            return;
        }
        PlayerProfile::Remember(*name);
        GameServices::Complete([done, player = *name] { done({true, player, {}}); });
    });
}

}  // namespace wl::gameservices
