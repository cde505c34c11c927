#include "game/services/ReviewManager.h"

namespace wl {

void ReviewManager::ResetStatics() { requests = 0; }

}  // namespace wl
