/*
 * Checks that copies of a Deferred share one outcome, that the first Fulfil or Fail settles it for
 * good, and that result() throws std::logic_error while it is unfinished or once it has failed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kit/economy/Deferred.h"

using wl::economy::Deferred;

namespace {

TEST(DeferredTest, CompletesOnceAndEveryCopySeesTheOutcome) {
    Deferred<std::string> worker;
    const Deferred<std::string> caller = worker;
    EXPECT_FALSE(caller.isDone());
    EXPECT_FALSE(caller.isFulfilled());
    EXPECT_THROW((void)caller.result(), std::logic_error);

    worker.Fulfil("canoe");
    // A later outcome is ignored without an exception; the next test tries it the other way round.
    worker.Fail("too late");
    EXPECT_TRUE(caller.isDone());
    EXPECT_TRUE(caller.isFulfilled());
    EXPECT_EQ(caller.result(), "canoe");
    EXPECT_EQ(caller.error(), "");
}

TEST(DeferredTest, AFailureKeepsItsReasonAndHasNoResult) {
    Deferred<void> save;
    save.Fail("disk full");
    save.Fulfil();
    EXPECT_TRUE(save.isDone());
    EXPECT_FALSE(save.isFulfilled());
    EXPECT_EQ(save.error(), "disk full");
    EXPECT_THROW((void)save.result(), std::logic_error);

    EXPECT_TRUE(Deferred<void>::Fulfilled().isFulfilled());
    EXPECT_EQ(Deferred<int>::Failed("no").error(), "no");
    EXPECT_EQ(Deferred<int>::Fulfilled(3).result(), 3);
}

}  // namespace
