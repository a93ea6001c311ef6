// A stand-in of the outside information module: it appends each request it
// receives to the file named by KX_FAKE_NEWS_LOG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// The module's view of the program's request buffer.
struct FakeRequestBuffer {
    int32_t size;
    uint8_t* data;
    uint8_t owned;
    void* allocator;
};

FAKE_EXPORT int32_t GetOutData(FakeRequestBuffer* input, void* context, int32_t code)
{
    const char* path = std::getenv("KX_FAKE_NEWS_LOG");
    FILE* log = path ? std::fopen(path, "a") : nullptr;
    if (!log)
        return 0;
    const unsigned value = input && input->data ? *reinterpret_cast<const uint16_t*>(input->data) : 0u;
    const bool contextPointsAtInput = context && *static_cast<FakeRequestBuffer**>(context) == input;
    std::fprintf(log, "size=%d value=%u owned=%d context=%d code=%d\n", input ? input->size : -1, value,
                 input ? input->owned : -1, contextPointsAtInput ? 1 : 0, code);
    std::fclose(log);
    return 1;
}
