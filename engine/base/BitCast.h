#pragma once
// The bits of one value read as another type of the same size. The browser
// build's standard library has no std::bit_cast yet; this is the same thing.
#include <cstring>
#include <type_traits>

namespace wl {

template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>, "plain values");
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace wl
