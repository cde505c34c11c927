#pragma once
// The analytics facade: every usage report of the game goes through its
// static calls, each of which first checks the player's analytics consent
// (AppConsent::current must grant it) and otherwise does nothing. What it
// sends goes to the recorder (kit/analytics: JSON lines in the data folder)
// and to `sent` for whoever listens. The live facade also reports every
// wallet change as a resource flow, the app's pause, resume and quit, and on
// resume an app activation to the social app-events SDK.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

enum class DesignEventType { Clicked = 0, Spun = 1, Closed = 2, Opened = 3, Choice = 4 };
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class AdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class AdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };
enum class AdError {
    Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6
};
enum class ErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

const char* NameOf(ProgressionStatus v);
const char* NameOf(ResourceFlowType v);
const char* NameOf(AdAction v);
const char* NameOf(AdType v);
const char* NameOf(AdError v);
const char* NameOf(ErrorSeverity v);

// One event as it was sent, for listeners (tests, tools). The kinds and their
// fields:
//   "design"      name = event id, value
//   "progression" name = status, level, value = score, extra = additional data
//   "resource"    name = flow type, currency, value = amount, itemType, extra = item id
//   "ad"          name = action, adType, sdk, extra = placement, failure
//   "error"       name = severity, extra = message
struct AnalyticsEvent {
    std::string kind;
    std::string name;
    float value = 0;
    std::string extra;
    std::string level;
    std::string currency;
    std::string itemType;
    std::string adType;
    std::string sdk;
    std::string failure;
};

class AnalyticsManager : public Component {
public:
    static constexpr const char* CONSENT_KEY = "AppConsent";
    // The ad network's short identifier in ad events.
    static constexpr const char* AD_SDK = "sponsorcards";

    static inline AnalyticsManager* Instance = nullptr;
    static inline Event<const AnalyticsEvent&> sent;

    // Whether the record in force grants analytics.
    static bool HasConsent();
    static void LogUI(std::string_view name, DesignEventType type);
    static void LogDesign(std::string_view name, DesignEventType type);
    static void LogDesign(std::string_view name, float value);
    static void LogProgression(ProgressionStatus status, std::string_view level, int score,
                               std::string_view additionalData = {});
    // "Start", "Fail" and "Complete" name their status; any other text is Undefined.
    static void LogProgression(std::string_view status, std::string_view level, int score,
                               std::string_view additionalData);
    static void LogResourceFlow(ResourceFlowType type, std::string_view currency, float amount,
                                std::string_view itemType, std::string_view itemId);
    static void LogAd(AdAction action, AdType type, std::string_view sdk, std::string_view placement,
                      AdError failureReason);
    static void LogErrorEvent(const std::exception& error);
    static void LogErrorEvent(std::string_view message);

    // Starts the analytics service (the recorder, in <data>/analytics); the
    // consent check stays with every call.
    static void InitializeService();
    // Has the service write out what it holds.
    static void FlushService();

    // The wallet's balance-changed event: one resource flow per change.
    static void OnBalanceChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    WL_STATICS_RESET(AnalyticsManager);

private:
    static void ReportActivation();
    static inline bool socialStarting_ = false;
};

}  // namespace wl
