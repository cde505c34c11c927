#pragma once
// What a keyed timeline does outside its keys; shared by curves and anything
// else that plays a key range (clips, tweens).
namespace wl {

enum class WrapMode {
    Clamp,     // hold the end value
    Loop,      // repeat the key range
    PingPong,  // play the key range forwards, then backwards
};

}  // namespace wl
