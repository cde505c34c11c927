// What a headless pilot session leaves in the analytics folder, checked
// against the game's event vocabulary; `--no-consent` leaves nothing; and
// `--analytics-report` summarises the folder, naming damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using wl::test::GameRun;

GameRun Game(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }

// The design event ids the game sends: fixed names, and prefixes joined to a key.
const std::set<std::string> DESIGN_IDS = {
    "mainMenuStart", "mainMenuInventory", "mainMenuStore", "mainMenuUpgrades", "mainMenuOptions", "mainMenuGallery",
    "mainMenuLeaderboard", "mainMenuRewardedAdCoinsMultiplier", "boatTransactionGraphic", "storeRewardWithCoinsAd",
    "storeRewardWithGemsAd", "afterLevelDoubleCoinsReward", "returnToMenu", "returnToMenuFromGameOver",
    "optionsQualityLow", "optionsQualityMed", "optionsQualityHigh", "optionsQualityHighConfirmed",
    "optionsQualityHighDeclined", "optionsZenModeToggle", "optionsZenModeInfo", "optionsCredits", "optionsPrivacy",
    "optionsCloudSave", "acceptedLogInPopup", "declineLogInPopup", "declineLogInAskAgain", "revokedAnalyticsConsent",
    "revokedNotificationConsent", "revokedAdvertisingConsent", "reviewRequested", "reviewGiven", "appPause",
    "appResume", "closedApp", "optionsSetMusicVolume", "optionsSetSFXVolume", "setSavedOverrideQuality",
    "setDefaultQuality", "badFPSLoweringGFX", "openedNotificationLocal", "openedNotificationLocalForeground",
    "openedNotificationRemote", "openedNotificationRemoteForground"};
// Each prefix ends in an underscore, so "buy_" does not also let through an unknown name such as
// "buyHat_red".
const std::vector<std::string> DESIGN_PREFIXES = {"tabButtonSwitch_", "switchBoatButton_", "currentBoat_",
                                                  "upgradePurchaseButton_", "buyBoat_", "buyUpgrade_", "buy_"};

// Empty when the event is one the game may send with these fields.
std::string Check(const nlohmann::json& e) {
    // A field that is missing or no string reads as a one-character marker. It equals none of the
    // words compared below, so such a field fails those comparisons without an exception.
    const auto text = [&](const char* key) { return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string("\x01"); };
    const auto in = [&](const char* key, std::set<std::string> allowed) { return allowed.count(text(key)) > 0; };
    // Only the lengths are checked, not the characters. A missing field fails as well, since its
    // marker is one character long.
    if (text("time").size() != 24 || text("session").size() != 32) return "no time stamp or session id";
    const std::string kind = text("kind");
    if (kind == "design") {
        const std::string id = text("eventId");
        bool known = DESIGN_IDS.count(id) > 0;
        // The search from position 0 is a starts-with test, and the id must be longer than the
        // prefix: "buyBoat_raft" passes, a bare "buyBoat_" does not.
        for (const std::string& p : DESIGN_PREFIXES) known |= id.size() > p.size() && id.rfind(p, 0) == 0;
        if (!known) return "unknown design event " + id;
        if (!e.contains("value") || !e["value"].is_number()) return "a design event without a value";
        return {};
    }
    if (kind == "progression") {
        if (!in("status", {"Start", "Fail", "Complete"}) || text("level") != "Main") return "a bad status or level";
        // The test for the key comes first because reading a missing key from a const JSON object
        // is not allowed. The score must be a whole number: 12 passes, 12.0 does not.
        if (!e.contains("score") || !e["score"].is_number_integer() || !e.contains("additionalData")) return "no score";
        // A run that has just begun has nothing to tell yet, so its additionalData must be present
        // but an empty string.
        if (text("status") == "Start" && (e["score"] != 0 || text("additionalData") != "")) return "a start with a score";
        return {};
    }
    if (kind == "resource") {
        if (!in("flowType", {"Source", "Sink"}) || !in("itemType", {"Currency", "Boat"})) return "a bad flow or item type";
        // The amount is positive in both directions: spending 50 coins is a "Sink" of 50, not a
        // "Source" of -50.
        if (!e["amount"].is_number() || e["amount"].get<double>() <= 0 || text("currency").empty() || text("itemId").empty())
            return "a bad amount, currency or item";
        return {};
    }
    if (kind == "ad") {
        // The failureReason is required even when the ad was shown, with "Undefined" among the
        // accepted words. The placement only has to be present, whatever it holds.
        if (!in("action", {"Show", "FailedShow", "RewardReceived"}) || text("adType") != "RewardedVideo" ||
            text("sdk").empty() || !in("failureReason", {"Undefined", "Offline", "InternalError"}) || !e.contains("placement"))
            return "a bad ad event";
        return {};
    }
    if (kind == "error") return text("severity") == "Error" && !text("message").empty() ? "" : "a bad error event";
    // An activation carries nothing further to check beyond the time and session tested at the
    // top.
    if (kind == "appActivation") return {};
    // An event without a kind ends here too.
    return "unknown kind " + kind;
}

// Reads every file of the folder into one list. Lines keep their order within a file, but the
// order of the files is whatever the directory gives.
std::vector<nlohmann::json> Events(const fs::path& folder) {
    std::vector<nlohmann::json> events;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A file with another name fails the test but is still read.
        EXPECT_EQ(entry.path().filename().string().rfind("events-", 0), 0u) << entry.path();
        std::ifstream in(entry.path());
        // A line that is not JSON throws, which ends the test as a failure.
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

// The first run writes the events and the later ones only report on the same folder, so the
// numbers expected of the report are counted here from the files themselves.
TEST(AnalyticsSession, APilotSessionWithConsentRecordsOnlyEventsOfTheVocabularyAndTheReportSumsThemUp) {
    wl::test::TempFolder data;
    const GameRun r = Game("--headless --autoplay --seconds 300 --seed 3 --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path folder = data.path() / "analytics";
    ASSERT_TRUE(fs::exists(folder)) << r.out;
    const std::vector<nlohmann::json> events = Events(folder);
    std::map<std::string, int> kinds;
    std::set<std::string> sessions;
    for (const nlohmann::json& e : events) {
        EXPECT_EQ(Check(e), "") << e.dump();
        ++kinds[e.value("kind", "")];
        sessions.insert(e.value("session", ""));
    }
    // One process is one session. An event without an id would add an empty string to the set and
    // fail this as well.
    EXPECT_EQ(sessions.size(), 1u);
    // Only these kinds are certain to occur in such a session; ads, errors and activations are
    // checked when they appear but not demanded.
    for (const char* kind : {"design", "progression", "resource"}) EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_EQ(events.back().value("eventId", ""), "closedApp") << "the quit is the last word";

    const GameRun report = Game("--analytics-report --data-dir " + data.path().string());
    EXPECT_EQ(report.status, 0) << report.out;
    // The line break keeps "sessions: 10" from passing as 1.
    EXPECT_NE(report.out.find("sessions: 1\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("design: " + std::to_string(kinds["design"])), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("median distance: "), std::string::npos) << report.out;

    // A damaged file is named and skipped; the rest is still summed up.
    std::ofstream(folder / "events-2020-01-01.jsonl") << "not json\n";
    // The unnamed stream closes at the end of its statement, so the text is in the file before the
    // next process reads it.
    std::ofstream(folder / "events-2026-01-01.jsonl") << "{\"broken\n";
    const GameRun damaged = Game("--analytics-report 3650 --data-dir " + data.path().string());
    EXPECT_EQ(damaged.status, 0) << damaged.out;
    EXPECT_NE(damaged.out.find("events-2026-01-01.jsonl is damaged and was skipped: line 1 is not JSON"), std::string::npos)
        << damaged.out;
    // Still 1: the damaged files add no session and take none away.
    EXPECT_NE(damaged.out.find("sessions: 1\n"), std::string::npos) << damaged.out;
    EXPECT_NE(Game("--analytics-report 0").status, 0);
}

TEST(AnalyticsSession, NoConsentLeavesNoAnalyticsAtAll) {
    wl::test::TempFolder data;
    // The absence of the folder means something only if the game really played, which the last
    // check below covers.
    const GameRun r = Game("--headless --autoplay --no-consent --seconds 120 --seed 3 --summary --data-dir " +
                           data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(data.path() / "analytics"));
    std::ifstream prefs(data.path() / "prefs.json");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    // The consents are a JSON object stored as a string inside the JSON of the preferences, so the
    // backslashes before the quotes are really in the file.
    EXPECT_NE(text.find(R"({\"advertisingConsent\":2,\"analyticsConsent\":2,\"notificationConsent\":2})"), std::string::npos)
        << text;
    EXPECT_EQ(r.out.find("summary: runs=0"), std::string::npos) << "the pilot played on: " << r.out;
}

}  // namespace
