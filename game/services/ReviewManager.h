#pragma once
// The review prompt. The run controller asks after a load of the game scene
// (from the third in a process on); a request is made once the component has
// been created on this device and until the player chose to rate, and shows
// the store's rating dialog unless its own limits hold it back. "Send
// feedback" answers with the support address in a popup.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "kit/review/RatingAction.h"

namespace wl {

class ReviewManager : public Component {
public:
    static constexpr const char* NOT_FIRST_OPEN = "Not First Open";
    static constexpr const char* HAS_REVIEWED = "Reviewed";
    static constexpr const char* FEEDBACK_TITLE = "Give feedback";
    static constexpr const char* CONFIG_FILE = "review.json";

    static inline bool hasReviewed = false;
    // Requests made by the run controller in this process, shown or not.
    static inline int requests = 0;
    // From assets/review.json: the store page "Rate" opens and the address
    // feedback goes to.
    static inline std::string storePage;
    static inline std::string supportAddress;

    // Reads the configuration; its problems as "file: key: problem" lines.
    static std::vector<std::string> LoadConfig(const std::filesystem::path& path);
    static std::filesystem::path ConfigPath();

    static bool HasReviewed();
    static void RequestReview();
    static void RatingCallback(review::RatingAction action);
    static std::string FeedbackText();

    void OnCreate() override;

    WL_STATICS_RESET(ReviewManager);
};

}  // namespace wl
