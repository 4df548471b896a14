/*
 * Draws bytes from OpenSSL's generator and spells them as hex or decimal digits. A generator
 * failure throws, so that no caller goes on with the zero-filled buffer.
 */
#include "server/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace server {

std::string RandomBytes(size_t count) {
  std::string out(count, '\0');
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(count)) != 1)
    throw std::runtime_error("random generator failed");
  return out;
}

std::string RandomHex(size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string raw = RandomBytes(bytes), out;
  out.reserve(bytes * 2);
  for (unsigned char c : raw) {
    // The high half comes first: byte 0xA7 gives "a7".
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string RandomDigits(size_t digits) {
  std::string raw = RandomBytes(digits), out;
  // Each digit uses one byte: 137 gives '7'.
  for (unsigned char c : raw) out += char('0' + c % 10);
  return out;
}

}  // namespace server
