// Base64 text of bytes: the standard alphabet with "=" padding and no line
// breaks, as HTTP's Basic authorization carries it.
#pragma once

#include <string>
#include <string_view>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

namespace kx {

std::string Base64Encode(std::string_view bytes);

}  // namespace kx

#pragma GCC visibility pop
