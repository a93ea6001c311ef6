// The module tag every deliverable carries in its data: a fixed marker, the
// module's display name and its version, each ending in a zero byte. The
// version scanner finds it in a module file without loading the module.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace kxmoduletag {

inline constexpr size_t kMarkerLength = 51;
inline constexpr size_t kNameMax = 63;
inline constexpr size_t kVersionMax = 15;

// The marker, kept reversed wherever code needs it, so that its plain bytes
// appear in a module only inside the tag.
inline constexpr char kReversedMarker[] = "f6b0c71e~4d9a~80b4~26f3~d7a9e1c5~GAT~ELUDOM~NOLLIUQ";
static_assert(sizeof(kReversedMarker) == kMarkerLength + 1);

// The marker text (built at run time).
std::string Marker();

// The tag's bytes: marker, zero, name, zero, version, zero.
template <size_t N, size_t V>
consteval std::array<char, kMarkerLength + 1 + N + V> MakeTag(const char (&name)[N], const char (&version)[V])
{
    static_assert(N - 1 <= kNameMax && V - 1 <= kVersionMax);
    std::array<char, kMarkerLength + 1 + N + V> tag{};
    size_t at = 0;
    for (size_t i = kMarkerLength; i-- > 0;)
        tag[at++] = kReversedMarker[i];
    tag[at++] = '\0';
    for (size_t i = 0; i < N; ++i)
        tag[at++] = name[i];
    for (size_t i = 0; i < V; ++i)
        tag[at++] = version[i];
    return tag;
}

}  // namespace kxmoduletag
