// The saved game online: versions, a stale write answered with the current
// copy, and the last ten versions kept.
#include "ServerFixture.h"

namespace wl::test {
namespace {

class SavedGames : public ServerFixture {
protected:
    // Writes a save on the condition that the stored version is still the given one. "0" stands
    // for no save yet, and the version is quoted as in an ETag.
    Reply Write(const Device& d, const std::string& data, const std::string& version) {
        return Send("PUT", "/v1/saves/Saved_Game", data, d.token,
                    {{"If-Match", "\"" + version + "\""}, {"X-Save-Played-Ms", "61000"}, {"X-Save-Device", "desk"}});
    }
};

TEST_F(SavedGames, AStaleWriteGets412WithTheCurrentCopyAndChangesNothing) {
    const Device phone = NewPlayer();
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", phone.token).status, 404);
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: three bytes and the six of " coins" make 9.
    const std::string binary("\x00\xff\x01 coins", 9);
    const Reply first = Write(phone, binary, "0");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.Header("ETag"), "\"1\"");
    ASSERT_EQ(Write(phone, "newer", "1").status, 200);

    // A device that last saw version 1 writes over it.
    const Reply stale = Write(phone, "older", "1");
    // Version 2 is stored and the request named 1. The refusal carries the current data, its
    // version and its details, so the device can merge without asking again.
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.body, "newer");
    EXPECT_EQ(stale.Header("ETag"), "\"2\"");
    EXPECT_EQ(stale.Header("X-Save-Played-Ms"), "61000");
    EXPECT_EQ(stale.Header("X-Save-Device"), "desk");

    const Reply now = Send("GET", "/v1/saves/Saved_Game", "", phone.token);
    EXPECT_EQ(now.status, 200);
    EXPECT_EQ(now.body, "newer");
    // Each accepted write adds a row, so two rows mean that the stale one left none.
    EXPECT_EQ(Count("SELECT count(*) FROM saves"), 2);
    // Resolved on the device, written against the version it was handed.
    EXPECT_EQ(Write(phone, "merged", "2").status, 200);
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", phone.token).body, "merged");
}

TEST_F(SavedGames, BytesComeBackExactlyAndTheLastTenVersionsAreKept) {
    const Device player = NewPlayer();
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    // Each write names the version before it: the first sends 0 and creates version 1, the last
    // sends 11 and creates version 12. With ten kept, 12 down to 3 remain.
    for (int v = 0; v < 12; ++v) ASSERT_EQ(Write(player, all + std::to_string(v), std::to_string(v)).status, 200);
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", player.token).body, all + "11");
    const auto versions = Send("GET", "/v1/saves/Saved_Game/versions", "", player.token).Json()["versions"];
    // This must stop the test on a mismatch, as front and back need a list that is not empty.
    ASSERT_EQ(versions.size(), 10u);
    EXPECT_EQ(versions.front()["version"], 12);
    EXPECT_EQ(versions.back()["version"], 3);
}

TEST_F(SavedGames, APlayerSeesOnlyTheirOwnSave) {
    const Device one = NewPlayer("One");
    const Device two = NewPlayer("Two");
    ASSERT_EQ(Write(one, "mine", "0").status, 200);
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", two.token).status, 404);
    // Version 0 is accepted although the other player has a save of the same name, so versions
    // count per player.
    EXPECT_EQ(Write(two, "theirs", "0").status, 200);
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", one.token).body, "mine");
}

}  // namespace
}  // namespace wl::test
