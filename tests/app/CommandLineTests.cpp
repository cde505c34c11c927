// The command line as a player or a script meets it: the real binary, run as a process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/RunGame.h"
#include "tests/support/TextScan.h"

namespace {
using Result = wl::test::GameRun;
// The arguments go through a shell as one string, which is why cases further down can pass '' for
// an empty value or a $(printf ...) for awkward bytes. Paths are joined in unquoted, so the
// temporary folder's own path must hold no spaces.
Result RunGame(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }
}  // namespace

// Status 0 means the request was answered, 2 that the command line was refused. The refusals must
// repeat the option at fault, so a bare usage message would not pass.
TEST(CommandLine, HelpVersionAndUnknownFlags) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // The version text is made by joining adjacent literals at compile time, so WAKELINE_VERSION
    // has to be defined as a quoted string.
    const Case cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "wakeline " WAKELINE_VERSION},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--frames nope", 2, "--frames"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// A mistake on the command line is one line that names the option, the value
// given and what would be accepted; nothing runs and the status is 2.
TEST(CommandLine, EachBadValueIsNamedWithWhatIsAcceptedInOneLine) {
    wl::test::TempFolder dir;
    // This folder is named but not created, so the screenshot case has a parent that does not
    // exist. The check after the loop looks at the same path to see that the refusal did not make
    // it.
    const std::string missing = (dir.path() / "missing").string();
    const std::string jpeg = (dir.path() / "shot.jpg").string();
    struct Case {
        std::string args;
        std::string line;
    };
    // Neighbouring cases reach different checks. 1e400 is beyond the range of a double (about
    // 1.8e308) and is refused as no number of seconds, while 2e9 is a fine number but over the
    // limit of 1000000000. In the same way 0x640 has the right form with a side out of range,
    // while "wide" has no such form and gets the message with an example.
    const Case cases[] = {
        {"--seconds -5", R"(--seconds: expected a positive number of seconds, got "-5")"},
        {"--seconds abc", R"(--seconds: expected a positive number of seconds, got "abc")"},
        {"--seconds 1e400", R"(--seconds: expected a positive number of seconds, got "1e400")"},
        {"--seconds 2e9", R"(--seconds: expected at most 1000000000 seconds, got "2e9")"},
        {"--frames 0", R"(--frames: expected a positive whole number of frames, got "0")"},
        {"--frames 2.5", R"(--frames: expected a positive whole number of frames, got "2.5")"},
        {"--seed 99999999999", R"(--seed: expected a whole number from 0 to 4294967295, got "99999999999")"},
        {"--seed -1", R"(--seed: expected a whole number from 0 to 4294967295, got "-1")"},
        {"--window 99999x99999",
         R"(--window: expected a window size with each side from 1 to 16384 pixels, got "99999x99999")"},
        {"--window 0x640", R"(--window: expected a window size with each side from 1 to 16384 pixels, got "0x640")"},
        {"--window wide",
         R"(--window: expected WIDTHxHEIGHT, e.g. 720x1280, each side from 1 to 16384 pixels, got "wide")"},
        {"--screenshot " + missing + "/shot.png",
         "--screenshot: cannot write \"" + missing + "/shot.png\": the folder \"" + missing + "\" does not exist"},
        {"--screenshot " + jpeg, "--screenshot: expected a file name ending in .png, got \"" + jpeg + "\""},
        {"--screenshot " + dir.path().string(),
         "--screenshot: expected a .png file, got the folder \"" + dir.path().string() + "\""},
        {"--sample-memory 0", R"(--sample-memory: expected a positive number of seconds, got "0")"},
        {"--dev --dev-scenario nowhere", "--dev-scenario: expected one of "},
    };
    for (const Case& c : cases) {
        // The data folder is added to each case so that a value accepted by mistake would play in
        // the temporary folder, where the check after the loop would find its files.
        const Result r = RunGame(c.args + " --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        // The scenarios' list grows with the game: only its start is pinned.
        if (c.args.find("--dev-scenario") != std::string::npos)
            EXPECT_EQ(r.out.rfind("wakeline: " + c.line, 0), 0u) << c.args << "\n" << r.out;
        else
            EXPECT_EQ(r.out, "wakeline: " + c.line + "\n") << c.args;
        // The first line break must also be the last character, which makes the output exactly one
        // line. For empty output both sides would be the same largest value, so it is the
        // comparison above that catches a silent refusal.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << c.args << "\n" << r.out;
        // The help text lists --headless, so its absence shows that the mistake was not buried
        // under the whole help.
        EXPECT_EQ(r.out.find("--headless"), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing folder is refused, not made";
    EXPECT_TRUE(wl::test::TempFolder::Entries(dir.path()).empty()) << "nothing ran";
}

TEST(CommandLine, APlayerSeesWarningsAndErrorsOnlyAndVerboseShowsTheRest) {
    wl::test::TempFolder dir;
    const std::string args = "--headless --autoplay --seconds 30 --seed 4 --summary --data-dir " + dir.path().string();
    const Result quiet = RunGame(args);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("[info]"), std::string::npos) << quiet.out;
    // rfind with position 0 looks for a match at the very start and nowhere else, so this reads
    // "starts with". Any log line printed ahead of the summary would fail it.
    EXPECT_EQ(quiet.out.rfind("summary: ", 0), 0u) << "only the summary\n" << quiet.out;

    // The same arguments and folder are used again, so --verbose is the one option that differs
    // between the two runs.
    const Result verbose = RunGame(args + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("[info] seed: 4 (play this session again with --seed 4)"), std::string::npos)
        << verbose.out;
}

// Players get their options, the keys, the files and the environment; the
// development options only with --dev.
TEST(CommandLine, HelpShowsThePlayersOptionsAndDevHelpTheDevelopmentOnes) {
    // These are looked for anywhere in the text, without regard to order or layout. "--dev --help"
    // is among them because the player's help has to say how to reach the development options.
    const std::string player[] = {"--headless", "--window", "--fullscreen", "--verbose", "--data-dir", "--seed",
                                  "F11", "Alt+Enter", "Esc", "Gamepad", "d-pad", "~/.local/share/wakeline",
                                  "~/.config/wakeline", "share/wakeline", "WAKELINE_ASSETS", "WAKELINE_GENERATED",
                                  "XDG_DATA_HOME", "--dev --help"};
    const std::string development[] = {"--dev-scenario", "--demo", "--sample-memory"};
    const Result help = RunGame("--help");
    ASSERT_EQ(help.status, 0) << help.out;
    for (const std::string& s : player) EXPECT_NE(help.out.find(s), std::string::npos) << s << "\n" << help.out;
    for (const std::string& s : development) EXPECT_EQ(help.out.find(s), std::string::npos) << s << "\n" << help.out;

    // Both orders are tried because --help must not answer before a --dev that follows it has been
    // seen.
    for (const std::string args : {"--dev --help", "--help --dev"}) {
        const Result dev = RunGame(args);
        ASSERT_EQ(dev.status, 0) << dev.out;
        EXPECT_NE(dev.out.find("Development options:"), std::string::npos) << args << "\n" << dev.out;
        for (const std::string& s : development) EXPECT_NE(dev.out.find(s), std::string::npos) << s << "\n" << dev.out;
        // The development help adds to the player's help and does not replace it, so a player's
        // option must still be there.
        EXPECT_NE(dev.out.find("--headless"), std::string::npos) << dev.out;
    }
}

TEST(CommandLine, HeadlessSummaryIsOneLineAndFilesStayInTheDataDir) {
    wl::test::TempFolder dir;
    const Result r = RunGame("--headless --frames 30 --summary --seed 7 --data-dir " + dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // One whole line: "summary: runs=N continues=N gameovers=N meters=N score=N coins=N frames=30 ms_per_frame=N.N".
    const auto summary = r.out.find("summary: ");
    ASSERT_NE(summary, std::string::npos) << r.out;
    const auto lineEnd = r.out.find('\n', summary);
    ASSERT_NE(lineEnd, std::string::npos) << r.out;
    // "summary: " is 9 characters long, so the fields start at summary + 9 and the length leaves
    // out those 9 as well. With the word at 0 and the line break at 80, 71 characters are taken
    // from position 9.
    std::istringstream fields(r.out.substr(summary + 9, lineEnd - summary - 9));
    std::vector<std::string> names, values;
    // Reading with >> splits at spaces, so "runs=1" arrives whole and is cut at position 4 into
    // "runs" and "1". A field without "=" gets an empty value on purpose: npos + 1 wraps to 0, and
    // substr(0) would give back the whole field as if it were the value.
    for (std::string field; fields >> field;) {
        const auto eq = field.find('=');
        names.push_back(field.substr(0, eq));
        values.push_back(eq == std::string::npos ? "" : field.substr(eq + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"runs", "continues", "gameovers", "meters", "score", "coins", "frames",
                                               "ms_per_frame"}))
        << r.out;
    // This must stop the test on failure, since the lines below read values[0] to values[7] by
    // index.
    ASSERT_EQ(values.size(), 8u) << r.out;
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(wl::test::AllDigits(values[i])) << names[i] << "\n" << r.out;
    EXPECT_EQ(values[6], "30");
    const std::string& ms = values[7];
    // For "4.2" the size is 3, the point stands at index 1 and "4" and "2" are both digits. The
    // size is tested first because size() - 2 would wrap round on a shorter text. Exactly one
    // decimal is accepted, so "4.25" fails.
    EXPECT_TRUE(ms.size() >= 3 && ms[ms.size() - 2] == '.' && wl::test::AllDigits(ms.substr(0, ms.size() - 2)) &&
                wl::test::AllDigits(ms.substr(ms.size() - 1)))
        << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
}

// A second game on a folder in use would save over the first one's progress.
TEST(CommandLine, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    wl::test::TempFolder dir;
    const std::string args = "--headless --frames 30 --summary --data-dir " + dir.path().string();
    {
        // The test itself plays the part of the running game by holding the lock. The inner block
        // sets how long: the refused run must happen inside it, and the run after it needs the
        // lock gone.
        const wl::DataFolderLock running(dir.path());
        ASSERT_TRUE(running.held()) << running.problem();
        const Result refused = RunGame(args);
        EXPECT_NE(refused.status, 0) << refused.out;
        EXPECT_NE(refused.out.find("another Wakeline game is already using " + dir.path().string()), std::string::npos)
            << refused.out;
        EXPECT_EQ(refused.out.find("summary:"), std::string::npos) << "it did not play";
        // Looked at while the lock is still held, so taking the lock must not leave an entry here
        // either.
        EXPECT_TRUE(wl::test::TempFolder::Entries(dir.path()).empty()) << "and wrote nothing";
    }
    // The same arguments now succeed, which shows that the refusal came from the lock and not from
    // the folder or the options.
    const Result alone = RunGame(args);
    EXPECT_EQ(alone.status, 0) << alone.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "economy-data"));
}

// Ctrl-C or a logout's SIGTERM is a quit like closing the window: the game
// finishes its frame, saves and says goodbye with its summary.
TEST(CommandLine, ATerminatedGameQuitsAsIfClosed) {
    // Each signal gets a new folder, so a prefs.json saved after SIGTERM cannot satisfy the check
    // for SIGINT.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        wl::test::TempFolder dir;
        // The game is started as a child because the test has to act while it runs, whereas
        // RunGame hands back a finished result. A million seconds of game time is within the
        // accepted limit and long enough that the signal, not the clock, ends the session.
        // --verbose is needed too: it gives the line that the test waits for.
        wl::test::ChildProcess game = wl::test::ChildProcess::Start(
            WAKELINE_BINARY,
            {"--headless", "--autoplay", "--seconds", "1000000", "--summary", "--verbose", "--data-dir", dir.path().string()});
        ASSERT_TRUE(game.started());
        // By its first information line the game catches the quit signals.
        game.ReadUntil("\n");
        // Sent after the first line has been read. A signal that came before the game catches it
        // would kill the process by default, with no save and no summary.
        game.Signal(signal);
        // The game has to be finished before its text is examined, because the summary is printed
        // after the signal.
        const int status = game.Finish();
        const std::string& printed = game.printed();
        EXPECT_TRUE(wl::test::ChildProcess::ExitedWith(status, 0)) << "status " << status << "\n" << printed;
        EXPECT_NE(printed.find("summary: runs="), std::string::npos) << printed;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
    }
}

// The soak script's long session reads these lines to see whether memory grows.
TEST(CommandLine, SampleMemoryPrintsTheResidentMemoryEveryGivenSecondsOfGameTime) {
    wl::test::TempFolder dir;
    const Result r = RunGame("--headless --autoplay --seconds 30 --sample-memory 10 --seed 3 --data-dir " +
                             dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // Lines ending "memory: seconds=S rss_kib=K".
    std::vector<int> seconds;
    for (const std::string& line : wl::test::Lines(r.out)) {
        const auto at = line.find("memory: seconds=");
        if (at == std::string::npos) continue;
        // Searching from "at" onward keeps digits in the front part of the log line out of the
        // way.
        const auto s = wl::test::DigitsAfter(line.substr(at), "memory: seconds=");
        const auto kib = wl::test::DigitsAfter(line.substr(at), " rss_kib=");
        // The expected ending is rebuilt from the digits just read: 10 and 20480 must give a line
        // ending in "memory: seconds=10 rss_kib=20480". A line with anything extra between or
        // after them is skipped, and then shows up as a gap in the list compared at the end.
        if (!s || !kib || !line.ends_with("memory: seconds=" + *s + " rss_kib=" + *kib)) continue;
        seconds.push_back(std::stoi(*s));
        // The floor catches a zero and a wrong unit: 80 MiB printed as 80 would fail, while 81920
        // passes.
        EXPECT_GT(std::stol(*kib), 1000) << "a running game holds more than a MiB";
    }
    // Comparing the whole list pins the order, rules out doubles and a sample at 0, and requires
    // the one that falls on the last second of the session.
    EXPECT_EQ(seconds, (std::vector<int>{10, 20, 30})) << r.out;
}

// A script running the game learns from its status that progress was lost,
// and a player reading the log finds it said last.
TEST(CommandLine, AGameThatCouldNotSaveItsProgressSaysSoLastAndFails) {
    wl::test::TempFolder dir;
    // A named pipe stands where the save file belongs, so the name is taken by something that is
    // no regular file. The game must neither replace it nor give up playing.
    ASSERT_EQ(::mkfifo((dir.path() / "economy-data").c_str(), 0644), 0);
    const Result r = RunGame("--headless --autoplay --seconds 5 --summary --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    std::string lastLogLine;
    // Walks the output line by line and keeps the latest line that starts with "[". The summary
    // has no bracket, so it may come after the error without counting as the last log line.
    for (std::size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
        if (r.out.compare(start, 1, "[") == 0) lastLogLine = r.out.substr(start, end - start);
    // The line must begin with this text, so neither a warning nor another error may be logged
    // after it.
    EXPECT_EQ(lastLogLine.rfind("[error] progress could not be saved", 0), 0u) << r.out;
    // The reason once: the exception said it when it happened.
    const std::string reason = "not saving over the earlier save";
    const std::size_t first = r.out.find(reason);
    EXPECT_NE(first, std::string::npos) << r.out;
    // The search starts one character past the first match, so it finds a second mention and not
    // the same one again.
    EXPECT_EQ(r.out.find(reason, first + 1), std::string::npos) << "said twice:\n" << r.out;
    EXPECT_NE(r.out.find("summary: runs="), std::string::npos) << "it played all the same";
}

// `--movie` is a development tool: it needs --dev, starts a run with the
// rig at once, and refuses a settings file it cannot use before the game starts.
TEST(CommandLine, TheMovieSetStartsARunAndItsSettingsAreChecked) {
    wl::test::TempFolder dir;
    const std::string data = " --data-dir " + dir.path().string();
    Result r = RunGame("--headless --movie --frames 10" + data);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--movie is a development feature"), std::string::npos) << r.out;

    // With --dev the same data folder is accepted, so the refusal above left nothing that stands
    // in the way. Twenty seconds must pass as a single run with no continue and no game over.
    r = RunGame("--headless --dev --movie --seconds 20 --summary --seed 2" + data);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("summary: runs=1 continues=0 gameovers=0"), std::string::npos)
        << "one run, driven on through the hazards\n" << r.out;

    wl::test::TempFolder assets;
    // WAKELINE_ASSETS points the game at a whole folder, so all the assets are copied and
    // movie.json alone is changed, leaving the source tree as it was. Without the recursive option
    // the subfolders would be left out.
    std::filesystem::copy(std::filesystem::path(WAKELINE_SOURCE_DIR) / "assets", assets.path(),
                          std::filesystem::copy_options::recursive);
    // Two mistakes in one file, 7 where a key belongs and 100 where 60 is the most, and both must
    // be reported by the same run. The unnamed stream is destroyed at the end of the statement, so
    // the file is written and closed before the game starts.
    std::ofstream(assets.path() / "movie.json") << R"({"boats": ["raft", 7], "changeInterval": 100})";
    r = wl::test::RunGame(WAKELINE_BINARY, "--headless --dev --movie --frames 10" + data,
                          "WAKELINE_ASSETS=" + assets.path().string());
    // Status 1, not 2: the command line is in order and it is the file that cannot be used.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("movie.json: boats: must hold boat keys"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("movie.json: changeInterval: must be a number between 0 and 60"), std::string::npos) << r.out;
    // Opening the file again empties it first, so the earlier mistakes are gone. Two of the four
    // keys are wrong, and each must be named while "canoe" is not mentioned.
    std::ofstream(assets.path() / "movie.json") << R"({"boats": ["raft", "canoe", "coinPickup1", "yacht"]})";
    r = wl::test::RunGame(WAKELINE_BINARY, "--headless --dev --movie --frames 10" + data,
                          "WAKELINE_ASSETS=" + assets.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(R"(movie.json: boats: "coinPickup1" is no boat of the catalog)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"(movie.json: boats: "yacht" is no boat of the catalog)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(R"("canoe")"), std::string::npos) << r.out;
    // Without --movie the file is not read.
    EXPECT_EQ(wl::test::RunGame(WAKELINE_BINARY, "--headless --frames 10" + data,
                                "WAKELINE_ASSETS=" + assets.path().string()).status, 0);
}

// Text from outside the game (a value typed or scripted, a notification's
// data, a name or a line someone left in the cloud or data folder) prints
// as text: no terminal code, no line of its own, never a whole 100 kB.
TEST(CommandLine, OutsideTextPrintsAsTextInOneLine) {
    // An escape sequence that clears a terminal, then a line break and a made-up log line. Printed
    // raw, it would wipe the screen and pass for an error of the game's own.
    const std::string forged = "\x1b[2J\n[error] forged";
    // The same bytes, made by the shell's printf from \033 and \n. The double quotes around $(...)
    // keep the result one argument, with the line break inside it.
    const std::string inShell = "\"$(printf '\\033[2J\\n[error] forged')\"";
    wl::test::TempFolder dir;
    const std::filesystem::path data = dir.path() / "data", cloud = dir.path() / "cloud";
    const std::string folders = " --data-dir " + data.string() + " --cloud-dir " + cloud.string();
    // A damaged conflict copy of ana's saved game, named by whoever left it.
    std::filesystem::create_directories(cloud / "saved-games" / "ana");
    // The file name holds the raw bytes, line break included. Linux allows this, since a name may
    // contain anything but a slash and a zero byte.
    std::ofstream(cloud / "saved-games" / "ana" / ("_53aved_5f_47ame (conflicted copy " + forged + ").wlsave"))
        << "not a saved game";
    // An analytics line of a kind no game writes.
    char today[16];
    const std::time_t now = std::time(nullptr);
    // The file is named for the current day in UTC. The text takes 10 characters and its ending
    // zero, which fits in the 16.
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    std::filesystem::create_directories(data / "analytics");
    // Here the control characters are written as JSON escapes, so the file holds one ordinary
    // line. They come into being when the game parses it, which means that the escaping has to
    // happen when the text is printed.
    std::ofstream(data / "analytics" / ("events-" + std::string(today) + ".jsonl"))
        << "{\"kind\":\"\\u001b[2J\\n[error] forged\",\"session\":\"s\",\"time\":\"t\"}\n";
    struct Case {
        std::string args;
        int status;
    };
    // Each case brings the text in by another way: an option's value, a file name in the cloud
    // folder, a notification's data and a stored analytics line. The first alone is a mistake on
    // the command line, so the others must finish with status 0.
    const Case cases[] = {
        {"--frames " + inShell, 2},
        {"--headless --autoplay --seconds 10 --player ana" + folders, 0},
        {"--headless --autoplay --seconds 2 --open-notification remote --notification-data coins=" + inShell + folders, 0},
        {"--analytics-report" + folders, 0},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        // The escape and the line break must appear spelled out, as a backslash with x1b and a
        // backslash with n. Simply dropping them would fail here.
        EXPECT_NE(r.out.find("\\x1b[2J\\n[error] forged"), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("\n[error] forged"), std::string::npos) << c.args << "\n" << r.out;
    }
    // A value of 100 kB is named by its start and end, in a line a terminal holds.
    const Result huge = RunGame("--seed " + std::string(100'000, '7') + "x");
    EXPECT_EQ(huge.status, 2);
    EXPECT_EQ(huge.out.rfind("wakeline: --seed: expected a whole number", 0), 0u) << huge.out.substr(0, 200);
    EXPECT_LT(huge.out.size(), 1100u);
    EXPECT_NE(huge.out.find("7x\"\n"), std::string::npos) << huge.out;
}

// A folder or an environment the game cannot use is one line naming it,
// before anything runs; an empty folder is no quiet way to the default.
TEST(CommandLine, AFolderOrEnvironmentTheGameCannotUseIsOneLine) {
    wl::test::TempFolder dir;
    const std::string file = (dir.path() / "file").string(), fifo = (dir.path() / "fifo").string();
    std::ofstream(file) << "not a folder";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string line;
    };
    // Messages are compared by their start, as the reason after "no file can be made there" comes
    // from the system. The /sub case must name the parent that is a file, not just the path given.
    // /proc is used because new files are refused there even to root, and the leaderboard case
    // shows that the check also covers a command that prints.
    const Case cases[] = {
        {"--data-dir ''", R"(--data-dir: expected a folder, got "")"},
        {"--cloud-dir ''", R"(--cloud-dir: expected a folder, got "")"},
        {"--data-dir " + file, "--data-dir: expected a folder, got \"" + file + "\" (a file)"},
        {"--cloud-dir " + file, "--cloud-dir: expected a folder, got \"" + file + "\" (a file)"},
        {"--cloud-dir " + fifo, "--cloud-dir: expected a folder, got \"" + fifo + "\" (a FIFO)"},
        {"--cloud-dir /dev/null", R"(--cloud-dir: expected a folder, got "/dev/null" (a device))"},
        {"--cloud-dir " + file + "/sub",
         "--cloud-dir: expected a folder, got \"" + file + "/sub\" (\"" + file + "\" is a file)"},
        {"--cloud-dir /proc",
         R"(--cloud-dir: expected a folder the game can write in, got "/proc" (no file can be made there: )"},
        {"--print-leaderboard Score --cloud-dir /proc/wakeline",
         R"(--cloud-dir: expected a folder the game can write in, got "/proc/wakeline" (no file can be made there: )"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame("--headless --frames 1 " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("wakeline: " + c.line, 0), 0u) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << c.args << "\n" << r.out;
    }
    // The variable is set through env in front of the program. A bad environment counts like a bad
    // option: status 2 and one line, compared here in full.
    const Result generated = wl::test::RunGame(WAKELINE_BINARY, "--headless --frames 1 --data-dir " + dir.path().string(),
                                               "env WAKELINE_GENERATED=" + file);
    EXPECT_EQ(generated.status, 2) << generated.out;
    EXPECT_EQ(generated.out, "wakeline: WAKELINE_GENERATED: expected the folder of the data the build makes "
                             "(Sounds/, StreamingAssets/, icons/), got \"" + file + "\"\n");
    // This was the data folder of the run just above, so a game that had started would have left
    // files beside the two made here.
    EXPECT_EQ(wl::test::TempFolder::Entries(dir.path()), (std::vector<std::string>{"fifo", "file"})) << "nothing ran";
}

// A cloud folder that cannot be used while the game runs (here the player's
// remembered choice, since become a file) is one warning, not one per upload.
TEST(CommandLine, ACloudFolderThatCannotBeUsedIsOneWarningPerSession) {
    wl::test::TempFolder dir;
    const std::filesystem::path blocked = dir.path() / "cloud";
    std::ofstream(blocked) << "a file where the folder was";
    std::filesystem::create_directories(dir.path() / "data");
    // Writes the remembered choice before the game starts. The path goes into the JSON as it is,
    // so it must hold no quotes or backslashes.
    std::ofstream(dir.path() / "data" / "prefs.json")
        << R"({"gameservices-cloud-folder": {"type": "string", "value": ")" << blocked.string() << "\"}}";
    // No --cloud-dir is given, as a file named there is refused with status 2. A remembered folder
    // gone bad must let the session run, and 300 seconds of it leave room for the warning to
    // repeat.
    const Result r = RunGame("--headless --autoplay --seconds 300 --seed 3 --player ana --data-dir " +
                             (dir.path() / "data").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[warning] the cloud folder " + blocked.string() + " cannot be used ("), 0u) << r.out;
    // Neither --summary nor --verbose is given, so the warning should be the whole output and its
    // line break the only one.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}
