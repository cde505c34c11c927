#pragma once
// A headless game with the real catalog, the economy service and the upgrade
// model in a scene, a raft model in "Boats", and the log's messages kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/UpgradeManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {

// Saves complete only when the test says so; otherwise writes the file at once.
class GatedDataLayer : public economy::DataLayer {
public:
    explicit GatedDataLayer(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<economy::EconomyState> Load(const economy::Catalog& catalog) override { return file_.Load(catalog); }
    economy::Deferred<void> Save(const economy::EconomyState& state) override {
        ++saves;
        if (!hold) return file_.Save(state);
        pending_ = state;
        pendingResult_ = economy::Deferred<void>();
        return pendingResult_;
    }
    // Writes the snapshot the held save took, then completes it.
    void Finish() {
        auto written = file_.Save(pending_);
        if (written.isFulfilled()) pendingResult_.Fulfil();
        else pendingResult_.Fail(written.error());
    }
    void Fail(const std::string& error) { pendingResult_.Fail(error); }

    bool hold = false;
    int saves = 0;

private:
    economy::FileDataLayer file_;
    economy::EconomyState pending_;
    economy::Deferred<void> pendingResult_;
};

class EconomyFixture : public HeadlessGame {
protected:
    EconomyFixture() {
        logged_ = Log::OnMessage.Connect(
            [this](const std::string& message, const std::string&, LogType) { messages.push_back(message); });
        EXPECT_TRUE(EconomyManager::LoadCatalog(EconomyManager::CatalogPath()).empty());
        Resources::Register("Boats", Template{"raft", [](SceneObject&) {}});
    }

    // The service (and the upgrade model) as scene "Main" brings them.
    void MakeServices(std::shared_ptr<economy::DataLayer> layer = nullptr) {
        EconomyManager::dataLayer = std::move(layer);
        engine().BeginConstruction();
        SceneObject::Create("Economy").AddComponent<EconomyManager>();
        SceneObject::Create("Upgrades").AddComponent<UpgradeManager>();
        engine().EndConstruction();
        StepFrames(1);
    }

    std::int64_t Coins() const { return EconomyManager::GetBalance("coins"); }
    // The balance the economy file holds now.
    std::int64_t SavedCoins() const {
        economy::FileDataLayer file(economy::FileDataLayer::DefaultPath());
        auto state = file.Load(*EconomyManager::catalog);
        return state ? state->balances.at("coins") : -1;
    }

    bool Logged(const std::string& text) const {
        for (const auto& m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> messages;

private:
    ScopedConnection logged_;
};

}  // namespace wl::test
