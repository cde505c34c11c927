/*
 * Loads the privacy settings on first use and keeps one shared copy for the rest of the run. Get
 * reads the JSON file over the built-in values, Use swaps in other settings without reading it,
 * and FetchOptOutLink answers from whichever is in force. Holder owns the object and current_ only
 * points at it, so the two always change together.
 */
#include "kit/privacy/PrivacyConfig.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"

namespace wl::privacy {
namespace {
std::unique_ptr<PrivacyConfig>& Holder() {
    static std::unique_ptr<PrivacyConfig> holder;
    return holder;
}
}  // namespace

void PrivacyConfig::ResetStatics() {
    Holder().reset();
    current_ = nullptr;
}

const PrivacyConfig& PrivacyConfig::Get() {
    if (current_) return *current_;
    Holder() = std::make_unique<PrivacyConfig>();
    // Set before the file is read, so each early return hands out the built-in values and a failed
    // read is not tried again.
    current_ = Holder().get();
    const auto path = Application::dataPath() / "privacy.json";
    std::string error;
    const auto text = AtomicFile::ReadAll(path, &error, 64 * 1024);
    if (!text) {
        Log::Warning(path.string() + ": " + error + "; the built-in privacy settings apply");
        return *current_;
    }
    const auto doc = JsonText::Parse(*text, &error);
    if (!doc || !doc->is_object()) {
        Log::Warning(path.string() + ": " + (doc ? std::string("not an object") : error) +
                     "; the built-in privacy settings apply");
        return *current_;
    }
    // An empty address is ignored, but an empty opt-out link is accepted, since it means there is
    // none. A value of the wrong type leaves its default.
    if (auto it = doc->find("supportEmail"); it != doc->end() && it->is_string() && !it->get<std::string>().empty())
        current_->supportEmail = it->get<std::string>();
    if (auto it = doc->find("optOutLink"); it != doc->end() && it->is_string())
        current_->optOutLink = it->get<std::string>();
    return *current_;
}

// Frees the previous settings, so references from an earlier Get no longer hold.
void PrivacyConfig::Use(const PrivacyConfig& config) {
    Holder() = std::make_unique<PrivacyConfig>(config);
    current_ = Holder().get();
}

// Calls back before returning, and at most once. Being offline is reported first, even when no
// link is configured.
void PrivacyConfig::FetchOptOutLink(const std::function<void(const std::string&)>& success,
                                    const std::function<void(const std::string&)>& failure) {
    const PrivacyConfig& config = Get();
    if (!Application::internetReachable) {
        if (failure) failure("no internet connection");
    } else if (config.optOutLink.empty()) {
        if (failure) failure("no opt-out page is configured");
    } else if (success) {
        success(config.optOutLink);
    }
}

}  // namespace wl::privacy
