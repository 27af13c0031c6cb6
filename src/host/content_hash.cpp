/*
 * Hashes a byte range with Nettle in one init, update and digest pass and spells the result as
 * lowercase hexadecimal text.
 */
#include "host/content_hash.h"

#include <nettle/sha2.h>

#include <array>
#include <cstdint>

namespace host {

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context{};
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (const uint8_t byte : digest) {
    // High half first: the byte 0x3a gives '3', then 'a'.
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0xF]);
  }
  return hex;
}

}  // namespace host
