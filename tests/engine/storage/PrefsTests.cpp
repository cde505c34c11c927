/*
 * Takes the static Prefs store through cycles of setting, saving, forgetting and loading, and
 * checks the values that come back, the bytes on disk and the messages logged. The fixture points
 * the store at a temporary folder and records the log; Restart empties the memory, so the next use
 * reads the file again. Two kinds of bad file are told apart: a damaged one is moved aside and its
 * readable entries kept, while one that cannot be read stays in place and blocks saving. The last
 * test kills a saving child process to show that the file holds one whole save.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "engine/storage/Prefs.h"
#include "tests/support/AsideName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    // The data folder is set before any use of Prefs, since the file's path follows from it; the
    // tests then read and write inside temp.
    void SetUp() override {
        Statics::ResetAll();
        Application::SetDataDir(temp.path());
    }
    void TearDown() override { Statics::ResetAll(); }

    // What a fresh start of the game would see: the store forgets everything
    // but the file.
    static void Restart() { Prefs::ResetStatics(); }

    // Writes past the store. The store reads its file on first use, so this has to come before the
    // first getter or Load after a Restart.
    void WriteFile(const std::string& text) const { std::ofstream(Prefs::FilePath(), std::ios::binary) << text; }

    std::vector<std::string> Messages(LogType type) const {
        std::vector<std::string> out;
        for (const auto& [t, m] : log)
            if (t == type) out.push_back(m);
        return out;
    }

    // Looks in temp only. A test that moves the data folder elsewhere has to search that folder
    // itself.
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& name : test::TempFolder::Entries(temp.path()))
            if (name.rfind("prefs.json.corrupt-", 0) == 0) out.push_back(temp.path() / name);
        return out;
    }

    test::TempFolder temp;
    std::vector<std::pair<LogType, std::string>> log;
    // Declared after log, so it is built after it and destroyed before it: the handler appends to
    // log and must not outlive it.
    ScopedConnection capture = Log::OnMessage.Connect(
        [this](const std::string& message, const std::string&, LogType type) { log.emplace_back(type, message); });
};

// Compares bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Key(char prefix, std::size_t i) {
    std::string key(1, prefix);
    key += std::to_string(i);
    return key;
}

TEST_F(PrefsTest, SavedValuesComeBackExactlyWithTheirTypes) {
    // Values that are easily lost in text: 0.1f and a third need enough digits, -0.0f its sign,
    // 3.0f its type, and JSON has no number for infinity or NaN.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The length of 10 counts the NUL; without it the string would end at "nul".
    const std::vector<std::string> texts = {"", "Åsa \xF0\x9F\x9A\xA4 \"quoted\"\n\ttabbed", std::string("nul\0inside", 10)};
    for (std::size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat(Key('f', i), floats[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) Prefs::SetString(Key('s', i), texts[i]);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    // The empty string is a key like any other and has to survive the file too.
    Prefs::SetInt("", 5);

    ASSERT_TRUE(Prefs::Save());
    Restart();

    for (std::size_t i = 0; i < floats.size(); ++i) {
        const std::string key = Key('f', i);
        SCOPED_TRACE(key);
        // The default of 42 is not among the saved values, so a key lost on the way cannot pass
        // for one that came back.
        const float back = Prefs::GetFloat(key, 42.0f);
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_TRUE(SameBits(back, floats[i])) << back << " vs " << floats[i];
        }
        // The same key read as an int gives the default, so the type was saved along with the
        // value: 3.0f did not come back as the int 3.
        EXPECT_EQ(Prefs::GetInt(key, -7), -7);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Prefs::GetString(Key('s', i), "x"), texts[i]);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt(""), 5);
    EXPECT_EQ(Prefs::GetFloat("max", -1.0f), -1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsTest, GettersOfAnotherTypeReturnTheirDefaultAndSettersReplaceTheType) {
    Prefs::SetFloat("volume", 0.5f);
    // Getters do not convert: a stored float is as good as missing to GetInt and GetString, and
    // asking for the wrong type leaves the value as it was.
    EXPECT_EQ(Prefs::GetInt("volume", 7), 7);
    EXPECT_EQ(Prefs::GetString("volume", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);

    // A key holds one entry with one type, so setting an int drops the float instead of keeping
    // both.
    Prefs::SetInt("volume", 3);
    EXPECT_EQ(Prefs::GetFloat("volume", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetInt("volume"), 3);

    Prefs::SetString("volume", "loud");
    EXPECT_EQ(Prefs::GetInt("volume", 9), 9);
    EXPECT_EQ(Prefs::GetString("volume"), "loud");
}

TEST_F(PrefsTest, ChangesStayInMemoryUntilSave) {
    Prefs::SetInt("coins", 10);
    EXPECT_FALSE(fs::exists(Prefs::FilePath()));
    // Nothing was saved, so forgetting the memory loses the coins for good.
    Restart();
    EXPECT_FALSE(Prefs::HasKey("coins"));

    Prefs::SetInt("coins", 10);
    ASSERT_TRUE(Prefs::Save());
    // 99 is set after the save and never written, so the restart goes back to 10.
    Prefs::SetInt("coins", 99);
    Restart();
    EXPECT_EQ(Prefs::GetInt("coins"), 10);
}

TEST_F(PrefsTest, DeletionsAreSavedAndDeleteAllDoesNotBringBackKeysFromTheFile) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());

    // After the restart, DeleteKey is the first use of the store. It has to take the file into
    // account, or "a" would come back with the later load and "b" would be missing from the next
    // save.
    Restart();
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Restart();
    // Again the first use after a restart. If DeleteAll only emptied the memory and left the file
    // to be loaded later, the HasKey below would read "b" back in.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, FileIsOneSortedObjectOfTypedEntries) {
    Prefs::SetString("zName", "Ada");
    Prefs::SetFloat("musicVolume", 0.5f);
    Prefs::SetFloat("whole", 2.0f);
    Prefs::SetInt("bestBoat", 3);
    ASSERT_TRUE(Prefs::Save());

    const std::string text = AtomicFile::ReadAll(Prefs::FilePath()).value();
    // Comparing parsed objects ignores order and spacing, so the sorting and the line breaks are
    // checked on the text below.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
        "bestBoat":    {"type": "int",    "value": 3},
        "musicVolume": {"type": "float",  "value": 0.5},
        "whole":       {"type": "float",  "value": 2.0},
        "zName":       {"type": "string", "value": "Ada"}
    })"));
    // zName was set first and bestBoat last, so this order comes from sorting and not from the
    // calls.
    EXPECT_LT(text.find("bestBoat"), text.find("musicVolume"));
    EXPECT_LT(text.find("musicVolume"), text.find("zName"));
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST_F(PrefsTest, AHandWrittenFileIsReadOnFirstUse) {
    WriteFile(R"({
        "level":  {"type": "int", "value": 4},
        "speed":  {"type": "float", "value": 2},
        "odd":    {"type": "float", "value": "-inf"},
        "player": {"type": "string", "value": "Bo"}
    })");
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    // A float entry may hold a whole number: 2 is read as 2.0f and not refused as an int.
    EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f);
    // Infinity is written as text inside a float entry, since a JSON number cannot express it.
    EXPECT_EQ(Prefs::GetFloat("odd"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetString("player"), "Bo");
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsTest, AMissingFileIsAnEmptyStoreWithoutWarning) {
    // A first start has no file, so this must not be reported or handled as damage.
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(CorruptFiles().empty());
}

using Kept = std::map<std::string, std::variant<int, float, std::string>>;

// A damaged file's text, the keys that must survive with their exact type and value, and keys that
// must not be there after loading.
struct CorruptCase {
    const char* name;
    std::string text;
    Kept kept;
    std::vector<std::string> dropped;
};

TEST_F(PrefsTest, ADamagedFileKeepsWhatCanBeReadAndIsMovedAside) {
    // Valid as it stands; the first three cases cut it short. Cut inside 123, the text ends in 12,
    // which looks like a number but is the wrong one, so "c" has to be dropped because its entry
    // never closes.
    const std::string whole = R"({
    "a": {"type": "int", "value": 1},
    "b": {"type": "string", "value": "two"},
    "c": {"type": "int", "value": 123}
})";
    // Broken syntax ends the reading: entries completed before it are kept and later ones lost,
    // even well-formed ones, as "c" after 5e1206. An entry of the wrong type costs only itself,
    // and the good ones after it are still read. A file over MAX_BYTES is refused whole, even
    // though its object is intact.
    const std::vector<CorruptCase> cases = {
        {"cut inside the last number", whole.substr(0, whole.find("123") + 2), {{"a", 1}, {"b", "two"}}, {"c"}},
        {"cut right after an entry", whole.substr(0, whole.find("}", whole.find("two")) + 1), {{"a", 1}, {"b", "two"}},
         {"c"}},
        {"cut inside a key", whole.substr(0, whole.find("\"c") + 1), {{"a", 1}, {"b", "two"}}, {"c"}},
        {"empty file", "", {}, {"a"}},
        {"not JSON", "volume=3\nname=Ada\n", {}, {"volume", "name"}},
        {"array at the top", R"([{"type": "int", "value": 1}])", {}, {"0"}},
        {"text after the object", R"({"a": {"type": "int", "value": 1}} trailing)", {{"a", 1}}, {}},
        {"a number beyond a double",
         R"({"a": {"type": "int", "value": 1}, "b": {"type": "float", "value": 5e1206}, "c": {"type": "int", "value": 3}})",
         {{"a", 1}}, {"b", "c"}},
        {"nested too deep",
         R"({"a": {"type": "int", "value": 1}, "b": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         {{"a", 1}}, {"b"}},
        {"larger than settings can be", R"({"a": {"type": "int", "value": 1}})" + std::string(Prefs::MAX_BYTES, ' '),
         {}, {"a"}},
        // Small enough on disk, but each entry costs memory once read.
        {"more entries than settings can hold",
         [] {
             // Entries are kept in file order until the limit, which falls after k6000 and no
             // later than k6666, so the check does not tie itself to an exact count.
             std::string text = "{";
             for (int i = 0; i < 7000; ++i)
                 text += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": {\"type\": \"int\", \"value\": " +
                         std::to_string(i) + "}";
             return text + "}";
         }(),
         {{"k0", 0}, {"k6000", 6000}}, {"k6666", "k6999"}},
        {"wrong-typed entries among good ones",
         R"({
            "good":      {"type": "int", "value": 5},
            "textInt":   {"type": "int", "value": "5"},
            "fracInt":   {"type": "int", "value": 5.5},
            "hugeInt":   {"type": "int", "value": 3000000000},
            "hugeFloat": {"type": "float", "value": 1e300},
            "wordFloat": {"type": "float", "value": "fast"},
            "numText":   {"type": "string", "value": 5},
            "noValue":   {"type": "int"},
            "noType":    {"value": 1},
            "oddType":   {"type": "bool", "value": true},
            "bare":      5,
            "goodFloat": {"type": "float", "value": 0.25},
            "goodText":  {"type": "string", "value": "ok"}
         })",
         {{"good", 5}, {"goodFloat", 0.25f}, {"goodText", "ok"}},
         {"textInt", "fracInt", "hugeInt", "hugeFloat", "wordFloat", "numText", "noValue", "noType", "oddType",
          "bare"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the files moved aside by earlier cases out of the count below.
        test::TempFolder folder;
        Application::SetDataDir(folder.path());
        // The store still holds the last case's keys. It has to forget them before the new file is
        // written and loaded.
        Restart();
        log.clear();
        WriteFile(c.text);

        Prefs::Load();

        for (const auto& [key, value] : c.kept) {
            SCOPED_TRACE(key);
            if (auto* i = std::get_if<int>(&value)) {
                EXPECT_EQ(Prefs::GetInt(key, -1), *i);
            } else if (auto* f = std::get_if<float>(&value)) {
                EXPECT_EQ(Prefs::GetFloat(key, -1.0f), *f);
            } else {
                EXPECT_EQ(Prefs::GetString(key, "-"), std::get<std::string>(value));
            }
        }
        for (const auto& key : c.dropped) EXPECT_FALSE(Prefs::HasKey(key)) << key;

        const auto warnings = Messages(LogType::Warning);
        // One warning for the whole file, even when ten entries are dropped. This is an ASSERT
        // because the lines below read warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(Prefs::FilePath().string()), std::string::npos) << warnings[0];
        EXPECT_FALSE(fs::exists(Prefs::FilePath()));
        std::vector<fs::path> aside;
        for (const auto& name : test::TempFolder::Entries(folder.path()))
            if (name.rfind("prefs.json.corrupt-", 0) == 0) aside.push_back(folder.path() / name);
        ASSERT_EQ(aside.size(), 1u);
        // Nothing was moved aside in this folder before, so the name is free and carries no copy
        // number.
        EXPECT_TRUE(test::IsAsideName(aside[0].filename().string(), "prefs.json", test::CopyNumber::None)) << aside[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
        // The moved file keeps the damaged text byte for byte, including the entries that were
        // dropped, so they can still be recovered by hand.
        EXPECT_EQ(AtomicFile::ReadAll(aside[0]), c.text);

        // The kept keys make a clean file again.
        ASSERT_TRUE(Prefs::Save());
        Restart();
        Prefs::Load();
        // Still the one warning from the first load: the file just saved loads without complaint.
        EXPECT_EQ(Messages(LogType::Warning).size(), 1u);
        for (const auto& [key, value] : c.kept) EXPECT_TRUE(Prefs::HasKey(key)) << key;
    }
}

// Unlike a damaged file, one that cannot be read at all may hold good settings.
TEST_F(PrefsTest, AFileThatCannotBeReadIsKeptAndNeverWrittenOver) {
    // A folder in the file's place fails to read even for root; so does a
    // file without read permission, for everyone else.
    struct Case {
        const char* name;
        // make needs the data folder set first, as it asks Prefs for the path. check runs after
        // the refused saves and looks for the original contents.
        std::function<void()> make;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [] {
             fs::create_directory(Prefs::FilePath());
             std::ofstream(Prefs::FilePath() / "inside") << "kept";
         },
         [] { EXPECT_EQ(AtomicFile::ReadAll(Prefs::FilePath() / "inside"), "kept"); }},
        {"no read permission",
         [this] {
             WriteFile(R"({"a": {"type": "int", "value": 1}})");
             fs::permissions(Prefs::FilePath(), fs::perms::none);
         },
         [] {
             // The test took away its own right to read the file and has to give it back before it
             // can compare the contents.
             fs::permissions(Prefs::FilePath(), fs::perms::owner_read);
             EXPECT_EQ(AtomicFile::ReadAll(Prefs::FilePath()), R"({"a": {"type": "int", "value": 1}})");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no read permission" && ::geteuid() == 0) {
            std::printf("[  NOTE    ] skipping the permission case: root reads every file\n");
            continue;
        }
        test::TempFolder folder;
        Application::SetDataDir(folder.path());
        Restart();
        log.clear();
        c.make();

        // This getter triggers the load. The second case's file holds 1 for "a", so -1 shows that
        // the default was used.
        EXPECT_EQ(Prefs::GetInt("a", -1), -1) << "plays on the defaults";
        const auto warnings = Messages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("could not read " + Prefs::FilePath().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("default settings"), std::string::npos) << warnings[0];

        Prefs::SetInt("a", 2);
        // The refusal lasts: each save returns false, so the caller can tell, but the log gets a
        // single error.
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Messages(LogType::Error).size(), 1u) << "said once, not at every save";
        EXPECT_EQ(test::TempFolder::Entries(folder.path()), std::vector<std::string>{"prefs.json"})
            << "neither moved aside nor replaced";
        c.check();
    }
}

TEST_F(PrefsTest, MovingAsideNeverReplacesAnEarlierDamagedFile) {
    // Earlier damaged files for every second this test may run in.
    const std::time_t now = std::time(nullptr);
    // Takes the plain name for five seconds, from now - 1 to now + 3, so the name is occupied even
    // if the clock ticks over before Load moves the file.
    std::vector<fs::path> earlier;
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(temp.path() / ("prefs.json.corrupt-" + std::string(stamp)));
        std::ofstream(earlier.back()) << "earlier " << t;
    }
    WriteFile("{ broken");

    Prefs::Load();

    // The files were made in order from now - 1, so file i must still hold the time now - 1 + i.
    for (std::size_t i = 0; i < earlier.size(); ++i)
        EXPECT_EQ(AtomicFile::ReadAll(earlier[i]), "earlier " + std::to_string(now - 1 + static_cast<std::time_t>(i)));
    const auto all = CorruptFiles();
    ASSERT_EQ(all.size(), earlier.size() + 1);
    std::vector<fs::path> added;
    // The one name that was not there before is the file just moved. It must carry a copy number,
    // because its plain name was taken.
    for (const auto& p : all)
        if (std::find(earlier.begin(), earlier.end(), p) == earlier.end()) added.push_back(p);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(test::IsAsideName(added[0].filename().string(), "prefs.json", test::CopyNumber::Some)) << added[0];
    EXPECT_EQ(AtomicFile::ReadAll(added[0]), "{ broken");
}

TEST_F(PrefsTest, AFailedSaveSaysSoAndLeavesThePreviousFile) {
    Prefs::SetInt("coins", 1);
    ASSERT_TRUE(Prefs::Save());
    const std::string before = AtomicFile::ReadAll(Prefs::FilePath()).value();

    Prefs::SetInt("coins", 2);
    // The very first write fails, so the new value never reaches the disk, and the previous file
    // must stay as it was with no temporary beside it.
    DiskCalls::writeHook = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(Prefs::Save());
    DiskCalls::writeHook = nullptr;

    const auto errors = Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Prefs::FilePath().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::strerror(ENOSPC)), std::string::npos) << errors[0];
    EXPECT_EQ(AtomicFile::ReadAll(Prefs::FilePath()), before);
    EXPECT_EQ(test::TempFolder::Entries(temp.path()), std::vector<std::string>{"prefs.json"});

    // Nothing was lost from memory: the next save goes through.
    ASSERT_TRUE(Prefs::Save());
    Restart();
    EXPECT_EQ(Prefs::GetInt("coins"), 2);
}

TEST_F(PrefsTest, SavingUnderAFileFailsEvenForRoot) {
    // A path that runs through a regular file fails for every user. Missing permissions would not
    // do for this, as root ignores them.
    std::ofstream(temp.path() / "blocker") << "not a folder";
    Application::SetDataDir(temp.path() / "blocker" / "config");
    Prefs::SetInt("coins", 1);

    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Messages(LogType::Error).size(), 1u);
    EXPECT_EQ(AtomicFile::ReadAll(temp.path() / "blocker"), "not a folder");
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharactersAndAWarning) {
    // The byte 0xFF never occurs in UTF-8, so JSON cannot hold this text as it is. The save must
    // still succeed, or one bad name would cost all the other settings.
    Prefs::SetString("name", "Bo\xff");
    Prefs::SetInt("coins", 4);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Messages(LogType::Warning).size(), 1u);
    Restart();
    // EF BF BD is U+FFFD, the replacement character, in UTF-8; it takes the place of the one bad
    // byte.
    EXPECT_EQ(Prefs::GetString("name"), "Bo\xEF\xBF\xBD");
    EXPECT_EQ(Prefs::GetInt("coins"), 4);
}

// A child saves big preferences over and over; the parent kills it at random
// moments. Whatever the moment, the file must hold one whole save.
TEST_F(PrefsTest, KillingTheGameMidSaveLeavesTheOldOrTheNewFile) {
    // A fixed seed gives the same blobs and delays on every run, though where a kill lands still
    // depends on the machine.
    std::mt19937 rng(20240611);
    auto blob = [&rng](char first) {
        // 200 KiB makes a save long enough for a kill to land inside it. The loop starts at 1, so
        // the first letter stays and the two blobs are certain to differ.
        std::string s(200 * 1024, first);
        std::uniform_int_distribution<int> letter('a', 'z');
        for (std::size_t i = 1; i < s.size(); i += 97) s[i] = static_cast<char>(letter(rng));
        return s;
    };
    const std::string oldBlob = blob('o'), newBlob = blob('n');
    auto saveBlob = [](const std::string& b, int generation) {
        Prefs::SetString("blob", b);
        Prefs::SetInt("generation", generation);
        return Prefs::Save();
    };
    // Saves each version once to learn its exact text for comparison. The old one is saved last,
    // so the first round starts with it on disk.
    ASSERT_TRUE(saveBlob(newBlob, 1));
    const std::string newText = AtomicFile::ReadAll(Prefs::FilePath()).value();
    ASSERT_TRUE(saveBlob(oldBlob, 0));
    const std::string oldText = AtomicFile::ReadAll(Prefs::FilePath()).value();

    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Read before the fork, so that the child can begin with the other version and its first
        // save really changes the file.
        const bool onDiskIsNew = AtomicFile::ReadAll(Prefs::FilePath()) == newText;
        // The child loops until it is killed and leaves by itself only through _exit, with 1 for a
        // failed save and 2 for a failed report. Its changes to Prefs stay in its own copy of the
        // memory.
        test::ChildProcess child = test::ChildProcess::Fork([&](int saved) {
            bool writeNew = !onDiskIsNew;
            for (;;) {
                if (!saveBlob(writeNew ? newBlob : oldBlob, writeNew ? 1 : 0)) ::_exit(1);
                // One byte after each finished save tells the parent that at least one has landed.
                if (::write(saved, "s", 1) != 1) ::_exit(2);
                writeNew = !writeNew;
            }
        });
        ASSERT_TRUE(child.started());
        // Let one save land so the content changes, then kill during a later one.
        const bool ready = child.Readable(10000);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up. It is reaped
        // before the first assertion, so that a failure does not leave it running.
        child.Signal(SIGKILL);
        const int status = child.Reap();
        ASSERT_TRUE(ready) << "the child never finished a save";
        ASSERT_TRUE(test::ChildProcess::KilledBy(status, SIGKILL)) << "child exited with " << status;

        const std::string onDisk = AtomicFile::ReadAll(Prefs::FilePath()).value_or("<unreadable>");
        // Compared with the two full texts, so a truncated or mixed file fails even if it happens
        // to parse.
        ASSERT_TRUE(onDisk == oldText || onDisk == newText) << "torn file of " << onDisk.size() << " bytes";
        (onDisk == newText ? sawNew : sawOld)++;

        // The parent still holds the values from before the fork and has to forget them, or the
        // check below would not read the file. An empty log means the load found no damage.
        Restart();
        Prefs::Load();
        ASSERT_TRUE(log.empty()) << log.front().second;
        EXPECT_EQ(Prefs::GetString("blob"), onDisk == newText ? newBlob : oldBlob);
    }
    // Over 200 rounds both versions must turn up; otherwise the kills would have shown only one
    // direction of the replacement to be whole.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
