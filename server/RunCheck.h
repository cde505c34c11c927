#pragma once
// Whether a reported run could have happened: the distance is reachable at
// the boat's top speed in the run's time, the score is the run's whole
// meters plus two per coin picked up, and every value is in range.
#include <cstdint>
#include <filesystem>
#include <string>

namespace wl::server {

struct RunReport {
    std::string board;  // "Score" or "Distance"
    long long value = 0;
    double meters = 0;
    long long pickups = 0;
    double runSeconds = 0;
};

class RunCheck {
public:
    // The run counts this many meters per unit of game speed each second.
    static constexpr double METERS_PER_SPEED = 0.15;
    // The score adds the run's coins times this.
    static constexpr long long PICKUP_SCORE = 2;
    // The longest run taken seriously, and the largest value kept.
    static constexpr double MAX_RUN_SECONDS = 24 * 3600;
    static constexpr long long MAX_VALUE = 2147483647;

    explicit RunCheck(double maxGameSpeed) : topMetersPerSecond_(maxGameSpeed * METERS_PER_SPEED) {}
    // Reads the top speed from the game's tuning file (run.maxGameSpeed).
    static RunCheck FromTuning(const std::filesystem::path& tuningFile);

    // Empty when the report may count, else the reason it does not (a short code).
    std::string Refusal(const RunReport& report) const;
    double TopMetersPerSecond() const { return topMetersPerSecond_; }

private:
    double topMetersPerSecond_;
};

}  // namespace wl::server
