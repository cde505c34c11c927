#pragma once
// Signing in on this computer: with the remembered profile at once, or, the
// first time and only when the player asked, through the sign-in dialog that
// asks for their name and remembers it. Closing the dialog without a name is
// a failed sign-in.
#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class ProfileSignIn : public SignInProvider {
public:
    void SignIn(SignInMode mode, std::function<void(const SignInResult&)> done) override;
};

}  // namespace wl::gameservices
