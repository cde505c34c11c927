#pragma once
// The privacy settings the game ships in assets/privacy.json: the support
// address players write to, and the web page where they can opt out of the
// engine's own analytics (empty: there is none to give). A missing or
// damaged file keeps the built-in values, with a warning.
#include <functional>
#include <string>

#include "engine/base/Statics.h"

namespace wl::privacy {

struct PrivacyConfig {
    std::string supportEmail = "support@wakeline.example";
    std::string optOutLink;

    // Read once, from Application::dataPath()/privacy.json.
    static const PrivacyConfig& Get();
    // Puts other settings in force (a build for another store, a test).
    static void Use(const PrivacyConfig& config);
    // Fetching the engine analytics' opt-out link: `success` with the link,
    // or `failure` with why there is none (offline, or none configured).
    static void FetchOptOutLink(const std::function<void(const std::string&)>& success,
                                const std::function<void(const std::string&)>& failure);

    WL_STATICS_RESET(PrivacyConfig);

private:
    static inline PrivacyConfig* current_ = nullptr;
};

}  // namespace wl::privacy
