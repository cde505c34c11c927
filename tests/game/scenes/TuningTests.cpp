/*
 * Checks how tuning settings are read and refused. Load reads a file into the shared
 * TuningFile::current, while Parse reads a text into a Tuning the caller owns; both return a list
 * of errors that is empty on success. An error is a line of file, key and problem, and the tests
 * compare its beginning. Because `current` outlives a test, the one that loads the shipped file
 * puts the defaults back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/Tuning.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

TEST(TuningFile, TheShippedFileLoadsAndKeepsTheCapAboveEveryBaseSpeed) {
    const std::vector<std::string> errors = TuningFile::Load(WAKELINE_SOURCE_DIR "/assets/tuning.json");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    const Tuning& t = TuningFile::current;
    // Samples the curve at 101 points, 0 to 5000 m. Steps of 50 are exact in a float, so the last
    // point is reached without drift.
    for (float d = 0; d <= 5000; d += 50) EXPECT_LT(t.phases.enemySpeed.Evaluate(d), t.run.maxGameSpeed) << d << " m";
    for (float d = 0; d <= 5000; d += 50) EXPECT_LT(t.phases.spawnRate.Evaluate(d), t.run.maxSpawnRate) << d << " m";
    // The difficulty rises over the first kilometres until the hardest tier can come.
    for (float d = 50; d <= 3000; d += 50)
        EXPECT_GE(t.phases.difficulty.Evaluate(d), t.phases.difficulty.Evaluate(d - 50)) << d << " m";
    // One is taken off before the comparison, so the curve itself must have reached 3.5 at 3000 m.
    EXPECT_GE(t.phases.difficulty.Evaluate(3000) - 1, 2.5f) << "the Very Hard tier is drawn by 3 km";
    // The missing-file test compares `current` with a default Tuning and would see the shipped
    // values without this.
    TuningFile::current = Tuning{};
}

TEST(TuningFile, EachProblemIsReportedAsFileKeyProblem) {
    // A valid set of curves without the outer braces, for cases whose problem lies elsewhere. Its
    // enemySpeed ends at 9, so a maxGameSpeed of 8 breaks the cap.
    const std::string curves =
        R"("phases": {"enemySpeed": [[0, 7], [100, 9]], "spawnRate": [[0, 1]], "moveChance": [[0, 0]],
                      "enemiesPerPhase": [[0, 10]], "difficulty": [[0, 1]]})";
    struct Case { std::string body; std::string expected; };
    // 5e1206 is too large even for a double and is refused as JSON, while 1e39 fits a double but
    // not a float, so it gets an error naming its key. Both moveChance keys are 0.5, yet leaving
    // the first with a slope of 1 over a span of 10 lifts the curve above 1 between them.
    const std::vector<Case> cases = {
        {"[1, 2]", "tuning.json: (file): must be a JSON object"},
        {"{", "tuning.json: (file): is not valid JSON"},
        {R"({"run": {"maxGameSpeed": 5e1206}})", "tuning.json: (file): is not valid JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "tuning.json: (file): is not valid JSON"},
        {"{" + curves + R"(, "run": {"maxGameSpeed": "fast"}})", "tuning.json: run.maxGameSpeed: must be a number"},
        {"{" + curves + R"(, "run": {"maxGameSpeed": 8}})",
         "tuning.json: phases.enemySpeed: must stay below run.maxGameSpeed everywhere"},
        {"{" + curves + R"(, "player": {"sped": 2}})", "tuning.json: player.sped: is not a known setting"},
        {"{" + curves + R"(, "wake": {"startColor": "blue"}})", "tuning.json: wake.startColor: must be a colour"},
        {R"({"phases": {"enemySpeed": [[10, 1], [5, 2]]}})", "tuning.json: phases.enemySpeed[1]: times must increase"},
        {R"({"phases": {}})", "tuning.json: phases.spawnRate: is missing"},
        {"{" + curves + R"(, "player": {"touchSensitivity": -1}})",
         "tuning.json: player.touchSensitivity: must be between"},
        // No value the game reads may be infinite or not a number: a steep
        // tangent or a span no float holds would make the distance run away.
        {R"({"phases": {"enemySpeed": [[0, 7, 0, 3e38], [100, 9]]}})",
         "tuning.json: phases.enemySpeed[1]: tangents are too steep"},
        {R"({"phases": {"enemySpeed": [[-3e38, 7], [3e38, 9]]}})",
         "tuning.json: phases.enemySpeed[1]: is too far from the key before it"},
        {R"({"phases": {"enemySpeed": [[0, 7], [1e39, 9]]}})",
         "tuning.json: phases.enemySpeed[1]: numbers must be finite and within a float's range"},
        {R"({"run": {"maxGameSpeed": 1e39}})", "tuning.json: run.maxGameSpeed: must be between"},
        // Between its keys a curve bends with its tangents, and must stay in range there too.
        {R"({"phases": {"moveChance": [[0, 0.5, 0, 1], [10, 0.5, 0, 0]]}})",
         "tuning.json: phases.moveChance[1]: the curve from the key before to this one must stay between 0 and 1"},
        {R"({"run": {"maxGameSpeed": 12}, "phases": {"enemySpeed": [[0, 7, 0, 5], [10, 9, 0, 0]]}})",
         "tuning.json: phases.enemySpeed: must stay below run.maxGameSpeed everywhere"},
        {R"({"scenery": {"sunColor": [["#FFFFFF", 1e39]]}})", "tuning.json: scenery.sunColor[0]: time must be between"},
    };
    for (const Case& c : cases) {
        Tuning t;
        const std::vector<std::string> errors = TuningFile::Parse(c.body, "tuning.json", t);
        ASSERT_FALSE(errors.empty()) << c.body;
        bool found = false;
        // rfind from position 0 is a prefix test. Any of the errors may match, since a body can
        // have several problems: those with a single curve also lack the others.
        for (const std::string& e : errors) found = found || e.rfind(c.expected, 0) == 0;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\", first was \"" << errors.front() << "\"";
    }
}

TEST(TuningFile, AMissingFileIsAClearErrorAndLeavesTheValuesAlone) {
    TempFolder dir;
    const std::vector<std::string> errors = TuningFile::Load(dir.path() / "tuning.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tuning.json: (file): cannot be read"), std::string::npos);
    // Holds only while `current` has its defaults when this test begins.
    EXPECT_EQ(TuningFile::current.run.maxGameSpeed, Tuning{}.run.maxGameSpeed);
}

TEST(TuningFile, TheDocumentedBoundsThemselvesAreAllowed) {
    Tuning t;
    const auto errors = TuningFile::Parse(
        R"({"run": {"maxGameSpeed": 0.1, "maxSpawnRate": 60},
            "phases": {"enemySpeed": [[0, 0.05]], "spawnRate": [[0, 1]], "moveChance": [[0, 0], [1, 1]],
                       "enemiesPerPhase": [[0, 10]], "difficulty": [[0, 1]]},
            "spawner": {"startRate": 0.01}, "pickups": {"gemChance": 1}})",
        "tuning.json", t);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Compared as floats. 0.1f is slightly above the double 0.1 and 0.01f slightly below 0.01, so
    // a bounds check mixing the two types could refuse a value on the limit.
    EXPECT_EQ(t.run.maxGameSpeed, 0.1f);
    EXPECT_EQ(t.spawner.startRate, 0.01f);
}

TEST(TuningFile, TwoNumberKeysFollowStraightLines) {
    Tuning t;
    const auto errors = TuningFile::Parse(
        R"({"phases": {"enemySpeed": [[0, 4], [100, 8], [200, 8]], "spawnRate": [[0, 1]], "moveChance": [[0, 0]],
            "enemiesPerPhase": [[0, 10]], "difficulty": [[0, 1]]}})",
        "tuning.json", t);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Halfway between 4 at 0 m and 8 at 100 m is 6.
    EXPECT_NEAR(t.phases.enemySpeed.Evaluate(50), 6, 0.3f);
    // 300 m lies past the last key at 200 m, where the curve holds its last value.
    EXPECT_FLOAT_EQ(t.phases.enemySpeed.Evaluate(300), 8);
}

}  // namespace
}  // namespace wl::test
