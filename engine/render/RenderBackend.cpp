#include "engine/render/RenderBackend.h"

namespace wl {

// Only forgets the pointer; the backend is not deleted here.
void RenderBackend::ResetStatics() { current_ = nullptr; }

}  // namespace wl
