#pragma once
// The analytics facade. Nothing leaves the game while the player has no
// consent record on file; once one exists, events go to `sent`, where the
// analytics service attaches.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"

namespace wl {

enum class DesignEventType { Clicked = 0, Spun = 1, Closed = 2, Opened = 3, Choice = 4 };
enum class ProgressionStatus { Start, Complete, Fail };

struct AnalyticsEvent {
    std::string kind;  // "design", "progression", "ad"
    std::string name;
    float value = 0;
    std::string extra;
};

class AnalyticsManager {
public:
    static constexpr const char* CONSENT_KEY = "AppConsent";

    static bool HasConsentRecord();
    static void LogDesign(const std::string& name, float value);
    static void LogUI(const std::string& name, DesignEventType type);
    static void LogProgression(ProgressionStatus status, const std::string& level, int value,
                               const std::string& extra = {});
    static void LogAd(const std::string& kind, const std::string& placement);

    static inline Event<const AnalyticsEvent&> sent;

    WL_STATICS_RESET(AnalyticsManager);

private:
    static void Send(AnalyticsEvent event);
};

}  // namespace wl
