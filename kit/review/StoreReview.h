#pragma once
// The store rating prompt. A request shows the rating dialog unless the
// kit's own limits hold it back: never while a run is under way, at most once
// every 7 days (the time of the last showing is kept in the preferences), and
// never again once the player chose to rate. "Rate" opens the store page in
// the browser; the player's choice goes to the request's callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Ref.h"
#include "kit/review/LinkOpener.h"
#include "kit/review/RatingAction.h"

namespace wl::review {

class RatingDialog;

class StoreReview {
public:
    static constexpr double MIN_SECONDS_BETWEEN = 7 * 24 * 3600.0;
    // Preference keys: calendar seconds of the last showing (decimal text),
    // and 1 once the player chose to rate.
    static constexpr const char* LAST_SHOWN_KEY = "store-review-last-shown";
    static constexpr const char* RATED_KEY = "store-review-rated";

    enum class Held { No, Showing, Rated, InRun, TooSoon };

    using Callback = std::function<void(RatingAction)>;

    // The store page "Rate" opens (configuration).
    static inline std::string storePage;
    // The game says whether a run is under way.
    static inline std::function<bool()> inRun;
    // Where "Rate" sends the store page; the desktop's opener unless set.
    static void UseLinkOpener(std::shared_ptr<LinkOpener> opener);

    // Why a request now would show nothing (No: it would show).
    static Held WhyHeld();
    // Shows the dialog, or returns false when a limit holds it back.
    static bool RequestRating(const DialogContent& content, Callback callback);
    // The dialog on screen, or null.
    static RatingDialog* dialog();

    WL_STATICS_RESET(StoreReview);

private:
    static void OnChosen(RatingAction action, const Callback& callback);

    static inline std::shared_ptr<LinkOpener> opener_;
    static inline Ref<RatingDialog> dialog_;
};

}  // namespace wl::review
