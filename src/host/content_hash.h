// The SHA-256 of a file's bytes, as sha256sum writes it: what the tools name and recognise the
// files they wrote by.
#pragma once

#include <string>
#include <string_view>

namespace host {

// 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace host
