#pragma once
// Asks for the player's data-privacy consent and starts the mobile services
// with it. At start: with no stored answer (first launch, or a damaged one)
// the consent dialog is shown and the services start when it is answered;
// otherwise the stored answer is applied and the services start at once.
// The options screen's privacy button opens the same dialog again; its
// answer is stored and applied, and fully takes effect at the next launch.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "game/services/AppConsent.h"
#include "kit/privacy/ConsentDialog.h"
#include "kit/privacy/RegionCheck.h"

namespace wl {

class MobileServicesManager : public Component {
public:
    static constexpr const char* ADVERTISING_TOGGLE = "advertising-toggle";
    static constexpr const char* ANALYTICS_TOGGLE = "tp-analytics-toggle";
    static constexpr const char* NOTIFICATION_TOGGLE = "notification-toggle";
    static constexpr const char* ENGINE_ANALYTICS_TOGGLE = "engine-analytics-toggle";
    // Stands in the engine-analytics toggle's description for the opt-out link.
    static constexpr const char* OPT_OUT_TOKEN = "{opt-out-link}";
    static constexpr const char* UPDATED_TITLE = "Consent Updated";
    static constexpr const char* UPDATED_TEXT =
        "You've updated your data privacy consent.\n\nSince the initialization process has already completed, all "
        "changes will take effect in the next app launch.";

    static inline MobileServicesManager* Instance = nullptr;
    // Ask at first launch even outside the EEA.
    bool shouldRequestConsent = true;

    static inline bool mIsInEEARegion = false;
    static inline std::optional<AppConsent> defaultAppConsentNonEEA;
    static inline bool _askingConsent = false;
    static inline std::string optOutLink;
    // The region check's last answer, Unknown until one came.
    static inline privacy::Region region = privacy::Region::Unknown;

    // The dialog's texts and toggles.
    static privacy::ConsentDialogContent DialogContent();
    // Opens the consent dialog; ignored while one is open.
    static void AskForConsent();
    static void PrivacyComplete(privacy::ConsentDialog& dialog, const privacy::ConsentDialog::Results& results);
    // The engine-analytics toggle's description without the link: the
    // support address as a mail link, and a sentence saying why.
    static std::string WithoutOptOutLink(const std::string& description);
    static void FetchOptOutLink(const std::function<void(const std::string&)>& success = nullptr,
                                const std::function<void(const std::string&)>& failure = nullptr);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(MobileServicesManager);
};

}  // namespace wl
