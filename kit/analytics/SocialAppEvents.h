#pragma once
// The stand-in for a social network's app-events SDK: it initialises a
// frame after it is asked (its completion arrives through Poll, on the main
// thread) and records each app activation it reports next to the game's own
// events, under the kind "appActivation".
#include <functional>

#include "engine/base/Statics.h"

namespace wl::analytics {

class SocialAppEvents {
public:
    static constexpr const char* KIND = "appActivation";

    static bool IsInitialized() { return initialized_; }
    // `done` is called by a later Poll.
    static void Init(std::function<void()> done);
    static void ActivateApp(double unixSeconds);
    // Delivers a finished initialisation; the game calls it every frame.
    static void Poll();
    static int activations() { return activations_; }
    static int initializations() { return initializations_; }

    WL_STATICS_RESET(SocialAppEvents);

private:
    static inline bool initialized_ = false;
    static inline bool starting_ = false;
    static inline std::function<void()> done_;
    static inline int activations_ = 0;
    static inline int initializations_ = 0;
};

}  // namespace wl::analytics
