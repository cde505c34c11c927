#pragma once
// The fewest digits that read back as the same number, for a C++ library
// without the floating-point std::to_chars (the browser build's): tries one
// digit more each time. Writes into `text` without allocating; returns the
// length written.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace wl {

template <class Float>
std::size_t ShortestDigits(Float value, char* text, std::size_t size) {
    int written = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        written = std::snprintf(text, size, "%.*g", digits, static_cast<double>(value));
        if (static_cast<Float>(std::strtod(text, nullptr)) == value) break;
    }
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

}  // namespace wl
