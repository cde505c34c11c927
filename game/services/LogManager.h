#pragma once
// On-screen log capture for testers: error messages of the game's log become
// popups ("Log Error", the message and its stack trace), at most MAX_POPUPS
// open at once, the rest shown one per interface pass as slots free up.
// Popups start silenced (captured messages wait in the queue) unless the
// game runs with --dev; declining any log popup closes them all and silences
// the rest of the process. The queue keeps the newest MAX_QUEUE requests and
// the next popup shown says how many older ones were dropped.
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupBuilder.h"

namespace wl {

class LogManager : public Component {
public:
    static constexpr std::size_t MAX_QUEUE = 100;
    static constexpr float TEXT_SIZE = 50;

    static inline LogManager* Instance = nullptr;
    static inline bool disablePopups = true;

    bool LOG_ONLY_ERRORS = true;
    int MAX_POPUPS = 4;
    std::vector<Ref<SceneObject>> popups;
    std::deque<PopupBuilder> popupQueue;
    // Requests dropped from the front of a full queue, not yet told.
    std::size_t dropped = 0;

    // "Log " and the message type's name: Log Error, Log Exception, ...
    static std::string TitleOf(LogType type);

    void LogCallback(const std::string& message, const std::string& stackTrace, LogType type);
    void ShowPopup(const PopupBuilder& builder);
    void PopupAcceptCallback(SceneObject* popup);
    void PopupDeclineCallback(SceneObject* popup);
    // Log popups on screen now.
    int OpenCount();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnGui() override;

    WL_STATICS_RESET(LogManager);

private:
    void Prune();
    bool subscribed_ = false;
    bool capturing_ = false;
};

}  // namespace wl
