/*
 * Records usage events with the current time while the player's consent is granted, and passes a
 * copy to the listeners of sent if there are any. The log calls are static and work without an
 * instance. The one live component, kept in Instance, adds the automatic events: it listens to
 * wallet changes while enabled, and reports pause, resume and quit. OnCreate must run before
 * OnEnable, since claiming Instance is what decides which component may subscribe.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "game/economy/EconomyManager.h"
#include "game/scenery/Sun.h"
#include "game/services/AppConsent.h"
#include "kit/analytics/Recorder.h"
#include "kit/analytics/SocialAppEvents.h"
#include "kit/economy/Catalog.h"

namespace wl {

using analytics::EventLine;
using analytics::Recorder;

// The enum's number is the index into the table, here and in the overloads below, so the names
// must stand in the order of the enumerators: Fail is 3 and picks the fourth entry. Nothing checks
// the range, so v must be a declared enumerator, and a new one needs its name added at the same
// place.
const char* NameOf(ProgressionStatus v) {
    static constexpr const char* NAMES[] = {"Undefined", "Start", "Complete", "Fail"};
    return NAMES[static_cast<int>(v)];
}
const char* NameOf(ResourceFlowType v) {
    static constexpr const char* NAMES[] = {"Undefined", "Source", "Sink"};
    return NAMES[static_cast<int>(v)];
}
const char* NameOf(AdAction v) {
    static constexpr const char* NAMES[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request",
                                            "Loaded"};
    return NAMES[static_cast<int>(v)];
}
const char* NameOf(AdType v) {
    static constexpr const char* NAMES[] = {"Undefined", "Video", "RewardedVideo", "Playable", "Interstitial",
                                            "OfferWall", "Banner"};
    return NAMES[static_cast<int>(v)];
}
// LogAd writes this name for successful actions too, so a value of 0 shows up as "Undefined"
// rather than as an absent field.
const char* NameOf(AdError v) {
    static constexpr const char* NAMES[] = {"Undefined",     "Unknown",        "Offline",          "NoFill",
                                            "InternalError", "InvalidRequest", "UnableToPrecache"};
    return NAMES[static_cast<int>(v)];
}
const char* NameOf(ErrorSeverity v) {
    static constexpr const char* NAMES[] = {"Undefined", "Debug", "Info", "Warning", "Error", "Critical"};
    return NAMES[static_cast<int>(v)];
}

// Clearing socialStarting_ matters as much as the pointer: left at true, it would keep
// ReportActivation from ever calling Init again.
void AnalyticsManager::ResetStatics() {
    Instance = nullptr;
    sent.Clear();
    socialStarting_ = false;
}

// Any status other than Granted counts as no. It is asked anew for each event, so a change of
// consent applies from the next call on.
bool AnalyticsManager::HasConsent() { return AppConsent::AnalyticsConsentStatus() == ConsentStatus::Granted; }

void AnalyticsManager::InitializeService() {
    Recorder::Start(Application::persistentDataPath() / "analytics");
}

void AnalyticsManager::FlushService() { Recorder::Flush(); }

// The interaction travels as its enum number in the value field, so Spun is recorded as 1.
void AnalyticsManager::LogUI(std::string_view name, DesignEventType type) {
    LogDesign(name, static_cast<float>(type));
}

void AnalyticsManager::LogDesign(std::string_view name, DesignEventType type) {
    LogDesign(name, static_cast<float>(type));
}

void AnalyticsManager::LogDesign(std::string_view name, float value) {
    if (!HasConsent()) return;
    Recorder::Record("design", WallClock::Now(), [&](EventLine& line) {
        line.Text("eventId", name);
        line.Number("value", value);
    });
    // Building the event copies several strings, so it is skipped when nobody listens. The other
    // log methods follow the same pattern.
    if (sent.HasSubscribers()) {
        AnalyticsEvent e;
        e.kind = "design";
        e.name = name;
        e.value = value;
        sent.Raise(e);
    }
}

void AnalyticsManager::LogProgression(ProgressionStatus status, std::string_view level, int score,
                                      std::string_view additionalData) {
    if (!HasConsent()) return;
    Recorder::Record("progression", WallClock::Now(), [&](EventLine& line) {
        line.Text("status", NameOf(status));
        line.Text("level", level);
        line.Text("additionalData", additionalData);
        line.Integer("score", score);
    });
    if (sent.HasSubscribers()) {
        AnalyticsEvent e;
        e.kind = "progression";
        e.name = NameOf(status);
        e.level = level;
        // A float holds whole numbers exactly only up to 16777216, so a listener may see a larger
        // score rounded, while the recorded line keeps the integer.
        e.value = static_cast<float>(score);
        e.extra = additionalData;
        sent.Raise(e);
    }
}

void AnalyticsManager::LogProgression(std::string_view status, std::string_view level, int score,
                                      std::string_view additionalData) {
    // The comparison is case-sensitive: "start" becomes Undefined, and the event is still logged.
    // Consent is checked in the overload this forwards to.
    const ProgressionStatus s = status == "Start"      ? ProgressionStatus::Start
                                : status == "Fail"     ? ProgressionStatus::Fail
                                : status == "Complete" ? ProgressionStatus::Complete
                                                       : ProgressionStatus::Undefined;
    LogProgression(s, level, score, additionalData);
}

void AnalyticsManager::LogResourceFlow(ResourceFlowType type, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) {
    if (!HasConsent()) return;
    Recorder::Record("resource", WallClock::Now(), [&](EventLine& line) {
        line.Text("flowType", NameOf(type));
        line.Text("currency", currency);
        line.Number("amount", amount);
        line.Text("itemType", itemType);
        line.Text("itemId", itemId);
    });
    if (sent.HasSubscribers()) {
        AnalyticsEvent e;
        e.kind = "resource";
        e.name = NameOf(type);
        e.currency = currency;
        e.value = amount;
        e.itemType = itemType;
        e.extra = itemId;
        sent.Raise(e);
    }
}

void AnalyticsManager::LogAd(AdAction action, AdType type, std::string_view sdk, std::string_view placement,
                             AdError failureReason) {
    if (!HasConsent()) return;
    Recorder::Record("ad", WallClock::Now(), [&](EventLine& line) {
        line.Text("action", NameOf(action));
        line.Text("adType", NameOf(type));
        line.Text("sdk", sdk);
        line.Text("placement", placement);
        line.Text("failureReason", NameOf(failureReason));
    });
    if (sent.HasSubscribers()) {
        AnalyticsEvent e;
        e.kind = "ad";
        e.name = NameOf(action);
        e.adType = NameOf(type);
        e.sdk = sdk;
        e.extra = placement;
        e.failure = NameOf(failureReason);
        sent.Raise(e);
    }
}

// Only the text of what() is kept; the exception's type is not recorded.
void AnalyticsManager::LogErrorEvent(const std::exception& error) { LogErrorEvent(std::string_view(error.what())); }

void AnalyticsManager::LogErrorEvent(std::string_view message) {
    if (!HasConsent()) return;
    Recorder::Record("error", WallClock::Now(), [&](EventLine& line) {
        // Each error goes out at severity Error, whatever the message says.
        line.Text("severity", NameOf(ErrorSeverity::Error));
        line.Text("message", message);
    });
    if (sent.HasSubscribers()) {
        AnalyticsEvent e;
        e.kind = "error";
        e.name = NameOf(ErrorSeverity::Error);
        e.extra = message;
        sent.Raise(e);
    }
}

void AnalyticsManager::OnBalanceChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance) {
    // The catalog may not be set and the currency may not be in it; the raw id then stands in for
    // the display name, as it does when that name is empty. The id is also sent as the item id, so
    // events can be matched even if a display name changes.
    const economy::CurrencyDefinition* definition =
        EconomyManager::catalog ? EconomyManager::catalog->FindCurrency(currency) : nullptr;
    const std::string_view name = definition && !definition->name.empty() ? std::string_view(definition->name)
                                                                            : std::string_view(currency);
    // The direction goes into the flow type and the amount is sent without a sign: a balance going
    // from 100 to 70 is a Sink of 30. An unchanged balance would count as a Sink of 0.
    const std::int64_t change = newBalance - oldBalance;
    LogResourceFlow(newBalance > oldBalance ? ResourceFlowType::Source : ResourceFlowType::Sink, name,
                    static_cast<float>(change < 0 ? -change : change), "Currency", currency);
}

void AnalyticsManager::OnCreate() {
    // A second component, for instance from a scene loaded again, removes its own scene object and
    // leaves Instance alone. Its other callbacks compare themselves with Instance and so do
    // nothing.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    // Starts the recorder only if consent stands at this moment; a grant that comes later does not
    // start it from this component.
    if (HasConsent()) InitializeService();
}

void AnalyticsManager::OnEnable() {
    // Only the live component subscribes; a duplicate doing so too would log each wallet change
    // twice.
    if (Instance == this) EconomyManager::OnBalanceChanged.Add(&AnalyticsManager::OnBalanceChanged);
}

void AnalyticsManager::OnDisable() {
    // The handler is a static function, the same for every component, so without this check a
    // duplicate being disabled could remove the live one's subscription.
    if (Instance == this) EconomyManager::OnBalanceChanged.Remove(&AnalyticsManager::OnBalanceChanged);
}

void AnalyticsManager::OnDestroy() {
    // Frees the place for a later component, but only if this one held it.
    if (Instance == this) Instance = nullptr;
}

void AnalyticsManager::OnUpdate() {
    if (Instance != this) return;
    // Polled whatever the consent; the checks sit where activations are reported.
    analytics::SocialAppEvents::Poll();
    if (Recorder::running()) {
        const std::string problem = Recorder::TakeProblem();
        if (!problem.empty()) Log::Warning("analytics: " + problem);
    }
}

// Reports at once if the SDK is ready, otherwise starts it and reports from the callback. A resume
// that arrives while the start is still pending returns without a report of its own, so several
// quick resumes lead to one Init and one activation.
void AnalyticsManager::ReportActivation() {
    if (analytics::SocialAppEvents::IsInitialized()) {
        analytics::SocialAppEvents::ActivateApp(WallClock::Now());
        return;
    }
    if (socialStarting_) return;
    socialStarting_ = true;
    analytics::SocialAppEvents::Init([] {
        socialStarting_ = false;
        // Consent is asked again because the player may have withdrawn it while the SDK was
        // starting.
        if (HasConsent()) analytics::SocialAppEvents::ActivateApp(WallClock::Now());
    });
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (Instance != this || !HasConsent()) return;
    if (paused) {
        // Logged before the flush so that the pause event itself is written out; a mobile system
        // may end a paused app without any further callback.
        LogDesign("appPause", 2.0f);
        FlushService();
    } else {
        LogDesign("appResume", 3.0f);
        ReportActivation();
    }
}

void AnalyticsManager::OnApplicationQuit() {
    if (Instance != this) return;
    // Must come before Stop so that the recorder still takes the event. Stop itself runs without
    // consent too, since the recorder may have been started while consent was granted.
    if (HasConsent()) LogDesign("closedApp", Sun::TimeOfDay);
    Recorder::Stop();
}

}  // namespace wl
