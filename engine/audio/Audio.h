#pragma once
// The audio system: owns the output device and, once per frame, advances every
// source by real time and tells the device what to play.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Statics.h"

namespace wl {

class Engine;

class Audio {
public:
    // Advances audio at the end of each frame of `engine`. Installing twice on
    // the same engine does nothing more.
    static void Install(Engine& engine);
    // Opens the device; one that fails is replaced by the silent device with a
    // single log line. Playing sources move over to the new device.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The silent device until one is set.
    static AudioDevice& Device();
    // One frame of `realSeconds`; Install calls it with Time::unscaledDeltaTime.
    static void Update(float realSeconds);

    WL_STATICS_RESET(Audio);

private:
    friend class AudioSource;
    // The device if there is one, without creating the silent one.
    static AudioDevice* CurrentDevice() { return device_.get(); }

    static inline std::unique_ptr<AudioDevice> device_;
    static inline const Engine* installedOn_ = nullptr;
};

}  // namespace wl
