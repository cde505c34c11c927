// The small-buffer callable behind tween getters, setters and callbacks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "engine/tween/InlineFunction.h"

using namespace wl;

// The shared pointer's use count tells how many closures are alive, so a leaked, copied or doubly
// released capture shows up as a wrong number.
TEST(InlineFunction, SmallAndLargeCapturesCallMoveAndReleaseTheirState) {
    auto token = std::make_shared<int>(7);
    std::array<double, 8> big{};  // past the inline buffer: kept on the heap
    big[7] = 5;
    {
        InlineFunction<int(int)> small = [token](int x) { return *token + x; };
        InlineFunction<int(int)> large = [token, big](int x) { return static_cast<int>(big[7]) * x + *token; };
        EXPECT_EQ(token.use_count(), 3);
        EXPECT_EQ(small(1), 8);
        // 5 * 2 + 7: the last array element and the token both have to survive in the heap copy.
        EXPECT_EQ(large(2), 17);

        InlineFunction<int(int)> movedSmall = std::move(small);
        // Starts empty, so that move assignment is covered as well as move construction.
        InlineFunction<int(int)> movedLarge;
        movedLarge = std::move(large);
        EXPECT_FALSE(small);
        EXPECT_FALSE(large);
        EXPECT_EQ(movedSmall(2), 9);
        EXPECT_EQ(movedLarge(1), 12);
        // Still three owners: the moves handed the captures over and left none behind in the
        // sources.
        EXPECT_EQ(token.use_count(), 3);

        movedSmall.Reset();
        EXPECT_EQ(token.use_count(), 2);
    }
    // The large closure was not reset, so its destructor released the last extra owner.
    EXPECT_EQ(token.use_count(), 1);
}
