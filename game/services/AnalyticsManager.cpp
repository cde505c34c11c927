#include "game/services/AnalyticsManager.h"

#include "engine/storage/Prefs.h"

namespace wl {

void AnalyticsManager::ResetStatics() { sent.Clear(); }

bool AnalyticsManager::HasConsentRecord() { return Prefs::HasKey(CONSENT_KEY); }

void AnalyticsManager::Send(AnalyticsEvent event) {
    if (!HasConsentRecord()) return;
    sent.Raise(event);
}

void AnalyticsManager::LogDesign(const std::string& name, float value) { Send({"design", name, value, {}}); }

void AnalyticsManager::LogUI(const std::string& name, DesignEventType type) {
    Send({"design", name, static_cast<float>(type), {}});
}

void AnalyticsManager::LogProgression(ProgressionStatus status, const std::string& level, int value,
                                      const std::string& extra) {
    static constexpr const char* NAMES[] = {"Start", "Complete", "Fail"};
    Send({"progression", std::string(NAMES[static_cast<int>(status)]) + ":" + level, static_cast<float>(value), extra});
}

void AnalyticsManager::LogAd(const std::string& kind, const std::string& placement) {
    Send({"ad", kind, 0, placement});
}

}  // namespace wl
