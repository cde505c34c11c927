#pragma once
// Where the options panel is in its cycle; the menu ripples read it.
namespace wl {

enum class OptionsState { Closed = 0, Opened = 1, Ready = 2 };

}  // namespace wl
