#pragma once
// The rating dialog: a card over the whole screen (which catches every touch
// beside it) with the question, five stars and the four choices. It reports
// one choice and goes; taken down any other way it counts as "Later".
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/review/RatingAction.h"

namespace wl {
class Button;
}

namespace wl::review {

class RatingDialog : public Component {
public:
    // Above the game's popups, under its screen fade.
    static constexpr int SORTING_ORDER = 600;

    using Chosen = std::function<void(RatingAction)>;

    // A new dialog on a canvas of its own.
    static RatingDialog& Open(const DialogContent& content, Chosen onChosen);

    Ref<Button> rate;
    Ref<Button> later;
    Ref<Button> refuse;
    Ref<Button> feedback;

    // What a press of the matching button does.
    void Choose(RatingAction action);
    Button* ButtonFor(RatingAction action) const;

    void OnDestroy() override;

private:
    Chosen onChosen_;
    bool chosen_ = false;
};

}  // namespace wl::review
