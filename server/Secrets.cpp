/*
 * Turns bytes from OpenSSL's generator into printable secrets, and hashes tokens. Both text makers
 * draw through Random, which throws when the generator fails, so no secret is built from unfilled
 * bytes.
 */
#include "server/Secrets.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace wl::server {
namespace {
std::vector<unsigned char> Random(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no secure random bytes");
    return bytes;
}
}  // namespace

// Each byte becomes two digits, high half first: 0xA7 gives "a7", so 16 bytes make 32 characters.
std::string Secrets::RandomHex(std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (unsigned char b : Random(count)) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

std::string Secrets::LinkCode() {
    // With 31 letters, 256 % 31 is 8, so bytes 248 to 255 are skipped. If 16 bytes leave fewer
    // than 8 letters, the outer loop draws more.
    const std::size_t size = std::strlen(LINK_ALPHABET);
    std::string code;
    while (code.size() < 8)
        for (unsigned char b : Random(16)) {
            // Rejecting the top of the byte range keeps every letter equally likely.
            if (b >= 256 - 256 % size) continue;
            code.push_back(LINK_ALPHABET[b % size]);
            if (code.size() == 8) break;
        }
    return code;
}

std::string Secrets::TokenHash(const std::string& token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    // The length is given because a digest may contain zero bytes, which would cut a C string
    // short.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

}  // namespace wl::server
