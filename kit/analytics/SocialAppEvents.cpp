/*
 * Keeps a small start-up state: Init only notes the request, the next Poll completes it, and
 * activations before that are ignored.
 */
#include "kit/analytics/SocialAppEvents.h"

#include "kit/analytics/Recorder.h"

namespace wl::analytics {

void SocialAppEvents::ResetStatics() {
    initialized_ = false;
    starting_ = false;
    done_ = nullptr;
    activations_ = 0;
    initializations_ = 0;
}

void SocialAppEvents::Init(std::function<void()> done) {
    starting_ = true;
    ++initializations_;
    done_ = std::move(done);
}

void SocialAppEvents::Poll() {
    if (!starting_) return;
    starting_ = false;
    initialized_ = true;
    // The state is already set and `done_` moved out, so the callback may report an activation or
    // call Init again.
    if (auto done = std::move(done_)) done();
}

void SocialAppEvents::ActivateApp(double unixSeconds) {
    if (!initialized_) return;
    ++activations_;
    Recorder::Record(KIND, unixSeconds, [](EventLine& line) { line.Text("sdk", "social"); });
}

}  // namespace wl::analytics
