/*
 * Owns the one output device and drives the sources at the end of each engine frame. Update hands
 * the device to every registered source, which then starts, changes or stops its own voices on it.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace wl {

void Audio::Install(Engine& engine) {
    if (installedOn_ == &engine) return;
    installedOn_ = &engine;
    engine.AddPhaseHandler(EnginePhase::EndOfFrame, [] { Audio::Update(Time::unscaledDeltaTime); });
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (device_) device_->Close();
    device_.reset();
    // Voice ids belong to the device that issued them, so they must be dropped before a source
    // talks to the new one. A playing source then starts a fresh voice at its playhead on the next
    // Update.
    for (AudioSource* s : AudioSource::All()) s->ForgetVoices();
    std::string error;
    if (device && !device->Open(error)) {
        Log::Warning("audio: no output device (" + (error.empty() ? std::string("unknown reason") : error) +
                     "), playing silently");
        device.reset();
    }
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

AudioDevice& Audio::Device() {
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    return *device_;
}

void Audio::Update(float realSeconds) {
    AudioDevice& device = Device();
    const auto& sources = AudioSource::All();
    for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->Advance(realSeconds, device);
}

void Audio::ResetStatics() {
    if (device_) device_->Close();
    device_.reset();
    installedOn_ = nullptr;
}

}  // namespace wl
