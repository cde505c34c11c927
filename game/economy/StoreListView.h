#pragma once
// The store list: the container of the store's offers (StoreItemView
// children). Drawing comes with the interface widgets; the list is the
// anchor the economy finds to refresh its offers.
#include "engine/core/Component.h"

namespace wl {

class StoreListView : public Component {};

}  // namespace wl
