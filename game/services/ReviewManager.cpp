/*
 * Decides when the player may be asked for a rating and handles the answer. LoadConfig fills the
 * static storePage and supportAddress, which RequestReview and FeedbackText read, so it must
 * succeed before either has an address to use. RequestReview passes RatingCallback to the review
 * kit, and the callback records a rating or shows the feedback popup. What must outlast the
 * process, the first creation and the rating, is kept in Prefs.
 */
#include "game/services/ReviewManager.h"

#include "engine/base/Log.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupManager.h"
#include "kit/review/LinkOpener.h"
#include "kit/review/StoreReview.h"

namespace wl {

// Clears this process's copies only. The preferences stay, so a player who has rated is still not
// asked again.
void ReviewManager::ResetStatics() {
    hasReviewed = false;
    requests = 0;
    storePage.clear();
    supportAddress.clear();
}

std::filesystem::path ReviewManager::ConfigPath() { return Application::dataPath() / CONFIG_FILE; }

// All or nothing: the two statics are assigned only when no problem was found, so a failed load
// leaves the earlier values in place.
std::vector<std::string> ReviewManager::LoadConfig(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    std::string error;
    const auto text = AtomicFile::ReadAll(path, &error, 64 * 1024);
    if (!text) return {file + ": " + error};
    const auto doc = JsonText::Parse(*text, &error);
    if (!doc) return {file + ": " + error};
    if (!doc->is_object()) return {file + ": expected an object"};
    std::vector<std::string> problems;
    // Notes the problem and returns an empty text instead of leaving, so one load reports faults
    // in both keys.
    const auto textOf = [&](const char* key) -> std::string {
        if (!doc->contains(key) || !(*doc)[key].is_string()) {
            problems.push_back(file + ": " + key + ": expected a text");
            return {};
        }
        return (*doc)[key].get<std::string>();
    };
    const std::string page = textOf("storePage");
    // An empty list here means the page was a text, so a value of the wrong type is not reported a
    // second time as a bad address.
    if (problems.empty() && !review::IsWebAddress(page))
        problems.push_back(file + ": storePage: expected an http or https address, got \"" + page + "\"");
    const std::string address = textOf("supportAddress");
    if (!address.empty() && (address.find('@') == std::string::npos || address.find_first_of(" \t\r\n") != std::string::npos))
        problems.push_back(file + ": supportAddress: expected an e-mail address, got \"" + address + "\"");
    if (!problems.empty()) return problems;
    storePage = page;
    supportAddress = address;
    return {};
}

// Leaves the mark RequestReview asks for; until this has run once on the device, requests end
// there.
void ReviewManager::OnCreate() {
    if (Prefs::GetInt(NOT_FIRST_OPEN, 0) == 0) {
        Prefs::SetInt(NOT_FIRST_OPEN, 1);
        Prefs::Save();
    }
}

// Reads the preference on each call and refreshes the static copy as a side effect.
bool ReviewManager::HasReviewed() {
    hasReviewed = Prefs::GetInt(HAS_REVIEWED, 0) > 0;
    return hasReviewed;
}

void ReviewManager::RequestReview() {
    ++requests;
    // Tested before the analytics event, so the event stands for requests passed on to the kit,
    // while the counter above takes in the others too.
    if (Prefs::GetInt(NOT_FIRST_OPEN, 0) == 0 || HasReviewed()) return;
    AnalyticsManager::LogUI("reviewRequested", DesignEventType::Opened);
    // Copied on each request, so a page loaded later is picked up. The run test is installed only
    // where none is set.
    review::StoreReview::storePage = storePage;
    if (!review::StoreReview::inRun)
        review::StoreReview::inRun = [] { return GameManager::Instance && GameManager::Instance->playing; };
    review::StoreReview::RequestRating(review::DialogContent{}, &ReviewManager::RatingCallback);
}

std::string ReviewManager::FeedbackText() {
    return "We'd love to hear what you think of Wakeline! Write to us at " + supportAddress +
           " and tell us what you like and what we could do better.";
}

// Only Rate leaves the lasting mark, saved at once. After the other answers HasReviewed stays
// false, and a later request may go through.
void ReviewManager::RatingCallback(review::RatingAction action) {
    switch (action) {
        case review::RatingAction::Rate:
            Prefs::SetInt(HAS_REVIEWED, 1);
            Prefs::Save();
            hasReviewed = true;
            AnalyticsManager::LogUI("reviewGiven", DesignEventType::Choice);
            break;
        case review::RatingAction::Feedback:
            PopupManager::ShowPopup(FEEDBACK_TITLE, FeedbackText(), nullptr, true, false);
            break;
        case review::RatingAction::Refuse:
        case review::RatingAction::Postpone:
            break;
    }
}

}  // namespace wl
