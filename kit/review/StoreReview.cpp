#include "kit/review/StoreReview.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/storage/Prefs.h"
#include "kit/review/RatingDialog.h"

namespace wl::review {

void StoreReview::ResetStatics() {
    storePage.clear();
    inRun = nullptr;
    opener_.reset();
    dialog_ = nullptr;
}

void StoreReview::UseLinkOpener(std::shared_ptr<LinkOpener> opener) { opener_ = std::move(opener); }

RatingDialog* StoreReview::dialog() { return dialog_.get(); }

StoreReview::Held StoreReview::WhyHeld() {
    if (dialog_) return Held::Showing;
    if (Prefs::GetInt(RATED_KEY, 0) > 0) return Held::Rated;
    if (inRun && inRun()) return Held::InRun;
    const std::string last = Prefs::GetString(LAST_SHOWN_KEY, "");
    if (!last.empty()) {
        char* end = nullptr;
        const double shown = std::strtod(last.c_str(), &end);
        const double now = WallClock::Now();
        // A time that cannot be read, or one ahead of the clock (the clock was
        // set back), holds nothing back.
        if (end && *end == '\0' && shown <= now && now - shown < MIN_SECONDS_BETWEEN) return Held::TooSoon;
    }
    return Held::No;
}

bool StoreReview::RequestRating(const DialogContent& content, Callback callback) {
    if (WhyHeld() != Held::No) return false;
    Prefs::SetString(LAST_SHOWN_KEY, std::to_string(static_cast<long long>(WallClock::Now())));
    Prefs::Save();
    dialog_ = &RatingDialog::Open(content, [callback = std::move(callback)](RatingAction action) {
        OnChosen(action, callback);
    });
    return true;
}

void StoreReview::OnChosen(RatingAction action, const Callback& callback) {
    dialog_ = nullptr;
    if (action == RatingAction::Rate) {
        if (!opener_) opener_ = std::make_shared<DesktopLinkOpener>();
        std::string problem;
        if (!opener_->Open(storePage, &problem)) {
            // The player could not get to the store, so nothing was rated:
            // they may be asked again another time.
            Log::Warning("The store page could not be opened: " + problem);
            action = RatingAction::Postpone;
        } else {
            Prefs::SetInt(RATED_KEY, 1);
            Prefs::Save();
        }
    }
    if (callback) callback(action);
}

}  // namespace wl::review
