#include "platform/headless/HeadlessPlatform.h"

namespace wl {

HeadlessPlatform::HeadlessPlatform(double step) : clock_(step), engine_(std::make_unique<Engine>(clock_)) {}

HeadlessPlatform::~HeadlessPlatform() { engine_.reset(); }

}  // namespace wl
