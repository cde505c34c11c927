#pragma once
// The game's economy service over the economy framework: it loads the
// catalog, initialises the framework with the save file, tells the game when
// the economy changed (OnUpdateBoatDatabase), saves after changes and hands
// each completed save to the cloud, re-reads the file after the cloud replaced
// it, and answers what the player owns. One live instance survives scene
// loads and runs the saves. Every static call is safe before the framework is
// initialised (it then changes nothing).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/DataLayer.h"
#include "kit/economy/Deferred.h"
#include "kit/economy/EconomyState.h"

namespace wl {

class EconomyManager : public Component {
public:
    // The economy's keys that the game's logic relies on.
    static constexpr const char* CURRENCY_COINS = "coins";
    static constexpr const char* CURRENCY_GEMS = "gems";
    static constexpr const char* TAG_BOAT = "boat";
    static constexpr const char* TAG_COIN_PACK = "coins";
    static constexpr const char* ASSET_MODEL = "model";
    static constexpr const char* ASSET_ICON = "icon";
    static constexpr std::int64_t DEV_KEY_AMOUNT = 100;
    // Changes not yet saved (a run's pickups) are saved this long after the
    // first of them at the latest, so a killed game loses no more than that.
    static constexpr float AUTOSAVE_SECONDS = 10.0f;
    static constexpr const char* SAVE_FAILED_TEXT = "Progress can't be saved: ";
    static constexpr const char* SAVE_WORKS_AGAIN_TEXT = "Progress is saved again.";
    static constexpr const char* SAVE_DAMAGED_TITLE = "Save damaged";
    static constexpr const char* SAVE_DAMAGED_TEXT =
        "Your saved progress could not be read, so the game started over.";
    static constexpr const char* SAVE_DAMAGED_CLOUD_TEXT = "If you have a cloud save, signing in brings it back.";

    static inline EconomyManager* Instance = nullptr;
    // Loaded by LoadCatalog at registration; read-only afterwards.
    static inline std::shared_ptr<const economy::Catalog> catalog;
    // The save file's layer; made on first Initialize when none was set.
    static inline std::shared_ptr<economy::DataLayer> dataLayer;
    static inline bool isSaving = false;

    // The economy changed and views must refresh.
    static inline Event<> OnUpdateBoatDatabase;
    static inline Event<> OnLoadedDataFromDisk;
    // (currency, old balance, new balance) of the live wallet; stays connected
    // when a reload replaces the wallet.
    static inline Event<const std::string&, std::int64_t, std::int64_t> OnBalanceChanged;

    // Application::dataPath() / "catalog.json".
    static std::filesystem::path CatalogPath();
    // Loads and keeps the catalog; its problems as "file: key: problem" lines.
    static std::vector<std::string> LoadCatalog(const std::filesystem::path& path);

    static void Initialize();
    static bool isInit();
    // Initialises when needed, then raises OnUpdateBoatDatabase.
    static void UpdateBoatDatabase();
    static bool IsItemOwned(std::string_view item);
    static bool IsItemOwned(const economy::ItemDefinition* item);
    static bool AddBalance(std::string_view currency, std::int64_t amount);
    static std::int64_t GetBalance(std::string_view currency);
    // One save at a time. A request during a save is remembered and saved
    // once more when the running save completes, so the file always ends with
    // the latest state. A request when nothing changed since the last
    // completed save writes nothing and uploads nothing (a purchase asks
    // twice). A save that fails tells the player once, in a popup, and every
    // later request tries again until one works, which the player is told too.
    static void Save();
    // Why the latest save failed; empty when it worked (or none was tried), so
    // a game that ends with this set ends with progress unsaved.
    static const std::string& saveProblem() { return saveProblem_; }
    // A notice about saving waits for the run to end before it is shown.
    static bool noticeWaiting() { return pendingNotice.has_value(); }
    // Re-reads the save file after the cloud copy replaced it.
    static void LoadFromDisk();

    // "Name,Price,Type" and one line per transaction.
    static std::string TransactionsCsv(const economy::Catalog& catalog);
    // Development export to Application::dataPath()/CSV/Transactions.csv.
    static void GenerateDataBaseCSV();

    // Thanks the player for a bought currency pack.
    void OnCoinPurchaseComplete(const economy::TransactionDefinition& transaction);
    // Flips every offer's no-price text so the store redraws.
    void UpdateStoreUI();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Leaving the game, or going to the background (where a phone may end
    // it without asking), saves at once.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    WL_STATICS_RESET(EconomyManager);

private:
    static void RelayBalanceChange(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);
    void OnSceneLoaded(Scene scene, LoadSceneMode mode);
    void Subscribe();
    void Unsubscribe();
    // Nothing when the state is the one last saved.
    static std::optional<economy::Deferred<void>> BeginSave();
    static void EndSave(const economy::Deferred<void>& result);
    Routine SaveEnum();
    static void MarkUnsaved();
    // The player hears of a failing save once, and of its recovery, in a
    // popup shown outside a run.
    static void TellPlayer(std::string title, std::string text);
    void ShowPendingNotice();

    static inline bool saveRequested = false;
    // Unscaled time of the oldest change no save has taken yet; below 0 when none.
    static inline float unsavedSince = -1;
    static inline std::optional<economy::EconomyState> lastSaved;
    static inline economy::EconomyState savingState;
    static inline bool saveFailing = false;
    static inline std::string saveProblem_;
    static inline std::optional<std::pair<std::string, std::string>> pendingNotice;
    bool subscribedToScenes_ = false;
};

}  // namespace wl
