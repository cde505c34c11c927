/*
 * Turns messages of the game's log into popups. LogCallback builds a request and either shows it
 * at once or appends it to `popupQueue`, from which OnGui takes the oldest one when a slot is
 * free. `popups` holds references that turn null when a popup is gone, and its pruned size tells
 * how many slots are taken.
 */
#include "game/services/LogManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "game/ui/PopupManager.h"

namespace wl {

void LogManager::ResetStatics() {
    Instance = nullptr;
    disablePopups = true;
}

std::string LogManager::TitleOf(LogType type) {
    switch (type) {
        case LogType::Info: return "Log Log";
        case LogType::Warning: return "Log Warning";
        case LogType::Error: return "Log Error";
        case LogType::Exception: return "Log Exception";
    }
    return "Log";
}

void LogManager::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    // The tester's switch: a development session shows its errors.
    if (Application::isDevelopmentBuild) disablePopups = false;
}

void LogManager::OnEnable() {
    // A duplicate that OnCreate turned away must not listen, and `subscribed_` keeps a repeated
    // enable from adding the callback twice, which would give two popups per message.
    if (Instance != this || subscribed_) return;
    subscribed_ = true;
    Log::OnMessage.Add(this, &LogManager::LogCallback);
}

void LogManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    Log::OnMessage.Remove(this, &LogManager::LogCallback);
}

void LogManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LogManager::LogCallback(const std::string& message, const std::string& stackTrace, LogType type) {
    if (LOG_ONLY_ERRORS && type != LogType::Error && type != LogType::Exception) return;
    // Showing a popup may log; that message is not captured again.
    if (capturing_) return;
    capturing_ = true;
    PopupBuilder builder;
    builder.title = TitleOf(type);
    builder.text = message + "\n" + stackTrace;
    builder.textAlignment = TextAlignment::Left;
    builder.textSize = TEXT_SIZE;
    builder.showConfirmButton = true;
    builder.showDeclineButton = true;
    // The buttons can be pressed after this manager is gone, so the callbacks hold a Ref and test
    // it instead of capturing a bare `this`.
    Ref<LogManager> self = this;
    builder.confirmCallback = [self](SceneObject* popup) {
        if (self) self->PopupAcceptCallback(popup);
    };
    builder.declineCallback = [self](SceneObject* popup) {
        if (self) self->PopupDeclineCallback(popup);
    };
    if (disablePopups || !PopupManager::Instance || OpenCount() >= MAX_POPUPS) {
        // With 100 requests waiting, the next one pushes out the oldest: the queue stays at 100
        // and `dropped` goes up by one.
        if (popupQueue.size() >= MAX_QUEUE) {
            popupQueue.pop_front();
            ++dropped;
        }
        popupQueue.push_back(std::move(builder));
    } else {
        ShowPopup(builder);
    }
    capturing_ = false;
}

void LogManager::ShowPopup(const PopupBuilder& builder) {
    // When no popup comes back, nothing is added and no slot is taken.
    if (SceneObject* popup = builder.Show()) popups.emplace_back(popup);
}

void LogManager::Prune() {
    // Popups go with their scene; those are open no more.
    popups.erase(std::remove_if(popups.begin(), popups.end(), [](const Ref<SceneObject>& p) { return !p; }),
                 popups.end());
}

int LogManager::OpenCount() {
    Prune();
    return static_cast<int>(popups.size());
}

void LogManager::OnGui() {
    if (Instance != this || popupQueue.empty() || disablePopups || OpenCount() >= MAX_POPUPS) return;
    if (!PopupManager::Instance) return;
    // Same guard as in LogCallback: a message logged while this popup is being shown is not
    // captured, so it cannot change the queue halfway through.
    capturing_ = true;
    PopupBuilder next = std::move(popupQueue.front());
    popupQueue.pop_front();
    if (dropped > 0) {
        // The note goes on the oldest request still kept, right where the lost ones would have
        // been. With `dropped` at 3 it begins "3 older messages were dropped"; the count then
        // returns to 0, so each loss is told once.
        next.text = std::to_string(dropped) + (dropped == 1 ? " older message was" : " older messages were") +
                    " dropped while the queue was full.\n\n" + next.text;
        dropped = 0;
    }
    ShowPopup(next);
    capturing_ = false;
}

void LogManager::PopupAcceptCallback(SceneObject* popup) {
    popups.erase(std::remove_if(popups.begin(), popups.end(), [popup](const Ref<SceneObject>& p) { return p.get() == popup; }),
                 popups.end());
}

void LogManager::PopupDeclineCallback(SceneObject* popup) {
    // The pressed popup leaves the list first, so the loop below closes only the others.
    PopupAcceptCallback(popup);
    for (const Ref<SceneObject>& other : popups)
        if (other && PopupManager::Instance) PopupManager::Instance->Close(other.get());
    popups.clear();
    // From here on LogCallback only queues and OnGui returns early; requests already waiting stay
    // in the queue.
    disablePopups = true;
}

}  // namespace wl
