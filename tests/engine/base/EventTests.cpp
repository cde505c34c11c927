/*
 * Raises events and checks who is called, in what order, and what happens when handlers come or go
 * during a raise. Handlers join by object and method through Add, or as a lambda through Connect,
 * whose returned connection removes the handler when it is reset or leaves scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"

using namespace wl;

namespace {
struct Listener {
    // Not owned: the vector must outlive the listener.
    std::vector<std::string>* log;
    std::string name;
    void OnPing() { log->push_back(name); }
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(Event, CallsHandlersInRegistrationOrderAndRemovesByObjectAndMethod) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<> e;
    e.Add(&a, &Listener::OnPing);
    e.Add(&b, &Listener::OnPing);
    e.Raise();
    e.Remove(&a, &Listener::OnPing);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(Event, DelegatesAreEqualOnlyForSameFunctionOnSameObject) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    using D = Delegate<>;
    EXPECT_EQ(D(&a, &Listener::OnPing), D(&a, &Listener::OnPing));
    EXPECT_FALSE(D(&a, &Listener::OnPing) == D(&b, &Listener::OnPing));
    auto l1 = D::FromCallable([] {});
    // The same body as l1 but a separate callable, so the two must not compare equal.
    auto l2 = D::FromCallable([] {});
    EXPECT_EQ(l1, l1);
    EXPECT_FALSE(l1 == l2);
}

TEST(Event, HandlerAddedDuringRaiseRunsFromNextRaiseAndRemovedOneIsSkipped) {
    std::vector<std::string> log;
    Event<int> e;
    Listener late{&log, "late"}, victim{&log, "victim"};
    // Connected before victim is added, so it runs first and can remove victim before its turn in
    // the same raise.
    auto first = e.Connect([&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            e.Add(&late, &Listener::OnValue);
            e.Remove(&victim, &Listener::OnValue);
        }
    });
    e.Add(&victim, &Listener::OnValue);
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "first2", "late2"}));
}

TEST(Event, HandlerMayRemoveItselfAndScopedConnectionDisconnects) {
    Event<> e;
    int calls = 0;
    // Declared ahead of Connect because the handler refers to it by reference.
    ScopedConnection self;
    self = e.Connect([&] {
        ++calls;
        self.Reset();
    });
    {
        auto other = e.Connect([&] { calls += 10; });
        e.Raise();
    }
    e.Raise();
    // The first raise adds 1 and 10. The second adds nothing, as both handlers are gone by then.
    EXPECT_EQ(calls, 11);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, ConnectionOutlivingItsEventIsHarmless) {
    ScopedConnection c;
    {
        Event<> e;
        c = e.Connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.Reset();
}
