// The intro scene as the game starts with it: the clip decoded off the frame
// loop, faded in and played looping, then "Main" six seconds after it began;
// a damaged or missing clip, or a tap, goes to "Main" at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputBackend.h"
#include "engine/storage/Application.h"
#include "engine/ui/Image.h"
#include "game/GameApp.h"
#include "game/scenes/IntroScene.h"
#include "game/ui/GifPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

class IntroStart : public HeadlessGame {
protected:
    IntroStart() {
        EXPECT_TRUE(RegisterGame({}).empty());
        logged = Log::OnMessage.Connect([this](const std::string& m, const std::string&, LogType) { log += m + "\n"; });
    }
    ~IntroStart() override {
        if (generated) unsetenv("WAKELINE_GENERATED");
    }
    // The intro's clip comes from a folder of the test's own, holding `bytes` (nothing when null).
    void UseClip(const std::string* bytes) {
        generated = std::make_unique<TempFolder>();
        setenv("WAKELINE_GENERATED", generated->path().c_str(), 1);
        if (!bytes) return;
        std::filesystem::create_directories(Application::streamingAssetsPath() / "GIFs");
        std::ofstream(Application::streamingAssetsPath() / "GIFs" / "intro.gif", std::ios::binary) << *bytes;
    }
    void Start() {
        GameOptions options;
        options.intro = true;
        StartGame(options);
        StepFrames(1);
    }
    // Waits for the worker (the frame loop never does), then lets one frame hand its result over.
    void ClipArrives() {
        GifPlayer* player = FindObjectOfType<GifPlayer>();
        ASSERT_NE(player, nullptr);
        while (player->decoding()) std::this_thread::yield();
        StepFrames(1);
    }
    static std::string Active() { return SceneManager::GetActiveScene().name(); }

    std::unique_ptr<TempFolder> generated;
    std::string log;
    ScopedConnection logged;
};

TEST_F(IntroStart, PlaysTheClipLoopingThenLoadsMainSixSecondsLater) {
    Start();
    EXPECT_EQ(Active(), IntroScene::NAME);
    ClipArrives();
    GifPlayer* player = FindObjectOfType<GifPlayer>();
    ASSERT_TRUE(player && player->clipPlayer && player->clipPlayer->playing());
    StepSeconds(0.6f);
    EXPECT_EQ(player->GetComponent<Image>()->color(), Color::white()) << "faded up over half a second";
    StepSeconds(5.3f);
    // 5.9 s in, past the clip's 5.76 s: it shows its first frames again
    // (a clip played once would stay on its last, the 72nd).
    EXPECT_GE(player->clipPlayer->currentFrame(), 0);
    EXPECT_LT(player->clipPlayer->currentFrame(), 6) << "the clip starts over";
    EXPECT_EQ(Active(), IntroScene::NAME) << "the 5.76 s clip loops until the six seconds are up";
    StepSeconds(0.2f);
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(FindObjectOfType<GifPlayer>(), nullptr);
    EXPECT_EQ(log.find(GifPlayer::FAILED), std::string::npos);
}

TEST_F(IntroStart, AClipThatCannotBeDecodedGoesStraightToMain) {
    std::string whole;
    {
        std::ifstream in(GifPlayer::DefaultFile(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 1000u);
    const std::string cut = whole.substr(0, whole.size() / 2);
    const std::string garbage(4000, 'x');
    struct Case {
        const char* name;
        const std::string* bytes;
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"cut short", &cut}, Case{"garbage", &garbage}}) {
        SCOPED_TRACE(c.name);
        UseClip(c.bytes);
        log.clear();
        Start();
        // The clip's path is taken; the sounds of "Main" come from the build again.
        unsetenv("WAKELINE_GENERATED");
        ClipArrives();
        StepFrames(1);
        EXPECT_EQ(Active(), "Main");
        EXPECT_NE(log.find(GifPlayer::FAILED), std::string::npos) << log;
        generated.reset();
        SceneManager::LoadScene(IntroScene::NAME);  // leave Main for the next case
        StepFrames(1);
    }
}

TEST_F(IntroStart, ATapSkipsTheIntro) {
    Start();
    ClipArrives();
    InputBackend::TouchBegan(0, {100, 100});
    StepFrames(2);
    InputBackend::TouchEnded(0, {100, 100});
    EXPECT_EQ(Active(), "Main");
}

TEST_F(IntroStart, WithoutTheIntroTheGameStartsAtMain) {
    StartGame({});
    StepFrames(1);
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(FindObjectOfType<GifPlayer>(), nullptr);
}

}  // namespace
}  // namespace wl::test
