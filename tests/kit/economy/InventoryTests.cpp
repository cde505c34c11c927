/*
 * Checks an inventory built straight from the test catalog, without the economy around it. The
 * fixture turns added and removed notifications into short strings such as "+canoe2", so a test
 * can compare the order of changes and the instance ids together. The cases cover id allocation,
 * refusal of unknown items and restoring saved items.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/economy/Inventory.h"
#include "tests/kit/economy/EconomyTest.h"

using namespace wl;
using namespace wl::economy;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class InventoryTest : public wl::economy::test::EconomyTest {
protected:
    // The inventory already holds raft 1 when these handlers are attached, so the starting raft
    // leaves no event.
    InventoryTest() {
        inventory.onItemAdded.Add(Delegate<const InventoryItem&>::FromCallable(
            [this](const InventoryItem& i) { events.push_back("+" + i.definitionKey + std::to_string(i.id)); }));
        inventory.onItemRemoved.Add(Delegate<const InventoryItem&>::FromCallable(
            [this](const InventoryItem& i) { events.push_back("-" + i.definitionKey + std::to_string(i.id)); }));
    }
    Inventory inventory{catalog};
    std::vector<std::string> events;
};

TEST_F(InventoryTest, AddsAndRemovesInstancesWithIdsThatAreNeverReused) {
    EXPECT_THAT(inventory.items(), ElementsAre(InventoryItem{1, "raft"}));
    const auto first = inventory.AddItem("canoe");
    const auto second = inventory.AddItem("canoe");
    ASSERT_TRUE(first && second);
    EXPECT_THAT(inventory.GetItemsByDefinition("canoe"), ElementsAre(*first, *second));
    EXPECT_EQ(inventory.CountOf("canoe"), 2u);

    EXPECT_TRUE(inventory.RemoveItem(second->id));
    EXPECT_FALSE(inventory.RemoveItem(second->id));
    const auto third = inventory.AddItem("canoe");
    // The raft has id 1 and the canoes took 2 and 3. Removing 3 does not free its number, so the
    // next canoe gets 4.
    EXPECT_EQ(third->id, 4u);
    EXPECT_EQ(inventory.Find(second->id), nullptr);
    EXPECT_THAT(events, ElementsAre("+canoe2", "+canoe3", "-canoe3", "+canoe4"));
}

TEST_F(InventoryTest, UnknownItemsAreRefusedAndRestoredIdsStayUnique) {
    EXPECT_EQ(inventory.AddItem("yacht"), std::nullopt);
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("unknown item \"yacht\"")));

    // A save whose next id lags behind its items must not hand out id 7 again.
    inventory.Restore({{7, "canoe"}, {3, "raft"}}, 2);
    // The next id is moved past the highest restored one: the save says 2, but 7 is in use, so 8
    // follows.
    EXPECT_EQ(inventory.AddItem("canoe")->id, 8u);
    // Restoring the two items raised no events; the later addition did.
    EXPECT_THAT(events, ElementsAre("+canoe8"));
}

}  // namespace
