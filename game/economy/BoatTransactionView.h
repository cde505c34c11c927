#pragma once
// Sits on every boat offer of the store: hides the offer once the boat is
// owned, greys the boat's picture while the player cannot pay for it, and
// refreshes when the wallet or the economy changes.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace wl {

}  // namespace wl

namespace wl::economy {
class StoreItem;
}

namespace wl {

class BoatTransactionView : public Component {
public:
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    Color origItemColor{1, 1, 1, 1};
    // The store item widget on the same object.
    economy::StoreItem* view = nullptr;

    void UpdateUI();
    void OnGraphicClick();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void OnBalanceChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);
    Routine UpdateColor();
};

}  // namespace wl
