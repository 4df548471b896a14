/*
 * Turns bytes into padded Base64 text and back, with no state but two constant tables. Encoding
 * packs three bytes into a 24-bit number and cuts it into four 6-bit indexes of the alphabet.
 * Decoding does the reverse through a second table, built from that alphabet at compile time, and
 * stops at the first character that does not fit.
 */
#include "server/Base64.h"

#include <array>

namespace server {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each Base64 character, -1 for others. A space counts as '+', which a form decoder makes of an
// unescaped '+'.
constexpr std::array<signed char, 256> kSextets = [] {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[(unsigned char)kAlphabet[i]] = (signed char)i;
  table[' '] = 62;
  return table;
}();

int Sextet(char c) { return kSextets[(unsigned char)c]; }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Filled with '=' beforehand, so the tail only writes real characters: one byte left over gives
  // two characters and keeps "==", two give three and keep "=".
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* dst = out.data();
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    *dst++ = kAlphabet[v >> 18 & 63];
    *dst++ = kAlphabet[v >> 12 & 63];
    *dst++ = kAlphabet[v >> 6 & 63];
    *dst++ = kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = (unsigned char)bytes[i] << 16;
    if (rest == 2) v |= (unsigned char)bytes[i + 1] << 8;
    *dst++ = kAlphabet[v >> 18 & 63];
    *dst++ = kAlphabet[v >> 12 & 63];
    if (rest == 2) *dst = kAlphabet[v >> 6 & 63];
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  size_t size = 0;
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::array<int, 4> s{};
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group, and nothing but padding may
      // follow it: "QQ==" gives one byte, "QQ=A" is refused.
      if (c == '=' && last && k >= 2) {
        s[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;
      s[k] = Sextet(c);
      if (s[k] < 0) return std::nullopt;
    }
    unsigned v = s[0] << 18 | s[1] << 12 | s[2] << 6 | s[3];
    out[size++] = char(v >> 16 & 255);
    if (padding < 2) out[size++] = char(v >> 8 & 255);
    if (padding < 1) out[size++] = char(v & 255);
  }
  out.resize(size);
  return out;
}

}  // namespace server
