#pragma once
// What the player chose in the rating dialog, and what the dialog says.
#include <string>

namespace wl::review {

enum class RatingAction { Refuse = 0, Postpone = 1, Feedback = 2, Rate = 3 };

const char* RatingActionName(RatingAction action);

struct DialogContent {
    std::string title = "Enjoying Wakeline?";
    std::string text = "If the water has been kind to you, a rating in the store helps the game a lot. It only takes a moment.";
    std::string rate = "Rate";
    std::string later = "Later";
    std::string refuse = "No thanks";
    std::string feedback = "Send feedback";
};

}  // namespace wl::review
