// A stand-in of the information plug-in: with code 257 it reads an
// information-index answer (256-byte records after a 20-byte head) and hands
// each run of records of one date to the caller's group factory.
#include <cstdint>
#include <cstring>

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The layouts the program hands over.
struct AnswerBuffer {
    int32_t size;
    uint8_t* data;
    uint8_t owned;
    void* allocator;
};
struct GroupFill {
    void* list;
    void (*addGroup)(void* list, int32_t date, const void* records, int32_t count);
};

constexpr int32_t kIndexCode = 257;
constexpr int32_t kHead = 20;
constexpr int32_t kRecord = 256;
constexpr int32_t kDateAt = 3;

int32_t DateOf(const uint8_t* record)
{
    int32_t date = 0;
    std::memcpy(&date, record + kDateAt, sizeof date);
    return date;
}

}  // namespace

FIXTURE_EXPORT int32_t GetOutData(AnswerBuffer* input, void* context, int32_t code)
{
    auto* fill = static_cast<GroupFill*>(context);
    if (code != kIndexCode || !input || !input->data || !fill || !fill->addGroup || input->size < kHead)
        return 0;
    const int32_t count = (input->size - kHead) / kRecord;
    const uint8_t* records = input->data + kHead;
    for (int32_t first = 0; first < count;) {
        int32_t last = first + 1;
        while (last < count && DateOf(records + last * kRecord) == DateOf(records + first * kRecord))
            ++last;
        fill->addGroup(fill->list, DateOf(records + first * kRecord), records + first * kRecord, last - first);
        first = last;
    }
    return 1;
}
