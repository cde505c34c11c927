// The cloud folder is written by others (another computer, a sync tool, a
// friend sharing it): what they leave in the game's places never blocks its
// writes, and a link they leave is never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/gameservices/DeviceBoardFiles.h"
#include "kit/gameservices/SavedGameStore.h"
#include "tests/support/TempFolder.h"

namespace wl::gameservices {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;

constexpr const char* GAME = "Saved_Game";

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CloudFolderInput, AFolderInPlaceOfTheSavedGameIsMovedAsideAndTheUploadGoesThrough) {
    TempFolder cloud, data;
    const SavedGameStore store(cloud.path(), data.path(), "ana", DeviceIdentity{"A", "a"});
    // A file cannot be renamed over a folder, so the write has to clear the place first; the note
    // inside shows whether the contents came along.
    fs::create_directories(store.FileOf(GAME) / "inside");
    std::ofstream(store.FileOf(GAME) / "inside" / "note") << "kept";
    const StoreResult written = store.Write(GAME, std::nullopt, "coins 10", 0, 1000);
    ASSERT_TRUE(written.metadata) << written.error;
    EXPECT_EQ(store.Open(GAME).current->payload, "coins 10");
    int aside = 0;
    for (const auto& e : fs::directory_iterator(store.folder()))
        if (e.path().filename().string().starts_with(store.FileOf(GAME).filename().string() + ".corrupt-")) {
            // Counted, because exactly one moved folder is expected however many entries the
            // store's own files add.
            ++aside;
            EXPECT_EQ(Slurp(e.path() / "inside" / "note"), "kept") << "the folder is kept whole";
        }
    EXPECT_EQ(aside, 1);
}

TEST(CloudFolderInput, ALinkInPlaceOfThePlayersSavedGamesFolderIsNeverWrittenThrough) {
    for (const bool linkThePlayersFolder : {true, false}) {
        SCOPED_TRACE(linkThePlayersFolder ? "the player's folder" : "the saved-games folder");
        TempFolder cloud, data, elsewhere;
        const SavedGameStore store(cloud.path(), data.path(), "ana", DeviceIdentity{"A", "a"});
        // The link stands either at the player's own folder or one level above it, so checking the
        // last folder of the path would not be enough.
        const fs::path link = linkThePlayersFolder ? store.folder() : store.folder().parent_path();
        fs::create_directories(link.parent_path());
        // With the link one level up, the player's folder is made ready behind it, so a write that
        // followed the link would succeed and be noticed.
        if (!linkThePlayersFolder) fs::create_directories(elsewhere.path() / store.folder().filename());
        fs::create_directory_symlink(elsewhere.path(), link);
        const StoreResult written = store.Write(GAME, std::nullopt, "coins 10", 0, 1000);
        EXPECT_FALSE(written.metadata);
        EXPECT_NE(written.error.find("link"), std::string::npos) << written.error;
        const OpenFindings found = store.Open(GAME);
        EXPECT_FALSE(found.current);
        ASSERT_FALSE(found.problems.empty());
        EXPECT_NE(found.problems[0].find("link"), std::string::npos) << found.problems[0];
        // Settling is a second way to write and has to refuse as well, even when handed the
        // findings of the failed open.
        EXPECT_FALSE(store.Settle(GAME, found, 0, 1000).metadata);
        std::size_t files = 0;
        // Adds 1 for each regular file at any depth; the folder made above is not one, so the
        // expected count stays 0.
        for (const auto& e : fs::recursive_directory_iterator(elsewhere.path())) files += e.is_regular_file();
        EXPECT_EQ(files, 0u) << "nothing was written where the link leads";
    }
}

TEST(CloudFolderInput, ALinkInPlaceOfThisDevicesLeaderboardFileIsNeverWrittenThrough) {
    TempFolder cloud, elsewhere;
    const fs::path file = DeviceBoardFiles::FileOf(cloud.path(), "00000000000000aa", "ana");
    fs::create_directories(file.parent_path());
    // The target exists and can be written, so an append that followed the link would succeed and
    // lengthen it.
    const fs::path target = elsewhere.path() / "someone's file";
    std::ofstream(target) << "theirs\n";
    fs::create_symlink(target, file);
    std::string error;
    EXPECT_FALSE(DeviceBoardFiles::Append(file, DeviceBoardFiles::Line({"00000000000000aa", "ana", "d", 5, 1, 0}),
                                          &error));
    // The error has to name the link, which tells this refusal from an ordinary failure to open
    // the file.
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_EQ(Slurp(target), "theirs\n");
}

}  // namespace
}  // namespace wl::gameservices
