/*
 * Fills a fixed buffer with random bytes, then writes each as two digits: 16 bytes give 32
 * characters.
 */
#include "game/SecureRandomHex.h"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <stdexcept>

std::string SecureRandomHex(size_t bytes) {
    std::array<unsigned char, 64> buffer{};
    if (bytes > buffer.size()) bytes = buffer.size();
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked, so each pass continues at the first unfilled
    // one.
    while (filled < bytes) {
        ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) throw std::runtime_error("the system's random generator failed");
        filled += static_cast<size_t>(got);
    }
    std::string hex;
    char digits[3];
    for (size_t i = 0; i < bytes; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", buffer[i]);
        hex += digits;
    }
    return hex;
}
