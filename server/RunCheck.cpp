/*
 * Takes the top game speed from a JSON file once, then judges each report by arithmetic alone,
 * with no state that changes between calls. Refusal returns the first rule broken, and its later
 * checks rely on the earlier ones having passed.
 */
#include "server/RunCheck.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/storage/JsonText.h"

namespace wl::server {

RunCheck RunCheck::FromTuning(const std::filesystem::path& tuningFile) {
    std::ifstream in(tuningFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the tuning file " + tuningFile.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto doc = JsonText::Parse(text.str(), &error);
    if (!doc) throw std::runtime_error("the tuning file " + tuningFile.string() + " is damaged: " + error);
    const auto run = doc->find("run");
    // The order guards each step: `run` must exist and be an object before it is searched, and the
    // speed must be a number before it is read as one. Zero and negative speeds are refused too.
    if (run == doc->end() || !run->is_object() || !run->contains("maxGameSpeed") ||
        !(*run)["maxGameSpeed"].is_number() || !((*run)["maxGameSpeed"].get<double>() > 0))
        throw std::runtime_error("the tuning file " + tuningFile.string() + " has no run.maxGameSpeed");
    return RunCheck((*run)["maxGameSpeed"].get<double>());
}

std::string RunCheck::Refusal(const RunReport& r) const {
    // Has to come first: NaN compares false with everything, so it would slip through the sign,
    // range and speed checks below.
    if (!std::isfinite(r.meters) || !std::isfinite(r.runSeconds)) return "not_a_number";
    if (r.value < 0 || r.meters < 0 || r.pickups < 0 || r.runSeconds <= 0) return "negative";
    if (r.value > MAX_VALUE || r.meters > static_cast<double>(MAX_VALUE) || r.pickups > MAX_VALUE ||
        r.runSeconds > MAX_RUN_SECONDS)
        return "out_of_range";
    // A frame's worth of slack: the run's clock and its distance are summed per frame.
    if (r.meters > topMetersPerSecond_ * r.runSeconds * 1.02 + 1) return "too_fast";
    // The range checks above keep this cast from overflowing. With 120.7 meters and 5 pickups,
    // Distance must report 120 and Score 120 + 2 * 5 = 130; another board name skips both
    // comparisons.
    const long long wholeMeters = static_cast<long long>(std::floor(r.meters));
    if (r.board == "Distance" && r.value != wholeMeters) return "distance_mismatch";
    if (r.board == "Score" && r.value != wholeMeters + PICKUP_SCORE * r.pickups) return "score_mismatch";
    return {};
}

}  // namespace wl::server
