// The game as a desktop installs it: `cmake --install` into a temporary prefix
// (through DESTDIR, as packagers do), then the installed program run from
// another folder with nothing of the build tree to lean on.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextScan.h"

namespace {
namespace fs = std::filesystem;
using wl::test::GameRun;
using wl::test::RunGame;

const char* const PREFIX = "/opt/wakeline-test";

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Have(const std::string& program) { return std::system(("command -v " + program + " >/dev/null").c_str()) == 0; }

// One installation for the suite: installing is the slow part.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new wl::test::TempFolder;
        // Stripped, as the package is: a debugging build's symbols name its folders.
        const GameRun r =
            RunGame(WAKELINE_CMAKE, "--install " + Quoted(WAKELINE_BUILD_DIR) + " --strip --prefix " + PREFIX,
                    "env DESTDIR=" + Quoted(destdir()));
        installStatus_ = r.status;
        installOut_ = r.out;
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOut_; }

    static fs::path destdir() { return root_->path() / "dest"; }
    // DESTDIR's copy of PREFIX/relative (a path joined to an absolute one would drop DESTDIR).
    static fs::path installed(const std::string& relative) {
        return destdir().string() + PREFIX + "/" + relative;
    }
    // The installed program, run from a folder of its own with the build
    // tree's overrides cleared.
    static GameRun RunInstalled(const std::string& args) {
        const fs::path elsewhere = root_->path() / "elsewhere";
        fs::create_directories(elsewhere);
        return RunGame("cd " + Quoted(elsewhere) + " && env -u WAKELINE_ASSETS -u WAKELINE_GENERATED " +
                           Quoted(installed("bin/wakeline")),
                       args);
    }

    static inline wl::test::TempFolder* root_ = nullptr;
    static inline int installStatus_ = -1;
    static inline std::string installOut_;
};

TEST_F(InstallTest, TheInstalledGamePlaysHeadlessFromAnotherFolder) {
    wl::test::TempFolder data;
    const GameRun r = RunInstalled("--headless --autoplay --seconds 20 --seed 5 --summary --data-dir " +
                                   Quoted(data.path()));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto runs = wl::test::DigitsAfter(r.out, "summary: runs=");
    EXPECT_TRUE(runs && runs->front() != '0' && r.out.find("summary: runs=" + *runs + " ") != std::string::npos)
        << "the pilot played\n" << r.out;
    EXPECT_TRUE(fs::exists(data.path() / "economy-data"));
    EXPECT_EQ(RunInstalled("--version").out, "wakeline " WAKELINE_VERSION "\n");
}

TEST_F(InstallTest, TheInstalledGameReadsItsOwnDataNotTheBuildTrees) {
    // The installed catalog damaged: only a game that reads it notices.
    const fs::path catalog = installed("share/wakeline/assets/catalog.json");
    ASSERT_TRUE(fs::is_regular_file(catalog));
    const std::string original = Read(catalog);
    std::ofstream(catalog) << "{";
    wl::test::TempFolder data;
    const GameRun r = RunInstalled("--headless --seconds 1 --data-dir " + Quoted(data.path()));
    std::ofstream(catalog) << original;
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("catalog.json"), std::string::npos) << r.out;

    // Its help says where this copy reads from.
    EXPECT_NE(RunInstalled("--help").out.find("reads its data from\n  " +
                                              installed("share/wakeline/assets").string() + "\n"),
              std::string::npos);

    // A copy of the program away from any data says where it looked.
    const fs::path lone = root_->path() / "lone" / "bin" / "wakeline";
    fs::create_directories(lone.parent_path());
    fs::copy_file(installed("bin/wakeline"), lone);
    const GameRun alone = RunGame("env -u WAKELINE_ASSETS -u WAKELINE_GENERATED " + Quoted(lone),
                                  "--headless --seconds 1 --data-dir " + Quoted(data.path()));
    EXPECT_EQ(alone.status, 1) << alone.out;
    EXPECT_NE(alone.out.find("the game's data is not in " + (root_->path() / "lone/share/wakeline/assets").string()),
              std::string::npos)
        << alone.out;
    EXPECT_NE(alone.out.find("WAKELINE_ASSETS"), std::string::npos) << alone.out;

    // And the folders of the build tree appear nowhere in the program (but
    // for the sanitizers' own notes of where each header's checks are).
#if !defined(__SANITIZE_ADDRESS__)
    const std::string program = Read(installed("bin/wakeline"));
    EXPECT_EQ(program.find(WAKELINE_SOURCE_DIR "/"), std::string::npos);
    EXPECT_EQ(program.find(WAKELINE_BUILD_DIR), std::string::npos);
#endif
}

TEST_F(InstallTest, TheDesktopFindsTheEntryTheIconsTheMetainfoAndTheManualPage) {
    const fs::path entry = installed("share/applications/org.wakeline.Wakeline.desktop");
    const fs::path metainfo = installed("share/metainfo/org.wakeline.Wakeline.metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(entry));
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    EXPECT_NE(Read(entry).find("\nExec=wakeline\n"), std::string::npos);
    EXPECT_NE(Read(entry).find("\nIcon=wakeline\n"), std::string::npos);
    EXPECT_NE(Read(metainfo).find("<release version=\"" WAKELINE_VERSION "\""), std::string::npos);
    if (Have("desktop-file-validate")) {
        const GameRun v = RunGame("desktop-file-validate", Quoted(entry));
        EXPECT_EQ(v.status, 0) << v.out;
    }
    if (Have("appstreamcli")) {
        const GameRun v = RunGame("appstreamcli", "validate --no-net " + Quoted(metainfo));
        EXPECT_EQ(v.status, 0) << v.out;
    }

    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const fs::path icon = installed("share/icons/hicolor/" + n + "x" + n + "/apps/wakeline.png");
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(icon.c_str(), &w, &h, &channels)) << icon;
        EXPECT_EQ(w, size) << icon;
        EXPECT_EQ(h, size) << icon;
        EXPECT_EQ(channels, 4) << "see-through corners: " << icon;
    }

    // The manual page names every option a player's help lists.
    const fs::path page = installed("share/man/man6/wakeline.6.gz");
    const GameRun manual = RunGame("gzip", "-dc " + Quoted(page));
    ASSERT_EQ(manual.status, 0) << manual.out;
    const std::string roff = wl::test::Replaced(manual.out, "\\-", "-");
    const std::string help = RunInstalled("--help").out;
    std::set<std::string> options;
    // Each option's line: two spaces, then "-h," or not, then the option.
    const std::vector<std::string> lines = wl::test::Lines(help);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.starts_with("  ")) continue;
        line.remove_prefix(2);
        if (line.starts_with("-h,")) line.remove_prefix(3);
        if (!line.starts_with("--")) continue;
        std::size_t end = 2;
        while (end < line.size() && (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '-')) ++end;
        if (end > 2) options.insert(std::string(line.substr(0, end)));
    }
    EXPECT_GT(options.size(), 10u) << help;
    for (const std::string& option : options) EXPECT_NE(roff.find(option), std::string::npos) << option;
}

}  // namespace
