/*
 * Builds the checks that command-line values go through, and the wording used when one is refused
 * or the help is printed. A check returns an empty string to accept a value and a message to
 * refuse it; the message quotes the text as typed, and ErrorLine later makes it printable. The
 * checks leave the text unchanged and hand back no parsed number. NameValues takes the checks'
 * descriptions over into the options, so it has to run once options and checks are in place, while
 * ArrangeHelp regroups the options and adds the footer just before the help is shown.
 */
#include "app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/Application.h"

namespace wl::commandline {
namespace {

// Longer than anyone plays, short enough that frames and times stay exact.
constexpr double MAX_SECONDS = 1e9;
// A billion seconds at sixty steps a second is 60,000,000,000 frames, so this limit leaves room
// for the longest time MAX_SECONDS allows.
constexpr long long MAX_FRAMES = 100'000'000'000LL;

std::string Got(const std::string& text) { return ", got \"" + text + "\""; }

// Digits alone pass the first test: no sign, space, point or exponent. from_chars then reports a
// number too large for the type instead of wrapping it, so 99999999999999999999 is refused.
bool WholeNumber(const std::string& text, unsigned long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars reads a decimal point whatever the locale. Comparing `end` with the end of the text
// refuses "10s", where reading stops at the s, and isfinite refuses "inf" and "nan", which
// from_chars takes as numbers. Negative numbers pass here; the caller sets the range.
bool Number(const std::string& text, double& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// rfind with position 0 can match only at the start, which makes it a prefix test. A new option
// named `--dev-…` is covered by it; one with another name has to be added to the list, or players
// will see it in the help.
bool IsDevelopmentOption(const std::string& name) {
    return name == "--dev" || name == "--demo" || name == "--sample-memory" || name == "--movie" ||
           name == "--no-consent" || name == "--analytics-report" || name == "--open-notification" ||
           name == "--notification-data" || name == "--notification-foreground" || name == "--show-reminder" ||
           name.rfind("--dev-", 0) == 0;
}

// Printed exactly as laid out here, so the columns are aligned by hand. The text ends with a line
// break; the one ArrangeHelp puts before its next paragraph therefore gives an empty line.
const char* const KEYS_FILES_AND_ENVIRONMENT = R"(Keys:
  Mouse or finger            hold to steer towards it and slow down; let go and the water rushes faster
  Left/Right or A/D          steer in a run (held, like a finger); Down or S slows down
  Arrow keys, Return         in the menus: move the focus between controls, press the focused one
  Mouse wheel, drag          scroll the list under the pointer (the store, the boats, a long text)
  F11, Alt+Enter             full screen on and off
  Esc                        back: closes the top popup or panel; pauses a run (Resume, Menu)
  Gamepad                    left stick or d-pad steers and moves the focus; south button (A) presses;
                             east button (B) goes back

Files:
  $XDG_DATA_HOME/wakeline    saves (default ~/.local/share/wakeline)
  $XDG_CONFIG_HOME/wakeline  settings, prefs.json (default ~/.config/wakeline)
  --data-dir DIR             keeps both saves and settings in DIR instead
  PREFIX/share/wakeline      the game's own data, found beside the program (PREFIX/bin/wakeline)

Environment:
  WAKELINE_ASSETS            folder of the game's data files (tuning.json, catalog.json, Credits.txt),
                             instead of PREFIX/share/wakeline/assets
  WAKELINE_GENERATED         folder of the data the build makes (Sounds/, StreamingAssets/, icons/),
                             instead of PREFIX/share/wakeline/generated
  XDG_DATA_HOME, XDG_CONFIG_HOME  where saves and settings go
  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's display and sound drivers (e.g. SDL_AUDIODRIVER=dummy for silence)
)";

}  // namespace

CLI::Validator PositiveSeconds() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            double v = 0;
            // Zero is refused along with negative numbers: "0.5" passes, "0" and "-1" do not.
            if (!Number(s, v) || v <= 0) return "expected a positive number of seconds" + Got(s);
            if (v > MAX_SECONDS) return "expected at most 1000000000 seconds" + Got(s);
            return {};
        },
        "SECONDS");
}

CLI::Validator PositiveFrames() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            unsigned long long v = 0;
            if (!WholeNumber(s, v) || v == 0) return "expected a positive whole number of frames" + Got(s);
            // The cast keeps the comparison unsigned on both sides; WholeNumber has already
            // refused whatever would not fit in `v`.
            if (v > static_cast<unsigned long long>(MAX_FRAMES))
                return "expected at most " + std::to_string(MAX_FRAMES) + " frames" + Got(s);
            return {};
        },
        "N");
}

CLI::Validator PositiveDays() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            unsigned long long v = 0;
            // Both ends share one message: 1 and 36500 pass, 0 and 36501 are refused with the same
            // words.
            if (!WholeNumber(s, v) || v == 0 || v > 36500) return "expected a positive whole number of days" + Got(s);
            return {};
        },
        "DAYS");
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            unsigned long long v = 0;
            // Unlike the frame and day counts, 0 is a valid value here. The top is what 32 bits
            // hold, the width SystemSeed in Session.cpp returns too: 4294967295 passes, 4294967296
            // does not.
            if (!WholeNumber(s, v) || v > UINT32_MAX)
                return "expected a whole number from 0 to " + std::to_string(UINT32_MAX) + Got(s);
            return {};
        },
        "N");
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            // Nine digits at most keep std::stol below from overflowing even where long has 32
            // bits. A side of ten digits fails the pattern and gets the message about the form.
            static const std::regex size(R"((\d{1,9})[xX](\d{1,9}))");
            std::smatch m;
            const std::string range = "each side from 1 to " + std::to_string(MAX_WINDOW_SIDE) + " pixels";
            if (!std::regex_match(s, m, size)) return "expected WIDTHxHEIGHT, e.g. 720x1280, " + range + Got(s);
            const long w = std::stol(m[1]), h = std::stol(m[2]);
            // Reached by text of the right form but the wrong size: "20000x100" matches the
            // pattern and is refused here, as is "0x100".
            if (w < 1 || h < 1 || w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
                return "expected a window size with " + range + Got(s);
            return {};
        },
        "WxH");
}

CLI::Validator ScreenshotFile() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            namespace fs = std::filesystem;
            const fs::path path(s);
            // With an error code these file system calls report trouble by returning false, where
            // the plain forms would throw out of the check.
            std::error_code ec;
            // Asked before the extension, because a folder may itself be named "shots.png" and
            // would pass the test on the name.
            if (fs::is_directory(path, ec)) return "expected a .png file, got the folder \"" + s + "\"";
            std::string extension = path.extension().string();
            // tolower is undefined for negative values, which a plain char can hold for bytes
            // outside ASCII; hence the unsigned char. "run.PNG" is accepted this way.
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension != ".png") return "expected a file name ending in .png" + Got(s);
            // A bare "shot.png" has an empty parent path, which stands for the current folder.
            const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
            const std::string cannot = "cannot write \"" + s + "\": ";
            if (!fs::exists(folder, ec)) return cannot + "the folder \"" + folder.string() + "\" does not exist";
            if (!fs::is_directory(folder, ec)) return cannot + "\"" + folder.string() + "\" is not a folder";
            return {};
        },
        "FILE.png");
}

namespace {
// What a path that is no folder is, in a word.
std::string KindOf(const std::filesystem::file_status& status) {
    namespace fs = std::filesystem;
    // WritableFolder passes a status that follows symbolic links, so a link is described by what
    // it points to.
    switch (status.type()) {
        case fs::file_type::regular: return "a file";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::socket: return "a socket";
        default: return "no folder";
    }
}
}  // namespace

CLI::Validator WritableFolder() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            namespace fs = std::filesystem;
            // An empty value would quietly mean the default folder.
            if (s.empty()) return "expected a folder" + Got(s);
            std::error_code ec;
            // Made absolute first so that the climb below has parents to go through up to the
            // root, even for a relative "saves/new".
            const fs::path given = fs::absolute(s, ec);
            if (ec) return "expected a folder" + Got(s) + " (" + ec.message() + ")";
            // The game makes what does not exist yet, inside the nearest part that does.
            fs::path existing = given;
            // For /home/a/x/y where only /home/a exists, this steps from y to x to a and stops.
            // The root has no relative path, which ends the loop there at the latest.
            while (!fs::exists(fs::status(existing, ec)) && existing.has_relative_path())
                existing = existing.parent_path();
            const fs::file_status status = fs::status(existing, ec);
            // The climb also stops at something that is no folder: for notes.txt/saves it ends at
            // notes.txt, and the message names that path instead of the one given.
            if (!fs::is_directory(status)) {
                const std::string what = KindOf(status);
                return "expected a folder" + Got(s) + " (" +
                       (existing == given ? what : "\"" + existing.string() + "\" is " + what) + ")";
            }
            // Only a file made there tells (permissions, a read-only or
            // virtual file system such as /proc); it is removed at once.
            const fs::path probe = existing / (".wakeline-write-check-" + std::to_string(::getpid()));
            // O_EXCL makes the call fail if the name is already there, so no existing file is
            // opened or changed, and the process id keeps two games checking at once apart. The
            // probe goes into the existing part; the missing folders are not made here.
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) return "expected a folder the game can write in" + Got(s) + " (no file can be made there: " +
                       std::strerror(errno) + ")";
            ::close(fd);
            ::unlink(probe.c_str());
            return {};
        },
        "DIR");
}

std::string CheckEnvironment() {
    namespace fs = std::filesystem;
    // Set but empty is unset, as for any variable of the environment.
    const char* generated = std::getenv("WAKELINE_GENERATED");
    if (!generated || !*generated) return {};
    std::error_code ec;
    // Sounds/ stands for the whole folder: the other two names in the message are not looked for.
    if (fs::is_directory(fs::path(generated) / "Sounds", ec)) return {};
    return "WAKELINE_GENERATED: expected the folder of the data the build makes (Sounds/, StreamingAssets/, icons/)" +
           Got(generated);
}

std::string ErrorLine(const CLI::ParseError& error) {
    // A value is quoted whole in the check's words: printed as text, never as terminal codes.
    std::string line = "wakeline: " + Log::Printable(error.what());
    // A value's check names what it accepts; other mistakes point at the help.
    if (!dynamic_cast<const CLI::ValidationError*>(&error)) line += " ('wakeline --help' lists the options)";
    return line;
}

bool AskedForDevelopment(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program. Whole arguments are compared, so `--dev-…` alone
    // does not count as `--dev`.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--dev") == 0) return true;
    return false;
}

void NameValues(CLI::App& cli) {
    for (CLI::Option* option : cli.get_options()) {
        // "--seconds SECONDS" rather than "--seconds FLOAT:SECONDS": what a value
        // means, as its check calls it.
        for (int i = 0;; ++i) {
            CLI::Validator* check = nullptr;
            try {
                // CLI11 throws for an index past the last check, and that is how this loop ends.
                check = option->get_validator(i);
            } catch (const CLI::OptionNotFound&) {
                break;
            }
            if (check->get_description().empty()) continue;
            // Should an option carry several described checks, the last one names its value. The
            // description is then cleared, or CLI11 would print it a second time after the type
            // name.
            option->type_name(check->get_description());
            check->description("");
        }
    }
}

void ArrangeHelp(CLI::App& cli, bool development) {
    for (CLI::Option* option : cli.get_options()) {
        if (!IsDevelopmentOption(option->get_name())) continue;
        // An empty group keeps an option working but out of the help.
        option->group(development ? "Development options" : "");
    }
    std::string footer = KEYS_FILES_AND_ENVIRONMENT;
    footer += "\nThis copy reads its data from\n  " + Application::dataPath().string() + "\n  " +
              Application::generatedDataPath().string() + "\n";
    if (!development) footer += "\nDevelopers: 'wakeline --dev --help' lists the development options.\n";
    cli.footer(footer);
}

}  // namespace wl::commandline
