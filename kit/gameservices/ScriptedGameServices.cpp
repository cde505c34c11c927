/*
 * Answers sign-in, leaderboard and saved-game requests from plain fields that a test fills in, and
 * records the requests in the same object. Install makes one script and shares it among three
 * providers, which hold it through shared_ptr. Request counters change at the moment of the call,
 * while results go out through GameServices::Complete. Saved-game outcomes are decided when that
 * completion runs, so fields changed in between still count; a leaderboard view is copied at the
 * call. A sign-in waits in a list and finishes only if Update keeps being called.
 */
#include "kit/gameservices/ScriptedGameServices.h"

#include "kit/gameservices/GameServices.h"

namespace wl::gameservices {

// Each provider owns a share of the script, and the saved-game completions capture another, so a
// queued completion can still use the script after its provider is gone.
struct ScriptedParts {
    using Script = std::shared_ptr<ScriptedGameServices>;

    class Login : public SignInProvider {
    public:
        explicit Login(Script s) : s_(std::move(s)) {}
        void SignIn(SignInMode mode, std::function<void(const SignInResult&)> done) override {
            ++s_->signIns;
            // Any mode other than Interactive counts as managed, so the two counters always add up
            // to the increments of signIns made here.
            ++(mode == SignInMode::Interactive ? s_->interactiveSignIns : s_->managedSignIns);
            pending_.push_back({s_->signInExtraFrames, std::move(done)});
        }
        void Update() override {
            for (auto it = pending_.begin(); it != pending_.end();) {
                // The count is tested before it is lowered: with signInExtraFrames at 2, two calls
                // of Update see 2 and 1 and skip, and the third sees 0 and completes. The delay
                // was fixed at SignIn, but success, player and error are read from the script only
                // now.
                if (it->framesLeft-- > 0) {
                    ++it;
                    continue;
                }
                SignInResult r;
                r.succeeded = !s_->signInFails;
                r.player = s_->player;
                if (!r.succeeded) r.error = s_->signInError;
                // The callback is moved out before its entry is erased, and the result is captured
                // by value, so later changes to the script don't alter an answer already handed
                // over.
                GameServices::Complete([done = std::move(it->done), r] { done(r); });
                it = pending_.erase(it);
            }
        }

    private:
        struct Pending {
            int framesLeft;
            std::function<void(const SignInResult&)> done;
        };
        Script s_;
        std::vector<Pending> pending_;
    };

    class Boards : public LeaderboardProvider {
    public:
        explicit Boards(Script s) : s_(std::move(s)) {}
        void Report(const std::string& board, const std::string& player, std::int64_t value) override {
            s_->reports.push_back({board, player, value});
        }
        // The two unnamed arguments have no effect: the whole scripted view is returned whatever
        // range or player was asked for. A board without an entry gives a default BoardView, not
        // an error.
        void Load(const std::string& board, int, const std::string&, std::function<void(const BoardView&)> done) override {
            ++s_->leaderboardLoads;
            BoardView view;
            if (auto it = s_->boards.find(board); it != s_->boards.end()) view = it->second;
            GameServices::Complete([done, view] { done(view); });
        }

    private:
        Script s_;
    };

    class Saved : public SavedGameProvider {
    public:
        explicit Saved(Script s) : s_(std::move(s)) {}

        void Open(const std::string& name, bool prefetch, ConflictResolver resolver, OpenCallback done) override {
            ++s_->opens;
            Script s = s_;
            GameServices::Complete([s, name, prefetch, resolver, done] {
                // The outcomes are tried in order: an error wins over returning nothing, and both
                // win over a conflict, which then stays scripted for a later open.
                if (!s->openError.empty()) return done(nullptr, s->openError);
                if (s->openReturnsNothing) return done(nullptr, {});
                if (s->conflict) {
                    ScriptedGameServices::Conflict c = *s->conflict;
                    // One scripted conflict serves one open. It is copied and cleared before the
                    // resolver runs, so a new conflict scripted from inside the resolver is not
                    // wiped.
                    s->conflict.reset();
                    const SavedGameData none;
                    // Without prefetch the resolver sees empty data for both versions, though the
                    // kept version is stored with its real data. With no resolver the base is
                    // kept.
                    const ConflictResolution pick = resolver ? resolver(c.base, prefetch ? c.baseData : none, c.remote,
                                                                        prefetch ? c.remoteData : none)
                                                             : ConflictResolution::UseBase;
                    s->resolved = pick;
                    ScriptedGameServices::Stored kept{pick == ConflictResolution::UseBase ? c.base : c.remote,
                                                      pick == ConflictResolution::UseBase ? c.baseData : c.remoteData};
                    // The scripted versions may carry another name or none; the requested one must
                    // win, because Read and Write look the game up by the name in its handle.
                    kept.meta.name = name;
                    s->saved[name] = kept;
                }
                // Indexing creates an entry for an unknown name, so opening a new game succeeds
                // and a later Read finds empty data.
                ScriptedGameServices::Stored& stored = s->saved[name];
                stored.meta.name = name;
                SavedGame open = stored.meta;
                // Only the copy handed out is marked open; the stored metadata keeps its own flag.
                open.isOpen = true;
                done(std::make_shared<const SavedGame>(open), {});
            });
        }

        void Read(SavedGameHandle game, ReadCallback done) override {
            ++s_->reads;
            Script s = s_;
            GameServices::Complete([s, game, done] {
                if (!done) return;
                if (!game) return done(game, {}, "no saved game");
                if (!s->readError.empty()) return done(game, {}, s->readError);
                if (s->readsEmpty) return done(game, {}, {});
                // The lookup uses the handle's name, so a read returns the data stored now,
                // including writes made since the handle was opened. A name with no entry reads as
                // empty without an error.
                auto it = s->saved.find(game->name);
                done(game, it == s->saved.end() ? SavedGameData{} : it->second.data, {});
            });
        }

        void Write(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info, WriteCallback done) override {
            ++s_->writes;
            Script s = s_;
            GameServices::Complete([s, game, data = std::move(data), info, done] {
                if (!game) {
                    if (done) done(game, "no saved game");
                    return;
                }
                if (!s->writeError.empty()) {
                    if (done) done(game, s->writeError);
                    return;
                }
                // Only successful writes get here, whereas the counter includes failed ones: one
                // write with writeError set leaves writes at 1 and written empty.
                s->written.push_back(data);
                s->writtenInfo.push_back(info);
                ScriptedGameServices::Stored& stored = s->saved[game->name];
                stored.data = data;
                stored.meta.name = game->name;
                stored.meta.modificationDate = std::chrono::system_clock::now();
                if (info.playedTime) stored.meta.totalTimePlayed = *info.playedTime;
                ++stored.meta.version;
                // The caller gets a new handle with the raised version and new date; the handle it
                // passed in stays as it was.
                SavedGame after = stored.meta;
                after.isOpen = true;
                if (done) done(std::make_shared<const SavedGame>(after), {});
            });
        }

        void ShowChooser(const ChooserRequest& request, SelectCallback done) override {
            s_->lastChooser = request;
            Script s = s_;
            GameServices::Complete([s, done] {
                if (!done) return;
                if (!s->chooserError.empty()) return done(nullptr, s->chooserError);
                // No pick stands for a chooser closed without a choice, reported with neither a
                // game nor an error. A pick that names no stored game is an error instead.
                if (!s->chooserPick) return done(nullptr, {});
                auto it = s->saved.find(*s->chooserPick);
                if (it == s->saved.end()) return done(nullptr, "no saved game named " + *s->chooserPick);
                done(std::make_shared<const SavedGame>(it->second.meta), {});
            });
        }

    private:
        Script s_;
    };
};

ScriptedGameServices& ScriptedGameServices::Install() {
    // The constructor is private, so make_shared could not call it; a plain new inside this member
    // can.
    std::shared_ptr<ScriptedGameServices> script(new ScriptedGameServices());
    GameServices::SetSignInProvider(std::make_unique<ScriptedParts::Login>(script));
    GameServices::SetLeaderboardProvider(std::make_unique<ScriptedParts::Boards>(script));
    GameServices::SetSavedGameProvider(std::make_unique<ScriptedParts::Saved>(script));
    return *script;
}

}  // namespace wl::gameservices
