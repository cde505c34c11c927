#pragma once
// Multicast events. A Delegate compares equal to another when it calls the same
// function on the same object, so `Remove(this, &Class::Method)` finds what
// `Add(this, &Class::Method)` put in. Raising calls the handlers registered
// when the raise began, in registration order: a handler added during a raise
// runs from the next raise, a handler removed during a raise is not called.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace wl {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class T, class R>
    Delegate(T* object, R (T::*method)(Args...)) : object_(object) {
        static_assert(sizeof(method) <= sizeof(storage_), "member pointer too large");
        std::memcpy(storage_, &method, sizeof(method));
        invoke_ = [](void* obj, const unsigned char* st, Args... args) {
            R (T::*m)(Args...);
            std::memcpy(&m, st, sizeof(m));
            (static_cast<T*>(obj)->*m)(std::forward<Args>(args)...);
        };
    }

    template <class R>
    Delegate(R (*function)(Args...)) {
        static_assert(sizeof(function) <= sizeof(storage_));
        std::memcpy(storage_, &function, sizeof(function));
        invoke_ = [](void*, const unsigned char* st, Args... args) {
            R (*f)(Args...);
            std::memcpy(&f, st, sizeof(f));
            f(std::forward<Args>(args)...);
        };
    }

    // A lambda or other callable. Such a delegate equals only its own copies.
    template <class F,
              class = std::enable_if_t<!std::is_convertible_v<F, Delegate> &&
                                       std::is_invocable_v<F&, Args...>>>
    static Delegate FromCallable(F&& f) {
        Delegate d;
        d.callable_ = std::make_shared<std::function<void(Args...)>>(std::forward<F>(f));
        d.object_ = d.callable_.get();
        d.invoke_ = [](void* obj, const unsigned char*, Args... args) {
            (*static_cast<std::function<void(Args...)>*>(obj))(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(Args... args) const { invoke_(object_, storage_, std::forward<Args>(args)...); }

    // The object the delegate calls into (null for free functions).
    void* target() const { return callable_ ? nullptr : object_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.storage_, b.storage_, sizeof(a.storage_)) == 0;
    }

    struct Hash {
        std::size_t operator()(const Delegate& d) const {
            std::size_t h = std::hash<void*>()(d.object_);
            for (unsigned char c : d.storage_) h = h * 131 + c;
            return h;
        }
    };

private:
    void* object_ = nullptr;
    void (*invoke_)(void*, const unsigned char*, Args...) = nullptr;
    alignas(void*) unsigned char storage_[2 * sizeof(void*)] = {};
    std::shared_ptr<std::function<void(Args...)>> callable_;
};

class ScopedConnection;

namespace detail {
// Lets a ScopedConnection outlive (or be outlived by) its event safely.
struct EventLink {
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual ~EventLink() = default;
};
}  // namespace detail

template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T, class R>
    void Add(T* object, R (T::*method)(Args...)) { Add(DelegateType(object, method)); }
    template <class R>
    void Add(R (*function)(Args...)) { Add(DelegateType(function)); }
    void Add(DelegateType d) {
        Core& c = core();
        c.entries.push_back({std::move(d), ++c.nextId, true});
        ++c.liveCount;
    }

    template <class T, class R>
    void Remove(T* object, R (T::*method)(Args...)) { Remove(DelegateType(object, method)); }
    template <class R>
    void Remove(R (*function)(Args...)) { Remove(DelegateType(function)); }
    // Removes the most recently added handler equal to d, if any.
    void Remove(const DelegateType& d) {
        if (!core_) return;
        auto& es = core_->entries;
        for (auto it = es.rbegin(); it != es.rend(); ++it) {
            if (it->alive && it->delegate == d) {
                Kill(*it);
                return;
            }
        }
    }

    // Adds a callable and returns a connection that removes it when dropped.
    template <class F>
    [[nodiscard]] ScopedConnection Connect(F&& f);

    bool Contains(const DelegateType& d) const {
        if (!core_) return false;
        for (auto& e : core_->entries)
            if (e.alive && e.delegate == d) return true;
        return false;
    }
    bool HasSubscribers() const { return core_ && core_->liveCount > 0; }
    std::size_t Count() const { return core_ ? core_->liveCount : 0; }
    void Clear() {
        if (!core_) return;
        for (auto& e : core_->entries) Kill(e);
        Compact();
    }

    // Calls the handlers registered now, in order. Nothing happens without subscribers.
    void Raise(Args... args) {
        if (!HasSubscribers()) return;
        auto keep = core_;  // a handler may clear or replace the event's state
        Core& c = *keep;
        const std::size_t n = c.entries.size();
        ++c.raising;
        for (std::size_t i = 0; i < n; ++i) {
            if (!c.entries[i].alive) continue;
            // Copy: the entries vector may grow while the handler runs.
            DelegateType d = c.entries[i].delegate;
            d(args...);
        }
        if (--c.raising == 0 && c.dead > 0) CompactCore(c);
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        DelegateType delegate;
        std::uint64_t id;
        bool alive;
    };
    struct Core : detail::EventLink {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        std::size_t liveCount = 0;
        std::size_t dead = 0;
        int raising = 0;
        void Disconnect(std::uint64_t id) override {
            for (auto& e : entries)
                if (e.alive && e.id == id) {
                    e.alive = false;
                    --liveCount;
                    ++dead;
                    if (raising == 0) CompactCore(*this);
                    return;
                }
        }
    };

    Core& core() {
        if (!core_) core_ = std::make_shared<Core>();
        return *core_;
    }
    void Kill(Entry& e) {
        if (!e.alive) return;
        e.alive = false;
        --core_->liveCount;
        ++core_->dead;
        if (core_->raising == 0) Compact();
    }
    void Compact() { CompactCore(*core_); }
    static void CompactCore(Core& c) {
        std::erase_if(c.entries, [](const Entry& e) { return !e.alive; });
        c.dead = 0;
    }

    std::shared_ptr<Core> core_;

};

// Removes its handler when destroyed or reset; safe if the event is gone first.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventLink> link, std::uint64_t id)
        : link_(std::move(link)), id_(id) {}
    ScopedConnection(ScopedConnection&& o) noexcept : link_(std::move(o.link_)), id_(o.id_) { o.id_ = 0; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            link_ = std::move(o.link_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Reset(); }

    void Reset() {
        if (id_ == 0) return;
        if (auto l = link_.lock()) l->Disconnect(id_);
        id_ = 0;
        link_.reset();
    }
    bool connected() const { return id_ != 0 && !link_.expired(); }

private:
    std::weak_ptr<detail::EventLink> link_;
    std::uint64_t id_ = 0;
};

template <class... Args>
template <class F>
ScopedConnection Event<Args...>::Connect(F&& f) {
    Add(DelegateType::FromCallable(std::forward<F>(f)));
    return ScopedConnection(std::weak_ptr<detail::EventLink>(core_), core_->nextId);
}

}  // namespace wl
