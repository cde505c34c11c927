#pragma once
// The outcome of an economy operation that may finish later (a purchase, a
// save): the caller keeps the Deferred and polls it; whoever does the work
// keeps a copy and completes it once. Copies share one outcome. T must be
// default-constructible (or void).
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace wl::economy {

template <class T>
class Deferred {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    // A pending outcome, to be completed with Fulfil or Fail.
    Deferred() : state_(std::make_shared<State>()) {}

    static Deferred Fulfilled() requires(std::is_void_v<T>) {
        Deferred d;
        d.Fulfil();
        return d;
    }
    static Deferred Fulfilled(Value value) requires(!std::is_void_v<T>) {
        Deferred d;
        d.Fulfil(std::move(value));
        return d;
    }
    static Deferred Failed(std::string error) {
        Deferred d;
        d.Fail(std::move(error));
        return d;
    }

    bool isDone() const { return state_->done; }
    bool isFulfilled() const { return state_->done && state_->fulfilled; }
    // Empty unless the operation failed.
    const std::string& error() const { return state_->error; }
    // Only meaningful once fulfilled; asking earlier is a programming error.
    const Value& result() const {
        if (!isFulfilled()) throw std::logic_error("Deferred::result() before it was fulfilled");
        return state_->value;
    }

    // The first completion wins; later ones are ignored, so a late callback
    // cannot turn a reported failure into a success.
    void Fulfil() requires(std::is_void_v<T>) { Complete(true, {}, {}); }
    void Fulfil(Value value) requires(!std::is_void_v<T>) { Complete(true, std::move(value), {}); }
    void Fail(std::string error) { Complete(false, {}, std::move(error)); }

private:
    struct State {
        bool done = false;
        bool fulfilled = false;
        Value value{};
        std::string error;
    };

    void Complete(bool fulfilled, Value value, std::string error) {
        if (state_->done) return;
        state_->done = true;
        state_->fulfilled = fulfilled;
        state_->value = std::move(value);
        state_->error = std::move(error);
    }

    std::shared_ptr<State> state_;
};

}  // namespace wl::economy
