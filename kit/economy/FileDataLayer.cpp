/*
 * Keeps the economy state in one file and carries what Load learned about that file over to later
 * saves. Load ends in one of four ways: no file, a file it cannot read and leaves in place, a
 * usable state, or a damaged file it tries to move aside. Save consults the reason and the state
 * remembered from that, then serializes and writes. Load has to run before the first Save, because
 * only Load looks at what the file already holds.
 */
#include "kit/economy/FileDataLayer.h"

#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Application.h"
#include "kit/economy/StateSerializer.h"

namespace wl::economy {

FileDataLayer::FileDataLayer(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path FileDataLayer::DefaultPath() { return Application::persistentDataPath() / "economy-data"; }

std::optional<EconomyState> FileDataLayer::Load(const Catalog& catalog) {
    // Forget the previous load first, so a reason or a state from it cannot block or skip a save
    // now.
    keepOffReason_.clear();
    onDisk_.reset();
    damage_.reset();
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a save
    // here and is not taken for a new player.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return std::nullopt;
    std::string error;
    AtomicFile::ReadFailure failure = AtomicFile::ReadFailure::None;
    auto text = AtomicFile::ReadAll(file_, &error, StateSerializer::MAX_BYTES, &failure);
    // An oversized file skips this branch and is moved aside below like a damaged one. Any other
    // read failure may pass, so the file stays where it is, saves are refused until another Load,
    // and damage() stays empty.
    if (!text && failure != AtomicFile::ReadFailure::TooLarge) {
        Log::Error("economy: " + error + "; starting from the initial state");
        keepOffReason_ = error;
        return std::nullopt;
    }
    std::optional<EconomyState> state;
    if (text) state = StateSerializer::Deserialize(*text, catalog, &error);
    if (state) {
        WarnOfUnknownEntries(*state);
        onDisk_ = state;
        return state;
    }

    const auto aside = AtomicFile::MoveAside(file_, ec);
    damage_ = Damage{aside};
    if (ec) {
        keepOffReason_ = file_.string() + " is damaged and could not be moved aside (" + ec.message() + ")";
        Log::Error("economy: " + file_.string() + " is damaged (" + error + ") and could not be moved aside (" +
                   ec.message() + "); starting from the initial state");
    } else {
        Log::Error("economy: " + file_.string() + " is damaged (" + error + "); moved it to " + aside.string() +
                   " and started from the initial state");
    }
    return std::nullopt;
}

void FileDataLayer::WarnOfUnknownEntries(const EconomyState& state) const {
    if (state.unknownBalances.empty() && state.unknownItems.empty()) return;
    std::string names;
    for (const auto& [currency, raw] : state.unknownBalances) names += (names.empty() ? "" : ", ") + currency;
    std::string message = "economy: " + file_.string() + " holds what this version of the game does not know";
    if (!names.empty()) message += " (currencies " + names + ")";
    std::string items;
    // Each raw entry is JSON text, parsed again just for its "definition"; one without that key is
    // listed as "?".
    for (const auto& raw : state.unknownItems)
        items += (items.empty() ? "" : ", ") + nlohmann::json::parse(raw).value("definition", std::string("?"));
    if (!items.empty()) message += " (items " + items + ")";
    Log::Warning(message + "; loaded the rest and keeping those entries in the save as they are");
}

Deferred<void> FileDataLayer::Save(const EconomyState& state) {
    if (!keepOffReason_.empty())
        return Deferred<void>::Failed("not saving over the earlier save: " + keepOffReason_);
    // A file the next start would refuse as damaged must never replace a good one.
    if (state.items.size() + state.unknownItems.size() > StateSerializer::MAX_ITEMS ||
        state.balances.size() + state.unknownBalances.size() > StateSerializer::MAX_BALANCES)
        return Deferred<void>::Failed("not saving over the earlier save: more items or balances than a save can hold");
    // The comparison covers the whole state, including nextItemId and the unknown entries, so a
    // change in any of them causes a write.
    if (onDisk_ && *onDisk_ == state) return Deferred<void>::Fulfilled();
    // Seconds become whole milliseconds: 12.3456 is passed on as 12345.
    const std::string text =
        StateSerializer::Serialize(state, static_cast<std::int64_t>(WallClock::Now() * 1000.0));
    std::string error;
    const bool written = AtomicFile::WriteAtomic(file_, text, &error,
                                                 flushToDisk_ ? AtomicFile::Flush::ToDisk : AtomicFile::Flush::Skip);
    // A failed write may have left the file as it was or (its folder not
    // synced) as new: the next save writes again either way.
    if (written) onDisk_ = state;
    else onDisk_.reset();
    return written ? Deferred<void>::Fulfilled() : Deferred<void>::Failed(error);
}

}  // namespace wl::economy
