/*
 * Decides at start whether the player must be asked for data consent, runs the consent dialog and
 * turns its answers into the AppConsent record in force. OnCreate either applies a stored or
 * default record and starts the mobile services at once, or opens the dialog through AskForConsent
 * and leaves both steps to PrivacyComplete. The dialog can also be opened later to change the
 * choices. Region, opt-out link and the asking flag are static, so callbacks can write them
 * without holding the component.
 */
#include "game/services/MobileServicesManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupManager.h"
#include "kit/privacy/MobileServices.h"
#include "kit/privacy/PrivacyConfig.h"

namespace wl {

using privacy::ConsentDialog;
using privacy::MobileServices;

void MobileServicesManager::ResetStatics() {
    Instance = nullptr;
    mIsInEEARegion = false;
    defaultAppConsentNonEEA.reset();
    // Left true, this would make each later AskForConsent return without opening a dialog.
    _askingConsent = false;
    optOutLink.clear();
    region = privacy::Region::Unknown;
}

privacy::ConsentDialogContent MobileServicesManager::DialogContent() {
    privacy::ConsentDialogContent c;
    c.title = "Your data, your choice";
    c.text =
        "Wakeline can use your data for a few things. Each is off until you switch it on, and you can change your "
        "mind any time under Options, Privacy.";
    // The ids tie the toggles to the code below: AskForConsent looks them up to preset and edit
    // them, and PrivacyComplete maps the first three to record fields. The engine text must keep
    // OPT_OUT_TOKEN, which is swapped for the link or the support address once the fetch ends.
    c.toggles = {
        {ADVERTISING_TOGGLE, "Personalised ads",
         "Reward videos may be picked for you from how you play.",
         "Reward videos are not picked for you; you still get them."},
        {ANALYTICS_TOGGLE, "Game analytics",
         "We record how you play (runs, menus, purchases) on this device to make the game better.",
         "Nothing about how you play is recorded."},
        {NOTIFICATION_TOGGLE, "Reminders",
         "Now and then a reminder with a coin gift invites you back.",
         "No reminders are sent."},
        {ENGINE_ANALYTICS_TOGGLE, "Engine analytics",
         std::string("The game engine's own statistics. To opt out of them, visit ") + OPT_OUT_TOKEN + ".", ""},
    };
    return c;
}

// Expects a description ending in a full stop. "visit TOKEN." becomes "visit "mailto:x"", then the
// apology sentence, then the original full stop.
std::string MobileServicesManager::WithoutOptOutLink(const std::string& description) {
    const std::string mail = "mailto:" + privacy::PrivacyConfig::Get().supportEmail;
    std::string text = description;
    if (const auto at = text.find(OPT_OUT_TOKEN); at != std::string::npos)
        text.replace(at, std::string(OPT_OUT_TOKEN).size(), "\"" + mail + "\"");
    const std::string sentence =
        ". The opt-out link cannot be found right now; please e-mail " + mail + " for more information";
    // An empty text has no last character, so size() - 1 below would wrap round and insert would
    // throw. The sentence stands alone here, without its leading ". " and with its own full stop.
    if (text.empty()) return sentence.substr(2) + ".";
    text.insert(text.size() - 1, sentence);
    return text;
}

void MobileServicesManager::FetchOptOutLink(const std::function<void(const std::string&)>& success,
                                            const std::function<void(const std::string&)>& failure) {
    privacy::PrivacyConfig::FetchOptOutLink(
        [success](const std::string& link) {
            // Stored before the callback runs, so the callback already sees the new value. Both
            // callbacks may be empty, as the checks allow.
            optOutLink = link;
            if (success) success(link);
            Log::Info("the analytics opt-out link was fetched");
        },
        [failure](const std::string& error) {
            optOutLink.clear();
            if (failure) failure(error);
            // The dialog then shows the support address instead: nothing for a player to act on.
            Log::Info("the analytics opt-out link could not be fetched: " + error);
        });
}

void MobileServicesManager::AskForConsent() {
    // One dialog at a time: the flag is held until the dialog is completed or dismissed, and both
    // paths must clear it.
    if (_askingConsent) return;
    _askingConsent = true;
    // Without a record in force this sends nothing, since the analytics facade checks consent
    // first.
    AnalyticsManager::LogUI("optionsPrivacy", DesignEventType::Clicked);
    // A first launch's dialog needs an answer and starts with every toggle
    // off. Opened again from the options it shows the choices in force, so
    // saving without a change keeps them, and Esc leaves it unchanged.
    const std::optional<AppConsent> shown = AppConsent::current;
    ConsentDialog& dialog = ConsentDialog::Open(DialogContent(), shown.has_value());
    if (shown) {
        const std::pair<const char*, ConsentStatus> choices[] = {{ADVERTISING_TOGGLE, shown->advertisingConsent},
                                                                 {ANALYTICS_TOGGLE, shown->analyticsConsent},
                                                                 {NOTIFICATION_TOGGLE, shown->notificationConsent}};
        // Unknown shows as off, just like Revoked.
        for (const auto& [id, status] : choices)
            if (privacy::ConsentToggle* t = dialog.FindToggle(id)) t->Show(status == ConsentStatus::Granted);
    }
    // The answer may come after the dialog has closed, so the callbacks hold a Ref and test it
    // before touching the toggle.
    Ref<privacy::ConsentToggle> engine = dialog.FindToggle(ENGINE_ANALYTICS_TOGGLE);
    FetchOptOutLink(
        [engine](const std::string& link) {
            if (!engine) return;
            std::string text = engine->onDescription();
            if (const auto at = text.find(OPT_OUT_TOKEN); at != std::string::npos)
                text.replace(at, std::string(OPT_OUT_TOKEN).size(), link);
            engine->SetOnDescription(text);
        },
        [engine](const std::string&) {
            if (engine) engine->SetOnDescription(WithoutOptOutLink(engine->onDescription()));
        });
    dialog.completed.Add(&MobileServicesManager::PrivacyComplete);
    dialog.dismissed.Add(Delegate<ConsentDialog&>::FromCallable([](ConsentDialog&) { _askingConsent = false; }));
}

// Toggles present in the results become Granted or Revoked; without results all three fields stay
// Unknown. The engine analytics toggle is logged but matches no field of the record.
void MobileServicesManager::PrivacyComplete(ConsentDialog& dialog, const ConsentDialog::Results& results) {
    AppConsent record;
    if (results) {
        Log::Info("Consent toggles:");
        for (const auto& [id, on] : *results) {
            Log::Info("Toggle ID: " + id + "; Value: " + (on ? "True" : "False"));
            const ConsentStatus status = on ? ConsentStatus::Granted : ConsentStatus::Revoked;
            if (id == ADVERTISING_TOGGLE) record.advertisingConsent = status;
            if (id == ANALYTICS_TOGGLE) record.analyticsConsent = status;
            if (id == NOTIFICATION_TOGGLE) record.notificationConsent = status;
        }
    }
    // A running runtime means the choices were changed later, so the player gets a confirmation.
    // On a first launch OnCreate returned before starting the services, and they start here
    // instead.
    if (MobileServices::IsRuntimeInitialized()) {
        PopupManager::ShowPopup(UPDATED_TITLE, UPDATED_TEXT, nullptr, true, false, nullptr, nullptr, 0,
                                TextAlignment::Center, 0, std::nullopt, true);
    } else {
        MobileServices::InitializeRuntime();
        if (!MobileServices::IsNotificationsInitialized()) MobileServices::InitializeNotifications();
    }
    _askingConsent = false;
    // The new record is handed over whole rather than written to AppConsent::current here, because
    // ApplyConsent reports revocations under the old record before replacing it.
    AppConsent::ApplyConsent(record);
    dialog.completed.Remove(&MobileServicesManager::PrivacyComplete);
}

void MobileServicesManager::OnCreate() {
    // A second manager removes its whole scene object, not just this component, and returns before
    // it can start another region check or consent request.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());

    privacy::RegionCheck::Start([](privacy::Region answer) {
        region = answer;
        mIsInEEARegion = answer == privacy::Region::InEEA;
    });
    if (optOutLink.empty()) FetchOptOutLink();
    // A request already set stays set whatever the region; the region can only add one. A stored
    // record then overrules both: in the EEA with no record the result is true, with one it is
    // false.
    shouldRequestConsent = shouldRequestConsent || mIsInEEARegion;
    const std::optional<AppConsent> stored = AppConsent::LoadAppConsent();
    shouldRequestConsent = !stored && shouldRequestConsent;
    if (shouldRequestConsent) {
        AskForConsent();
        // The dialog normally has no answer yet at this point, so the services wait for
        // PrivacyComplete. They start below only if a record is already in force.
        if (!AppConsent::current) return;
    } else {
        // A stored record wins; all three purposes count as granted only when none is stored and
        // no request is due. ApplyConsent also stores the result, so the next start can find it.
        defaultAppConsentNonEEA = stored ? *stored
                                         : AppConsent{ConsentStatus::Granted, ConsentStatus::Granted, ConsentStatus::Granted};
        AppConsent::ApplyConsent(*defaultAppConsentNonEEA);
    }
    if (!MobileServices::IsRuntimeInitialized()) MobileServices::InitializeRuntime();
    if (!MobileServices::IsNotificationsInitialized()) MobileServices::InitializeNotifications();
}

void MobileServicesManager::OnUpdate() {
    // A duplicate awaiting destruction must not poll as well.
    if (Instance == this) privacy::RegionCheck::Poll();
}

void MobileServicesManager::OnDestroy() {
    // A destroyed duplicate leaves the surviving manager's pointer alone.
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
