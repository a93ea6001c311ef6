// The HTTP tunnel's response reader: heads and bodies as they pile up in the
// bytes held, taken response by response as the session takes them.
#include "FuzzTarget.h"

#include <HttpRequest.h>

#include <string_view>

KX_FUZZ_TARGET(TunnelResponse)
{
    std::string_view held(reinterpret_cast<const char*>(data), size);
    commlet::CHttpRequest response;
    // Grows the held bytes a quarter at a time, as reads arrive.
    for (size_t seen = size / 4; !held.empty();) {
        const std::string_view arrived = held.substr(0, seen);
        if (!response.HeaderParsed())
            response.ParseHeader(arrived);
        if (!response.IsComplete(arrived.size())) {
            if (seen >= held.size())
                break;
            seen = std::min(held.size(), seen + held.size() / 4 + 1);
            continue;
        }
        response.Header("content-length");
        (void)response.Part(0), (void)response.Part(1), (void)response.Part(2), (void)response.Query();
        const int64_t length = response.ContentLength();
        if (length < 0)
            break;
        const size_t end = response.BodyOffset() + static_cast<size_t>(length);
        volatile uint8_t sum = 0;
        for (size_t i = response.BodyOffset(); i < end; ++i)
            sum = sum + static_cast<uint8_t>(held[i]);
        held.remove_prefix(end);
        seen = held.size();
        response.Reset();
    }
    return 0;
}
