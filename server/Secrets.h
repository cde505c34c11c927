#pragma once
// Random secrets of the online services (tokens, player ids, link codes) and
// the hash under which a token is stored: the database never sees a token.
#include <string>

namespace wl::server {

class Secrets {
public:
    // `count` bytes from the system's secure generator, as lowercase hex.
    static std::string RandomHex(std::size_t count);
    // A link code: 8 characters from an alphabet without look-alikes (no 0/O, 1/I/L).
    static std::string LinkCode();
    static constexpr const char* LINK_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    // SHA-256 of `token`, raw bytes.
    static std::string TokenHash(const std::string& token);
};

}  // namespace wl::server
