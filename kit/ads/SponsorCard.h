#pragma once
// The desktop's rewarded "video": a full-screen card for one placement's
// sponsor with a countdown to the reward, a bar that fills as it runs and a
// skip control. It counts in real time, so a paused game does not hold it
// up, and it survives scene loads until it has an outcome.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace wl {
class Button;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::ads {

// What a card shows for one placement.
struct Sponsor {
    std::string name;
    std::string tagline;
    Color background;
};

class SponsorCard : public Component {
public:
    static constexpr int SORTING_ORDER = 32000;
    static constexpr float BAR_WIDTH = 800;

    // Called once with true when the countdown ran out, false when skipped
    // (or when the card went away before either).
    using Finished = std::function<void(bool completed)>;

    // A new card on a canvas of its own, above every other canvas.
    static SponsorCard& Open(const Sponsor& sponsor, float seconds, Finished onFinished);

    float duration = 5;
    float elapsed = 0;
    Ref<Text> countdown;
    Ref<RectTransform> bar;
    Ref<Button> skipButton;

    // Seconds left as the countdown shows them (whole, rounded up).
    int secondsShown() const;
    void Skip();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Finish(bool completed);
    void Refresh();

    Finished onFinished_;
    bool finished_ = false;
};

}  // namespace wl::ads
