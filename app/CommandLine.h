#pragma once
// What the command line accepts and how it explains itself: the checks of each
// value (one line naming the value and what would be accepted), and the help's
// two audiences, players and developers.
#include <CLI/CLI.hpp>

#include <string>

namespace wl::commandline {

// Largest window side SDL will create.
constexpr int MAX_WINDOW_SIDE = 16384;

// Checks of values; each failure reads `expected …, got "value"`.
CLI::Validator PositiveSeconds();
CLI::Validator PositiveFrames();
CLI::Validator PositiveDays();
CLI::Validator Seed();
CLI::Validator WindowSize();
// A PNG file in a folder that exists.
CLI::Validator ScreenshotFile();
// A folder the game can write in (made if need be, as its nearest existing
// part is a folder that can be written): --data-dir, --cloud-dir.
CLI::Validator WritableFolder();

// The environment's folders, checked like values: the one line of the first
// mistake ("WAKELINE_GENERATED: expected …, got "…""), or empty.
std::string CheckEnvironment();

// Values in the help and in messages are called by what they mean
// ("--seconds SECONDS"), as their checks name them, not by their C++ type.
void NameValues(CLI::App& cli);

// The one line a mistake on the command line prints.
std::string ErrorLine(const CLI::ParseError& error);

// True when `--dev` is among the arguments, before parsing: the help shows the
// development options only then.
bool AskedForDevelopment(int argc, char** argv);

// Before printing the help: development options (`--dev`, `--demo`,
// `--sample-memory`, `--movie`, `--no-consent`, `--analytics-report`,
// `--dev-…`) go to a group of their own, shown by
// `--dev --help` and hidden from everyone else; the help ends with the keys,
// the files and the environment. (A hidden option has no name in CLI11's
// messages, so this waits until the help is asked for.)
void ArrangeHelp(CLI::App& cli, bool development);

}  // namespace wl::commandline
