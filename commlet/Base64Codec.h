// Base64 text of bytes: the standard alphabet with "=" padding and no line
// breaks, as HTTP's Basic authorization carries it.
#pragma once

#include <string>
#include <string_view>

namespace commlet {

struct Base64Codec {
    static std::string Encode(std::string_view bytes);
};

} // namespace commlet
