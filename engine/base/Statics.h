#pragma once
// Class-wide state (static members) registers a reset here, so the app and
// every test start from program-start values without restarting the process.
#include <functional>
#include <string>

namespace wl {

class Statics {
public:
    // Registers a reset; returns a token so it can sit in a static inline member.
    static int Register(std::string owner, std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    static std::size_t Count();
};

}  // namespace wl

// Inside a class: `WL_STATICS_RESET(GameManager);` declares
// `static void ResetStatics()` (defined in the .cpp, putting every class-wide
// value back to its program-start value) and registers it at program start.
#define WL_STATICS_RESET(Class)                                                     \
    static void ResetStatics();                                                     \
    static inline const int _staticsToken = ::wl::Statics::Register(#Class, [] {   \
        Class::ResetStatics();                                                      \
    })
