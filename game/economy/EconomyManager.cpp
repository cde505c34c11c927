/*
 * Keeps the framework's state, the save file and the views in step. A wallet change passes through
 * RelayBalanceChange, which marks it unsaved for the autosave in OnUpdate; UpdateBoatDatabase
 * raises the event that runs Save and UpdateStoreUI while the live instance is enabled. Save,
 * directly or through the SaveEnum routine, has BeginSave take a snapshot and start the write, and
 * a finished write goes to EndSave. Messages for the player wait in a single slot until a popup
 * can be shown. Nearly all the state is static and outlives the instance, and a catalog must be
 * loaded before Initialize can work.
 */
#include "game/economy/EconomyManager.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "game/economy/UpgradeManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SavedGameManager.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/run/GameManager.h"
#include "game/ui/PopupBuilder.h"
#include "game/ui/PopupManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"

namespace wl {

// Listeners and catalog go too, so both must be set up again afterwards; the framework itself is
// not uninitialised here.
void EconomyManager::ResetStatics() {
    Instance = nullptr;
    catalog.reset();
    dataLayer.reset();
    isSaving = false;
    saveRequested = false;
    unsavedSince = -1;
    lastSaved.reset();
    savingState = {};
    saveFailing = false;
    saveProblem_.clear();
    pendingNotice.reset();
    OnUpdateBoatDatabase.Clear();
    OnLoadedDataFromDisk.Clear();
    OnBalanceChanged.Clear();
}

std::filesystem::path EconomyManager::CatalogPath() { return Application::dataPath() / "catalog.json"; }

std::vector<std::string> EconomyManager::LoadCatalog(const std::filesystem::path& path) {
    std::vector<std::string> problems;
    auto loaded = economy::Catalog::LoadFile(path, &problems);
    // A failed load leaves the catalog held so far in place.
    if (loaded) catalog = std::make_shared<const economy::Catalog>(std::move(*loaded));
    return problems;
}

void EconomyManager::Initialize() {
    if (economy::Economy::IsInitialised()) return;
    if (!catalog) {
        Log::Error("Economy catalog was not loaded");
        return;
    }
    if (!dataLayer) dataLayer = std::make_shared<economy::FileDataLayer>(economy::FileDataLayer::DefaultPath());
    // A new load: the first save hands the data layer the state as it is
    // (the file layer writes it only if the file holds another).
    lastSaved.reset();
    unsavedSince = -1;
    try {
        economy::Economy::Initialise(catalog, dataLayer);
        // The wallet is new with every initialisation; the game listens to the relay.
        economy::Economy::wallet().onBalanceChanged.Add(&RelayBalanceChange);
    } catch (const std::exception& e) {
        Log::Error(std::string("Initialising the economy framework failed: ") + e.what());
    }
    // A damaged save starts the game over: the player hears it, and where the file went.
    if (const auto file = std::dynamic_pointer_cast<economy::FileDataLayer>(dataLayer); file && file->damage()) {
        const auto& damage = *file->damage();
        std::string text = SAVE_DAMAGED_TEXT;
        text += damage.keptAs.empty() ? "\nThe damaged file stays where it is:\n" + file->path().string()
                                      : "\nThe damaged file is kept as\n" + damage.keptAs.string();
        TellPlayer(SAVE_DAMAGED_TITLE, text + "\n" + SAVE_DAMAGED_CLOUD_TEXT);
    }
    // The check also stops endless recursion: UpdateBoatDatabase calls Initialize whenever the
    // framework is not initialised, so calling it after a failure would come straight back here.
    if (economy::Economy::IsInitialised()) UpdateBoatDatabase();
}

bool EconomyManager::isInit() { return economy::Economy::IsInitialised(); }

void EconomyManager::UpdateBoatDatabase() {
    if (!isInit()) Initialize();
    // Raised even if initialising failed. When Initialize succeeds just above, it has already
    // raised the event once itself, so listeners must bear a repeat.
    OnUpdateBoatDatabase.Raise();
}

bool EconomyManager::IsItemOwned(std::string_view item) {
    return isInit() && economy::Economy::inventory().CountOf(item) > 0;
}

bool EconomyManager::IsItemOwned(const economy::ItemDefinition* item) { return item && IsItemOwned(item->key); }

bool EconomyManager::AddBalance(std::string_view currency, std::int64_t amount) {
    return isInit() && economy::Economy::wallet().AddBalance(currency, amount);
}

std::int64_t EconomyManager::GetBalance(std::string_view currency) {
    return isInit() ? economy::Economy::wallet().GetBalance(currency) : 0;
}

void EconomyManager::RelayBalanceChange(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance) {
    // Marked before listeners run: one of them may save at once, which clears the mark, and
    // marking afterwards would flag a change already taken.
    MarkUnsaved();
    OnBalanceChanged.Raise(currency, oldBalance, newBalance);
}

void EconomyManager::MarkUnsaved() {
    // Later changes keep the first one's time. With changes at 5 s and 12 s the autosave is due at
    // 15 s, not 22 s.
    if (unsavedSince < 0) unsavedSince = Time::unscaledTime;
}

void EconomyManager::Save() {
    if (!isInit()) return;
    if (isSaving) {
        // The running save has already taken its snapshot, so this request needs another round of
        // the loop in SaveEnum.
        saveRequested = true;
        return;
    }
    if (Instance && Instance->isActiveAndEnabled()) {
        Instance->StartRoutine(Instance->SaveEnum());
        return;
    }
    // No live service (a bare run, or its object switched off on the way
    // out): save at once, without waiting.
    const auto result = BeginSave();
    if (result && result->isDone()) EndSave(*result);
}

std::optional<economy::Deferred<void>> EconomyManager::BeginSave() {
    try {
        // The copy is kept until the write ends, because the live state may move on while a write
        // is pending.
        savingState = economy::Economy::CurrentState();
        if (lastSaved && *lastSaved == savingState) {
            // Changes that cancel out, such as a balance raised and lowered again, leave nothing
            // to write, so the autosave is called off as well.
            unsavedSince = -1;
            return std::nullopt;
        }
        // This save takes every change made so far.
        unsavedSince = -1;
        return economy::Economy::Save();
    } catch (const std::exception& e) {
        // An exception becomes a failed result, so EndSave handles it just like a failed write.
        return economy::Deferred<void>::Failed(e.what());
    }
}

namespace {
// "could not write <file>: <reason>" tells the player the reason first, then
// the file, so they can find the folder to mend.
std::string ReasonOf(const std::string& error) {
    const std::string prefix = "could not write ";
    // "could not write /a/save.json: disk full" becomes "disk full", a line break, then
    // "/a/save.json". The split needs a colon followed by a space, so the colon of a drive letter
    // does not count; text of another form is returned unchanged.
    if (error.rfind(prefix, 0) == 0)
        if (const auto colon = error.find(": "); colon != std::string::npos)
            return error.substr(colon + 2) + "\n" + error.substr(prefix.size(), colon - prefix.size());
    return error;
}
}  // namespace

void EconomyManager::EndSave(const economy::Deferred<void>& result) {
    if (result.isFulfilled()) {
        // Records the snapshot, not the current state: changes made during the write still differ
        // from it and are picked up by the next save.
        lastSaved = savingState;
        saveProblem_.clear();
        SavedGameManager::SaveToOnlineDatabase();
        if (saveFailing) {
            saveFailing = false;
            Log::Info("Saving the economy works again");
            // Said only if the failure was; one still waiting is simply dropped.
            if (pendingNotice) pendingNotice.reset();
            else TellPlayer("Saved", SAVE_WORKS_AGAIN_TEXT);
        }
        return;
    }
    // What this save missed is still unsaved: the autosave tries again too.
    MarkUnsaved();
    // Refreshed on every failure, even when the popup below is not repeated.
    saveProblem_ = result.error();
    // Said once a failing spell: every later try would only repeat it.
    if (saveFailing) return;
    saveFailing = true;
    Log::Exception("Saving the economy failed: " + result.error());
    TellPlayer("Not saved", SAVE_FAILED_TEXT + ReasonOf(result.error()));
}

void EconomyManager::TellPlayer(std::string title, std::string text) {
    // There is one slot, so a newer notice replaces one still waiting. Without a live instance it
    // stays there until one shows it.
    pendingNotice.emplace(std::move(title), std::move(text));
    if (Instance) Instance->ShowPendingNotice();
}

void EconomyManager::ShowPendingNotice() {
    if (!pendingNotice || !PopupManager::Instance) return;
    // A popup in the middle of a run would take the player's finger.
    if (GameManager::Instance && GameManager::Instance->playing) return;
    PopupBuilder popup;
    popup.title = pendingNotice->first;
    popup.text = pendingNotice->second;
    popup.showConfirmButton = true;
    popup.showDeclineButton = false;
    // Emptied before the popup opens, so the notice is shown once and a new one raised during Show
    // is not wiped.
    pendingNotice.reset();
    popup.Show();
}

Routine EconomyManager::SaveEnum() {
    do {
        // Cleared before the snapshot, so a request that arrives during the write survives to the
        // loop's condition.
        saveRequested = false;
        const auto result = BeginSave();
        // In a do-while loop, continue jumps to the condition: with no new request the routine
        // ends, and isSaving was never set.
        if (!result) continue;
        isSaving = true;
        while (!result->isDone()) co_await NextFrame{};
        // isSaving is still set here, so a save requested from within EndSave is remembered for
        // the next round and starts no second routine.
        EndSave(*result);
        isSaving = false;
    } while (saveRequested && isInit());
}

void EconomyManager::LoadFromDisk() {
    // Initialize returns at once while the framework is initialised, so the old state has to go
    // first.
    economy::Economy::Uninitialise();
    Initialize();
    UpdateBoatDatabase();
    // Raised once the new wallet is in place, because listeners such as CurrencyText read their
    // balance from it.
    OnLoadedDataFromDisk.Raise();
    UpgradeManager::ResetUpgrades();
}

// Only a transaction's first cost currency is listed, by name, or by key if the catalog does not
// know it. A transaction "Canoe" costing 500 of "Coins" gives "Canoe,500,Coins,".
std::string EconomyManager::TransactionsCsv(const economy::Catalog& c) {
    std::string text = "Name,Price,Type\n";
    for (const auto& t : c.transactions()) {
        text += t.name + ",";
        if (t.costs.currencies.empty()) {
            Log::Error("Transaction " + t.key + " has no cost currency");
            // Keeps the three commas of a full row.
            text += ",,\n";
            continue;
        }
        const auto& cost = t.costs.currencies.front();
        const auto* currency = c.FindCurrency(cost.key);
        text += std::to_string(cost.amount) + "," + (currency ? currency->name : cost.key) + ",\n";
    }
    return text;
}

void EconomyManager::GenerateDataBaseCSV() {
    if (!catalog) return;
    std::string error;
    if (!AtomicFile::WriteAtomic(Application::dataPath() / "CSV" / "Transactions.csv", TransactionsCsv(*catalog),
                                 &error))
        Log::Error(error);
}

void EconomyManager::OnCoinPurchaseComplete(const economy::TransactionDefinition& transaction) {
    PopupBuilder popup;
    if (const std::string* icon = transaction.AssetDetail(ASSET_ICON)) popup.graphic = SpriteRegistry::Get(*icon);
    AnalyticsManager::LogDesign("buy_" + transaction.key, 1);
    popup.title = "Thanks!";
    popup.text = "Thank you for your purchase of " + transaction.name;
    popup.showConfirmButton = true;
    popup.showDeclineButton = false;
    popup.Show();
}

void EconomyManager::UpdateStoreUI() {
    for (economy::StoreList* list : FindObjectsOfType<economy::StoreList>(true))
        for (economy::StoreItem* item : list->items())
            item->SetNoPriceText(item->noPriceText() == "FREE" ? "FREE!" : "FREE");
}

void EconomyManager::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    // Set before Initialize, which may have a damaged save to report and needs the instance to
    // show it.
    Instance = this;
    Initialize();
    KeepAcrossScenes(sceneObject());
    SceneManager::sceneLoaded.Add(this, &EconomyManager::OnSceneLoaded);
    subscribedToScenes_ = true;
}

void EconomyManager::Subscribe() {
    OnUpdateBoatDatabase.Add(&EconomyManager::Save);
    OnUpdateBoatDatabase.Add(this, &EconomyManager::UpdateStoreUI);
}

void EconomyManager::Unsubscribe() {
    OnUpdateBoatDatabase.Remove(&EconomyManager::Save);
    OnUpdateBoatDatabase.Remove(this, &EconomyManager::UpdateStoreUI);
}

void EconomyManager::OnEnable() {
    if (Instance == this) Subscribe();
}

void EconomyManager::OnStart() {
    // Initialize in OnCreate raises nothing if the framework was already initialised; this raise
    // comes either way.
    if (Instance == this) UpdateBoatDatabase();
}

void EconomyManager::OnSceneLoaded(Scene, LoadSceneMode) {
    // A disabled instance has unsubscribed and must stay so.
    if (Instance != this || !isActiveAndEnabled()) return;
    // Removing first keeps the handlers from being added twice, as OnEnable has already subscribed
    // them.
    Unsubscribe();
    Subscribe();
}

void EconomyManager::OnUpdate() {
    if (Instance != this) return;
    // During a running save the mark simply stays, and the check succeeds in a later frame.
    if (unsavedSince >= 0 && Time::unscaledTime - unsavedSince >= AUTOSAVE_SECONDS && !isSaving) Save();
    // Tried every frame, since a run in progress or an absent popup manager can hold a notice
    // back.
    ShowPendingNotice();
    if (!Application::isDevelopmentBuild) return;
    if (Input::GetKeyDown(KeyCode::F1)) {
        AddBalance(CURRENCY_COINS, DEV_KEY_AMOUNT);
        UpdateBoatDatabase();
    }
    if (Input::GetKeyDown(KeyCode::F2)) {
        AddBalance(CURRENCY_GEMS, DEV_KEY_AMOUNT);
        UpdateBoatDatabase();
    }
}

void EconomyManager::OnDisable() {
    if (Instance == this) Unsubscribe();
}

void EconomyManager::OnApplicationPause(bool paused) {
    if (Instance == this && paused) Save();
}

void EconomyManager::OnApplicationQuit() {
    if (Instance == this) Save();
}

void EconomyManager::OnDestroy() {
    if (subscribedToScenes_) SceneManager::sceneLoaded.Remove(this, &EconomyManager::OnSceneLoaded);
    // A duplicate removed by OnCreate must not touch the statics of the live instance.
    if (Instance != this) return;
    Instance = nullptr;
    // A save routine ends with its owner; the next request must be free to save again.
    isSaving = false;
}

}  // namespace wl
