/*
 * Checks the folder paths Application reports by changing environment variables or the data folder
 * and comparing the results. Every test uses one fixture, which resets the engine's statics on
 * both sides of the test and owns an EnvGuard for its environment changes. The guard is a member,
 * so it restores the environment when the fixture is destroyed, after TearDown has run. Paths are
 * asked for again after each change, so a value remembered from an earlier query would show up as
 * a failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the previous values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first change of a name records the old value. The folder table sets
        // XDG_DATA_HOME five times, and the destructor must restore what was there before the
        // first of them.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because setenv may invalidate the pointer getenv returned. No
            // value means the variable was unset, which is kept apart from set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Statics::ResetAll(); }
    void TearDown() override { Statics::ResetAll(); }
    EnvGuard env;
};

TEST_F(ApplicationTest, WritableFoldersFollowXdgAndFallBackToHome) {
    struct Case {
        const char* name;
        const char* dataHome;
        const char* configHome;
        fs::path data;
        fs::path config;
    };
    // A null pointer unsets the variable and "" sets it to nothing; both must lead to the folder
    // under HOME, as must a relative path. The last row shows that each variable falls back on its
    // own.
    const std::vector<Case> cases = {
        {"both set", "/xdg/data", "/xdg/config", "/xdg/data/wakeline", "/xdg/config/wakeline"},
        {"unset", nullptr, nullptr, "/home/ada/.local/share/wakeline", "/home/ada/.config/wakeline"},
        {"empty", "", "", "/home/ada/.local/share/wakeline", "/home/ada/.config/wakeline"},
        {"relative is ignored", "rel/data", "rel/config", "/home/ada/.local/share/wakeline",
         "/home/ada/.config/wakeline"},
        {"only data set", "/xdg/data", nullptr, "/xdg/data/wakeline", "/home/ada/.config/wakeline"},
    };
    env.Set("HOME", "/home/ada");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.Set("XDG_DATA_HOME", c.dataHome);
        env.Set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(Application::persistentDataPath(), c.data);
        EXPECT_EQ(Application::configPath(), c.config);
    }
}

TEST_F(ApplicationTest, DataDirHoldsSavesAndPrefsUntilReset) {
    env.Set("HOME", "/home/ada");
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    // Read before the override, to show below that SetDataDir moves saves and settings but not the
    // game's assets.
    const fs::path assets = Application::dataPath();

    Application::SetDataDir("run-1");
    // A relative name is taken from the current folder, and saves and settings then share that one
    // folder.
    EXPECT_EQ(Application::persistentDataPath(), fs::current_path() / "run-1");
    EXPECT_EQ(Application::configPath(), fs::current_path() / "run-1");
    EXPECT_EQ(Application::dataPath(), assets);

    Application::isMobilePlatform = true;
    Application::targetFrameRate = 30;
    Application::internetReachable = false;
    // The reset must drop the folder override as well as the three values changed above, so the
    // XDG and HOME rules apply again.
    Statics::ResetAll();
    EXPECT_EQ(Application::persistentDataPath(), "/home/ada/.local/share/wakeline");
    EXPECT_EQ(Application::configPath(), "/home/ada/.config/wakeline");
    EXPECT_FALSE(Application::isMobilePlatform);
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_TRUE(Application::internetReachable);
}

TEST_F(ApplicationTest, GameDataComesFromTheSourceTreeUnlessOverridden) {
    env.Set("WAKELINE_ASSETS", nullptr);
    EXPECT_EQ(Application::dataPath(), fs::path(WAKELINE_BUILD_SHARE_DIR) / "assets");
    // Compares the folders themselves rather than their spelling, so a link from one to the other
    // passes.
    EXPECT_TRUE(fs::equivalent(Application::dataPath(), fs::path(WAKELINE_SOURCE_DIR) / "assets"))
        << "the build tree's share/wakeline/assets is the sources' assets/";

    env.Set("WAKELINE_ASSETS", "/opt/wakeline/assets");
    EXPECT_EQ(Application::dataPath(), "/opt/wakeline/assets");
}

TEST_F(ApplicationTest, GeneratedDataComesFromTheBuildTreeUnlessOverridden) {
    env.Set("WAKELINE_GENERATED", nullptr);
    EXPECT_TRUE(fs::equivalent(Application::generatedDataPath(), fs::path(WAKELINE_GENERATED_DIR)));
    EXPECT_TRUE(fs::is_regular_file(Application::streamingAssetsPath() / "GIFs" / "intro.gif"));
    env.Set("WAKELINE_GENERATED", "/opt/wakeline/generated");
    // Only the path is compared here, so the overriding folder need not exist.
    EXPECT_EQ(Application::streamingAssetsPath(), "/opt/wakeline/generated/StreamingAssets");
}

}  // namespace
