/*
 * Checks how saved games are stored in a cloud folder that two computers share, from the bytes of
 * a single file up to conflicts between devices. The first tests feed SavedGameFile strings and
 * file names directly, with no disk involved. The fixture tests then run SavedGameStore against
 * temporary folders: Open reports the current version and any conflicts, Settle writes the chosen
 * one back, and the metadata it returns is what the next Write names as its base. A test plays the
 * part of a sync tool by writing or copying files in the cloud folder behind the store's back.
 * What the store did is judged both from its results and from the files left in the folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/storage/AtomicFile.h"
#include "kit/gameservices/SavedGameFile.h"
#include "kit/gameservices/SavedGameStore.h"
#include "tests/support/TempFolder.h"

namespace wl::gameservices {
namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;
using wl::test::TempFolder;

// The capitals and the underscore are escaped in file names, so the file on disk is
// "_53aved_5f_47ame.wlsave". Build paths through FileOf or FileNameOf, not from this string.
constexpr const char* GAME = "Saved_Game";

// Gives 768 bytes, each value from 0 to 255 three times. NUL, newline and bytes above 127 are
// among them, so text handling that stops at or converts such a byte would show up.
std::string AllBytes() {
    std::string s;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

// Binary mode keeps line ends untouched, which the byte-for-byte comparisons need. A file that
// can't be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Goes around the store on purpose: it replaces the content in place and creates missing folders,
// as an outside program would. The unnamed stream is destroyed at the end of the statement, so the
// bytes are on file before the caller goes on.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Keeps the order in which Entries lists the names. The conflict copy test takes back() as the
// latest kept file, so it depends on later time stamps being listed last.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& n : TempFolder::Entries(folder))
        if (n.starts_with(prefix)) out.push_back(n);
    return out;
}

// Fills each field it names with a distinct value, so that a lost or swapped field breaks the
// equality check after a round trip. Lineage entries have the form device, colon, version: "d2:2"
// is version 2 written by d2.
SavedGameMetadata SomeMetadata() {
    SavedGameMetadata m;
    m.name = GAME;
    m.version = 3;
    m.device = "d1";
    m.deviceName = "kitchen";
    m.modifiedMs = 1798000000123;
    m.playedMs = 180000;
    m.lineage = {"d2:2", "d1:1"};
    return m;
}

TEST(SavedGameFileFormat, PayloadAndMetadataComeBackByteForByte) {
    const std::string payload = AllBytes();
    const std::string file = SavedGameFile::Encode(SomeMetadata(), payload);
    std::string error;
    const auto back = SavedGameFile::Decode(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->payload, payload);
    EXPECT_EQ(back->metadata, SomeMetadata());
    // An empty payload is a whole saved game too.
    ASSERT_TRUE(SavedGameFile::Decode(SavedGameFile::Encode(SomeMetadata(), ""), &error));
}

// The checksum stays the one files written with zlib's crc32 carry: the
// published check values, and zlib's own answer on every length up to a few
// table rounds and on a large random payload.
TEST(SavedGameFileFormat, TheChecksumIsZlibsCrc32) {
    EXPECT_EQ(SavedGameFile::Crc32(""), 0u);
    EXPECT_EQ(SavedGameFile::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(SavedGameFile::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // zlib wants the running checksum started by a call with Z_NULL, which returns the initial
    // value; the outer call then folds in the data.
    auto zlib = [](const std::string& s) {
        return static_cast<std::uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
    };
    const std::string all = AllBytes();
    // Covers the lengths 0 to 768, so an implementation that handles blocks and leftover bytes
    // separately is checked at each possible remainder.
    for (std::size_t n = 0; n <= all.size(); ++n)
        ASSERT_EQ(SavedGameFile::Crc32(all.substr(0, n)), zlib(all.substr(0, n))) << n;
    // The fixed seed makes the megabyte of data the same on each run, and the standard defines
    // this generator's output exactly, so a failure can be repeated on another platform.
    std::mt19937 bits(7);
    std::string large(1 << 20, '\0');
    for (char& c : large) c = static_cast<char>(bits());
    EXPECT_EQ(SavedGameFile::Crc32(large), zlib(large));
}

TEST(SavedGameFileFormat, EveryCutShortOrDamagedFileIsRefusedWithAReason) {
    const std::string good = SavedGameFile::Encode(SomeMetadata(), "{\"balances\":{\"coins\":5}}");
    std::string error;
    // A sync tool that stopped anywhere in the file.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(SavedGameFile::Decode(good.substr(0, cut), &error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
    // Three bytes short leaves the header lines whole and cuts only the payload, so the reason has
    // to come from comparing the payload with its recorded length.
    EXPECT_FALSE(SavedGameFile::Decode(good.substr(0, good.size() - 3), &error));
    EXPECT_THAT(error, HasSubstr("truncated"));

    std::string flipped = good;
    // The fourth byte from the end is the colon before the 5. Flipping bit 0x20 turns 0x3A into
    // 0x1A and leaves the length as it was, so only the checksum can notice.
    flipped[flipped.size() - 4] ^= 0x20;
    EXPECT_FALSE(SavedGameFile::Decode(flipped, &error));
    EXPECT_THAT(error, HasSubstr("checksum"));

    // A file is this line, then one line of JSON metadata, then the payload. The cases below break
    // one of these parts at a time, from a foreign first line to a metadata line longer than
    // allowed.
    const std::string header = "WAKELINE SAVED GAME 1\n";
    const struct {
        std::string bytes;
        // A part of the expected message, not the whole of it. Rewording an error in SavedGameFile
        // means checking these fragments too.
        const char* why;
    } cases[] = {
        {good + "x", "follow its payload"},
        {"{\"balances\":{}}", "not a saved game"},
        {std::string(5000, '\0'), "not a saved game"},
        {"WAKELINE SAVED GAME 9\n{}\n", "unknown format"},
        {header + "not json\n", "not readable"},
        {header + "[1,2]\n", "not readable"},
        {header + R"({"name":"Saved_Game","version":0,"device":"d","deviceName":"","modified":1,"played":0,"lineage":[],"bytes":0,"crc32":0})" + "\n", "wrong one"},
        {header + R"({"name":"Saved_Game","version":1,"device":"d","deviceName":"","modified":-5,"played":0,"lineage":[],"bytes":0,"crc32":0})" + "\n", "wrong one"},
        {header + R"({"name":"Saved_Game","version":1,"device":"d","deviceName":"","modified":1,"played":0,"lineage":[],"bytes":"0","crc32":0})" + "\n", "wrong one"},
        {header + R"({"name":"Saved_Game","version":1,"device":"d","deviceName":"","modified":1,"played":0,"lineage":[],"bytes":999999999,"crc32":0})" + "\n", "too large"},
        {header + std::string(SavedGameFile::MAX_METADATA_BYTES + 10, ' ') + "\n", "too long"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SavedGameFile::Decode(c.bytes, &error)) << c.why;
        EXPECT_THAT(error, HasSubstr(c.why));
    }
}

// Lowercase letters stay, and other bytes become an underscore and two lowercase hex digits: 'A'
// is 0x41, hence "_41na". Capitals are escaped too, so "ana" and "Ana" stay apart even where the
// file system ignores case. The escape works on bytes, not characters, so the UTF-8 "ë" gives two
// of them, "_c3_ab".
TEST(SavedGameFileFormat, NamesBecomeFileNamesOfLettersDigitsAndEscapesOnly) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"ana", "ana.wlsave"},
        {"Ana", "_41na.wlsave"},
        {"Saved_Game", "_53aved_5f_47ame.wlsave"},
        {"../../etc/passwd", "_2e_2e_2f_2e_2e_2fetc_2fpasswd.wlsave"},
        {"a b\\c", "a_20b_5cc.wlsave"},
        {"Zoë", "_5ao_c3_ab.wlsave"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavedGameFile::FileNameOf(c.name), c.file) << c.name;
        // An empty name has no file name, so there is nothing to turn back into a name.
        if (*c.file) {
            EXPECT_EQ(SavedGameFile::NameOfFile(c.file), c.name);
        }
    }
    // One byte over the limit gives an empty result rather than a shortened name, since two long
    // names cut to the same length could end up sharing a file.
    EXPECT_EQ(SavedGameFile::FileNameOf(std::string(SavedGameFile::MAX_TEXT_BYTES + 1, 'a')), "");
    // Only the one spelling of a name is its file.
    for (const char* other : {"_61na.wlsave", "_4.wlsave", "_zz.wlsave", "ana.wlsave.kept-20261224-101010",
                              "Ana.wlsave", "ana.wlsave.tmp-1-2", ".wlsave"})
        EXPECT_EQ(SavedGameFile::NameOfFile(other), std::nullopt) << other;
}

TEST(SavedGameFileFormat, ConflictCopiesOfBothCommonStylesAreRecognised) {
    const std::string main = SavedGameFile::FileNameOf(GAME);
    // Seven is the length of ".wlsave"; sync tools put their marker between the stem and the
    // extension.
    const std::string stem = main.substr(0, main.size() - 7);
    for (const std::string& copy : std::vector<std::string>{
             stem + " (conflicted copy 2026-12-24).wlsave",
             stem + " (Ana's conflicted copy 2026-12-24).wlsave",
             stem + " (kitchen's conflicted copy 2026-12-24) (2).wlsave",
             stem + " (conflicted copy 2026-12-24 101010).wlsave",
             stem + ".sync-conflict-20261224-101010-ABCDEFG.wlsave",
             SavedGameFile::ConflictCopyName(main, 1798000000000, "device-42"),
         })
        EXPECT_TRUE(SavedGameFile::IsConflictCopyOf(copy, main)) << copy;
    // Near misses: a plain "(1)" or "copy" without the word conflicted, a date in the wrong form,
    // a '!' in the device part, and the stem of another game. The ".kept-" name matters most: a
    // copy that was set aside must not come back as a conflict at the next open.
    for (const std::string& other : std::vector<std::string>{
             main,
             stem + " (1).wlsave",
             stem + " (copy 2026-12-24).wlsave",
             stem + ".sync-conflict-2026-12-24-ABCDEFG.wlsave",
             stem + ".sync-conflict-20261224-101010-ABC!EFG.wlsave",
             stem + " (conflicted copy 2026-12-24).wlsave.kept-20261224-101010",
             "ana (conflicted copy 2026-12-24).wlsave",
             stem + "x (conflicted copy 2026-12-24).wlsave",
         })
        EXPECT_FALSE(SavedGameFile::IsConflictCopyOf(other, main)) << other;
}

// Two computers sharing one cloud folder, each with its own data folder.
class SavedGameStoreTwoDevices : public ::testing::Test {
protected:
    // Each call builds a new store, so tests carry state in the folders and in the metadata they
    // pass on. The id also picks the data folder: "A" gets dataA, anything else dataB. Passing
    // another cloud folder keeps the device's own data, which lets a test model a computer whose
    // sync is behind.
    SavedGameStore Device(const std::string& id, const fs::path& cloudFolder) const {
        return SavedGameStore(cloudFolder, (id == "A" ? dataA : dataB).path() / "saved-games", "ana",
                              DeviceIdentity{id, "computer " + id});
    }
    SavedGameStore A() const { return Device("A", cloud.path()); }
    SavedGameStore B() const { return Device("B", cloud.path()); }
    fs::path Main() const { return A().FileOf(GAME); }
    fs::path Folder() const { return A().folder(); }

    // Opens with no conflict expected and returns the metadata.
    std::optional<SavedGameMetadata> OpenClean(const SavedGameStore& s) {
        // EXPECT is used here because the ASSERT macros return without a value and don't compile
        // in a function that returns one. Choice 0 in Settle keeps the current version; 1 stands
        // for the first conflict. For a game not yet written the result is nullopt with an empty
        // error, and that nullopt is the right base for a first Write.
        const OpenFindings found = s.Open(GAME);
        EXPECT_TRUE(found.conflicts.empty());
        const StoreResult settled = s.Settle(GAME, found, 0, 1000);
        EXPECT_EQ(settled.error, "");
        return settled.metadata;
    }

    // GoogleTest makes a new fixture object for each test, so no test sees the folders of another.
    TempFolder cloud, dataA, dataB;
};

TEST_F(SavedGameStoreTwoDevices, WritesOnTopOfEachOthersVersionsAreNoConflict) {
    auto opened = OpenClean(A());
    EXPECT_EQ(opened, std::nullopt) << "a new saved game";
    auto written = A().Write(GAME, opened, "coins 10", 60000, 1000);
    ASSERT_TRUE(written.metadata) << written.error;
    EXPECT_EQ(written.metadata->version, 1);

    auto onB = OpenClean(B());
    ASSERT_TRUE(onB);
    EXPECT_EQ(B().Open(GAME).current->payload, "coins 10");
    written = B().Write(GAME, onB, "coins 20", 120000, 2000);
    ASSERT_TRUE(written.metadata) << written.error;
    EXPECT_EQ(written.metadata->version, 2);

    const OpenFindings onA = A().Open(GAME);
    ASSERT_TRUE(onA.current);
    EXPECT_TRUE(onA.conflicts.empty()) << "B wrote on top of A's version";
    EXPECT_EQ(onA.current->payload, "coins 20");
    EXPECT_EQ(onA.current->metadata.playedMs, 120000);
    EXPECT_EQ(onA.current->metadata.device, "B");
    // The folder must hold the one file and nothing else: no temporary left over from writing, no
    // kept version, no conflict copy.
    EXPECT_EQ(TempFolder::Entries(Folder()), std::vector<std::string>{Main().filename().string()});
}

// A session uploads far more often than the history is long; switching
// computers, and back, is still no conflict, and the file stays one older
// versions of the game read (a history no longer than theirs).
TEST_F(SavedGameStoreTwoDevices, ManyWritesInARowOnEachComputerAreNoConflictAtTheSwitch) {
    std::int64_t now = 1000;
    auto opened = OpenClean(A());
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        // Binding the temporary store to a const reference keeps it alive until the end of this
        // turn.
        const SavedGameStore& s = turn % 2 == 0 ? A() : B();
        if (turn > 0) opened = OpenClean(s);
        // Four more writes than the history can hold, so this device's run alone would push the
        // other device's entries out if trimming simply cut off the oldest.
        for (int upload = 0; upload < static_cast<int>(SavedGameFile::LINEAGE_LENGTH) + 4; ++upload) {
            const StoreResult w = s.Write(GAME, opened, "coins " + std::to_string(upload), 0, now += 1000);
            ASSERT_TRUE(w.metadata) << w.error;
            // Each write must name the one before it as its base. Passing the metadata from the
            // start of the turn again would make the later writes look like they ignored the
            // earlier ones.
            opened = w.metadata;
        }
        EXPECT_LE(opened->lineage.size(), SavedGameFile::LINEAGE_LENGTH);
    }
    EXPECT_TRUE(A().Open(GAME).conflicts.empty());
    EXPECT_TRUE(NamesStartingWith(Folder(), Main().filename().string() + ".sync-conflict-").empty());
    std::string error;
    EXPECT_TRUE(SavedGameFile::Decode(ReadFile(Main()), &error)) << error;
}

// The history keeps every device's newest version however long another's run.
TEST(SavedGameLineage, TrimmingKeepsEachDevicesNewestVersion) {
    std::vector<std::string> run;
    for (int v = 60; v > 30; --v) run.push_back("B:" + std::to_string(v));
    std::vector<std::string> ids = run;
    ids.insert(ids.end(), {"A:30", "A:29", "C:12"});
    // Thirty B entries, B:60 down to B:31, are followed by A:30, A:29 and C:12. Sixteen fit: A:30
    // and C:12 are the newest of their devices and take two places, which leaves fourteen for B,
    // B:60 to B:47. A:29 goes because A:30 already stands for A.
    std::vector<std::string> expected(run.begin(), run.begin() + 14);
    expected.insert(expected.end(), {"A:30", "C:12"});
    EXPECT_EQ(SavedGameStore::TrimLineage(ids), expected);
    // Short ones stay as they are, repeats once.
    EXPECT_EQ(SavedGameStore::TrimLineage({"B:3", "A:2", "B:3", "A:1"}), (std::vector<std::string>{"B:3", "A:2", "A:1"}));
    // More devices than fit: the newest devices' versions.
    std::vector<std::string> devices;
    // Twenty devices with one version each, d0:100 down to d19:81. The first sixteen stay, so
    // d15:85 is the last one kept.
    for (int d = 0; d < 20; ++d) devices.push_back("d" + std::to_string(d) + ":" + std::to_string(100 - d));
    EXPECT_EQ(SavedGameStore::TrimLineage(devices), std::vector<std::string>(devices.begin(), devices.begin() + 16));
}

TEST_F(SavedGameStoreTwoDevices, ASyncToolsConflictCopyIsHandedOverAndTheLoserKeptBeside) {
    auto base = A().Write(GAME, std::nullopt, "coins 10", 0, 1000);
    const std::string stem = Main().stem().string();
    std::int64_t bVersion = 0;
    for (const std::string& copyName :
         std::vector<std::string>{stem + " (computer B's conflicted copy 2026-12-24).wlsave", stem + ".sync-conflict-20261224-101010-BBBBBBB.wlsave"}) {
        SCOPED_TRACE(copyName);
        ++bVersion;
        // The empty lineage says B never saw A's version, which is what makes this a conflict
        // rather than a successor. The version goes up each round, so the second copy is B:2 and
        // not the B:1 that was settled before.
        const std::string bFile = SavedGameFile::Encode(
            SavedGameMetadata{GAME, bVersion, "B", "computer B", 5000, 90000, {}}, "coins 99");
        WriteFile(Folder() / copyName, bFile);
        const std::string mainBefore = ReadFile(Main());
        OpenFindings found = A().Open(GAME);
        ASSERT_TRUE(found.current);
        ASSERT_EQ(found.conflicts.size(), 1u);
        EXPECT_EQ(found.conflicts[0].payload, "coins 99") << "its data comes with it";
        EXPECT_EQ(found.conflicts[0].metadata.modifiedMs, 5000);

        // The copy wins: it becomes the file, the old file is kept whole beside it.
        const StoreResult settled = A().Settle(GAME, found, 1, 7000);
        ASSERT_TRUE(settled.metadata) << settled.error;
        EXPECT_EQ(A().Open(GAME).current->payload, "coins 99");
        EXPECT_TRUE(A().Open(GAME).conflicts.empty()) << "settled once and for all";
        EXPECT_TRUE(B().Open(GAME).conflicts.empty()) << "on the other computer too";
        const auto kept = NamesStartingWith(Folder(), Main().filename().string() + ".kept-");
        ASSERT_FALSE(kept.empty());
        // In the second round there are two kept files, and the last one must be the file as it
        // stood just before this Settle.
        EXPECT_EQ(ReadFile(Folder() / kept.back()), mainBefore);
        EXPECT_FALSE(fs::exists(Folder() / copyName));
        // The winning copy is set aside as well, byte for byte, under its own name plus ".kept-".
        // That new name no longer counts as a conflict copy, so the next Open doesn't offer it
        // again.
        EXPECT_EQ(NamesStartingWith(Folder(), copyName + ".kept-").size(), 1u);
        EXPECT_EQ(ReadFile(Folder() / NamesStartingWith(Folder(), copyName + ".kept-")[0]), bFile);
    }
    (void)base;
}

TEST_F(SavedGameStoreTwoDevices, AVersionAnotherComputerWroteBesideThisOnesIsAConflict) {
    A().Write(GAME, std::nullopt, "start", 0, 1000);
    auto onB = OpenClean(B());
    auto onA = OpenClean(A());
    // Both write on top of "start"; a sync tool that keeps the last writer
    // leaves B's in the file.
    TempFolder elsewhere;
    // The copy has to be taken before either computer writes, so that both continue from "start"
    // without seeing each other. Overwriting is allowed because the target folder already exists.
    fs::copy(cloud.path(), elsewhere.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(A().Write(GAME, onA, "A's progress", 0, 3000).metadata);
    ASSERT_TRUE(Device("B", elsewhere.path()).Write(GAME, onB, "B's progress", 0, 2000).metadata);
    fs::copy_file(Device("B", elsewhere.path()).FileOf(GAME), Main(), fs::copy_options::overwrite_existing);

    OpenFindings found = A().Open(GAME);
    ASSERT_TRUE(found.current);
    EXPECT_EQ(found.current->payload, "B's progress");
    ASSERT_EQ(found.conflicts.size(), 1u);
    EXPECT_EQ(found.conflicts[0].payload, "A's progress");
    // The cloud folder no longer holds A's version at this point, so it can only come from the
    // copy in A's own data folder. Without that copy the last writer would silently win.
    EXPECT_EQ(found.conflicts[0].where, SavedGameVersion::Where::ThisDevice);
    // A's own version wins: back in the file, B's kept beside it.
    const std::string bFile = ReadFile(Main());
    ASSERT_TRUE(A().Settle(GAME, found, 1, 4000).metadata);
    EXPECT_EQ(A().Open(GAME).current->payload, "A's progress");
    EXPECT_TRUE(A().Open(GAME).conflicts.empty());
    EXPECT_TRUE(B().Open(GAME).conflicts.empty()) << "B sees its version was seen";
    const auto kept = NamesStartingWith(Folder(), Main().filename().string() + ".kept-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(Folder() / kept[0]), bFile);
}

TEST_F(SavedGameStoreTwoDevices, AWriteOverAnotherComputersNewerVersionLeavesItAsAConflictCopy) {
    A().Write(GAME, std::nullopt, "start", 0, 1000);
    // Both computers open the same version, then B writes first, so the base A passes to its Write
    // is out of date by then. The write still succeeds: B's file is moved to a conflict copy,
    // reported as a problem naming the computer, and offered by the next Open with its exact
    // bytes.
    auto onA = OpenClean(A());
    auto onB = OpenClean(B());
    ASSERT_TRUE(B().Write(GAME, onB, "B's", 0, 2000).metadata);
    const std::string bFile = ReadFile(Main());
    const StoreResult w = A().Write(GAME, onA, "A's", 0, 3000);
    ASSERT_TRUE(w.metadata) << w.error;
    ASSERT_EQ(w.problems.size(), 1u);
    EXPECT_THAT(w.problems[0], HasSubstr("computer B"));
    const OpenFindings found = A().Open(GAME);
    EXPECT_EQ(found.current->payload, "A's");
    ASSERT_EQ(found.conflicts.size(), 1u);
    EXPECT_EQ(found.conflicts[0].payload, "B's");
    EXPECT_EQ(found.conflicts[0].raw, bFile);
}

// Conflict after conflict: the versions kept beside stay the newest few, of
// every kind, and another saved game's are left alone; a temporary a killed
// write left long ago goes at the next open, a fresh one (another computer
// may be writing it) stays.
TEST_F(SavedGameStoreTwoDevices, KeptVersionsStayTheNewestFewAndDeadTemporariesGo) {
    A().Write(GAME, std::nullopt, "start", 0, 1000);
    // "Saved_Game2" shares the whole stem of "Saved_Game", so matching on the stem alone would
    // take this file for one of ours. Its stamp from 2020 would also make it the first to go if it
    // were counted.
    const std::string otherGame = A().FileOf(std::string(GAME) + "2").filename().string() + ".kept-20200101-000000";
    WriteFile(Folder() / otherGame, "theirs");
    const std::string stem = Main().stem().string();
    // Each settling sets aside both the replaced file and the copy, so eight rounds produce up to
    // sixteen kept files under different base names. The limit applies to all of them together,
    // not to each base name.
    for (int i = 0; i < 8; ++i) {
        const std::string copy = stem + ".sync-conflict-2026122" + std::to_string(i) + "-101010-BBBBBBB.wlsave";
        WriteFile(Folder() / copy, SavedGameFile::Encode(SavedGameMetadata{GAME, 100 + i, "B", "b", 5000 + i, 0, {}},
                                                          "coins " + std::to_string(i)));
        OpenFindings found = A().Open(GAME);
        ASSERT_EQ(found.conflicts.size(), 1u);
        // Each time the other version wins, so the one it replaced is kept beside.
        ASSERT_TRUE(A().Settle(GAME, found, 1, 10000 + i * 1000).metadata);
    }
    std::vector<std::string> kept;
    for (const auto& name : TempFolder::Entries(Folder()))
        if (name.find(".kept-") != std::string::npos && name != otherGame) kept.push_back(name);
    EXPECT_EQ(kept.size(), SavedGameStore::KEPT_VERSIONS);
    EXPECT_TRUE(fs::exists(Folder() / otherGame));

    const fs::path stale = Folder() / (Main().filename().string() + ".tmp-1-1");
    const fs::path fresh = Folder() / (Main().filename().string() + ".tmp-1-2");
    WriteFile(stale, "half");
    WriteFile(fresh, "half");
    // Back-dated by two hours, while the other temporary keeps its time of writing. The age is all
    // that tells them apart, as both names follow the same pattern.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    A().Open(GAME);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
}

TEST_F(SavedGameStoreTwoDevices, DamagedFilesAreMovedAsideReportedAndNeverUsed) {
    const std::string good = SavedGameFile::Encode(SavedGameMetadata{GAME, 1, "B", "", 5, 0, {}}, "coins 7");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 2)},
        {"empty", ""},
        {"garbage", std::string(300, 'x')},
        {"too large", std::string(SavedGameFile::MAX_FILE_BYTES + 1, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case keep the count of files set aside at exactly one.
        TempFolder fresh, data;
        const SavedGameStore s(fresh.path(), data.path(), "ana", DeviceIdentity{"A", "a"});
        WriteFile(s.FileOf(GAME), c.bytes);
        const OpenFindings found = s.Open(GAME);
        EXPECT_FALSE(found.current);
        ASSERT_EQ(found.problems.size(), 1u);
        EXPECT_THAT(found.problems[0], HasSubstr("not a whole saved game"));
        EXPECT_FALSE(fs::exists(s.FileOf(GAME)));
        const auto aside = NamesStartingWith(s.folder(), s.FileOf(GAME).filename().string() + ".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // Comparing sizes covers the oversized case too: a file too big to be read is still moved
        // whole, not cut.
        EXPECT_EQ(fs::file_size(s.folder() / aside[0]), c.bytes.size()) << "kept whole";

        // A good conflict copy beside a damaged file takes its place.
        WriteFile(s.FileOf(GAME), c.bytes);
        // With the main file unusable there is nothing to choose between, so the good copy is
        // returned as current and not as a conflict. Settle with choice 0 then makes it the main
        // file.
        WriteFile(s.folder() / (s.FileOf(GAME).stem().string() + " (conflicted copy 2026-12-24).wlsave"), good);
        const OpenFindings withCopy = s.Open(GAME);
        ASSERT_TRUE(withCopy.current);
        EXPECT_EQ(withCopy.current->payload, "coins 7");
        EXPECT_TRUE(withCopy.conflicts.empty());
        ASSERT_TRUE(s.Settle(GAME, withCopy, 0, 9000).metadata);
        EXPECT_EQ(s.Open(GAME).current->payload, "coins 7");
    }
}

TEST_F(SavedGameStoreTwoDevices, TheChooserListSkipsAllButSavedGamesAndDeletionKeepsTheFile) {
    A().Write("first", std::nullopt, "1", 0, 1000);
    A().Write("second", std::nullopt, "2", 0, 3000);
    A().Write(GAME, std::nullopt, "3", 0, 2000);
    // The file name is a valid one, for a game called "broken", so the content is what rules it
    // out. The ".kept-" file below is the opposite case: whole content, but a name that isn't a
    // saved game's.
    WriteFile(Folder() / "broken.wlsave", "nothing");
    WriteFile(Folder() / (A().FileOf(GAME).filename().string() + ".kept-20261224-101010"), ReadFile(Main()));
    std::vector<std::string> names;
    for (const auto& m : A().List()) names.push_back(m.name);
    // The newest comes first by the time given to Write: 3000, 2000, 1000. That differs from both
    // the order of writing and the order of the names.
    EXPECT_EQ(names, (std::vector<std::string>{"second", GAME, "first"}));
    EXPECT_TRUE(fs::exists(Folder() / "broken.wlsave")) << "listing changes nothing";

    // An empty string means success. The file is renamed with ".deleted-" rather than removed,
    // which takes it off the list and makes a second deletion fail.
    EXPECT_EQ(A().Delete("second"), "");
    EXPECT_EQ(A().List().size(), 2u);
    EXPECT_EQ(NamesStartingWith(Folder(), A().FileOf("second").filename().string() + ".deleted-").size(), 1u);
    EXPECT_THAT(A().Delete("second"), HasSubstr("no saved game"));
}

TEST_F(SavedGameStoreTwoDevices, APlayerNameNeverLeadsOutOfTheCloudFolder) {
    // The player's name goes through the same escaping as game names: each dot becomes "_2e" and
    // each slash "_2f", so "../../x" ends up as one ordinary folder name.
    const SavedGameStore s(cloud.path(), dataA.path() / "saved-games", "../../x", DeviceIdentity{"A", "a"});
    ASSERT_TRUE(s.Write("../../../y", std::nullopt, "data", 0, 1000).metadata);
    // Everything written is in the player's folder, one level under the cloud folder.
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(cloud.path()))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), cloud.path()).string());
    EXPECT_EQ(files, std::vector<std::string>{"saved-games/_2e_2e_2f_2e_2e_2fx/_2e_2e_2f_2e_2e_2f_2e_2e_2fy.wlsave"});
    EXPECT_EQ(s.folder().parent_path(), cloud.path() / "saved-games");
    // An empty player name has no folder name to escape to, so the write is refused and returns no
    // metadata.
    const SavedGameStore nameless(cloud.path(), dataA.path(), "", DeviceIdentity{"A", "a"});
    EXPECT_FALSE(nameless.Write(GAME, std::nullopt, "data", 0, 1000).metadata);
}

}  // namespace
}  // namespace wl::gameservices
