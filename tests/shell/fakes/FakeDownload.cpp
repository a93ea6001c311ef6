// A stand-in of the information download module: OperatorA logs the record
// it is given, read at the offsets the program's record puts its fields.
#include "FakeCallLog.h"

#include <cstdint>
#include <cstring>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

fakecalls::LifetimeReport g_lifetime;

std::string TextAt(const uint8_t* item, size_t offset, size_t size)
{
    const char* text = reinterpret_cast<const char*>(item + offset);
    return std::string(text, strnlen(text, size));
}

}  // namespace

FAKE_EXPORT int QuorStart() { return 1; }
FAKE_EXPORT int QuorEnd() { return 1; }
FAKE_EXPORT int QuorSetOption(int, void*) { return 1; }
FAKE_EXPORT int OperatorA(void* record)
{
    const auto* item = static_cast<const uint8_t*>(record);
    uint32_t kind = 0;
    uint32_t owner = 0;
    std::memcpy(&kind, item + 96, 4);
    std::memcpy(&owner, item + 100, 4);
    char kindText[16];
    std::snprintf(kindText, sizeof kindText, "%#x", kind);
    fakecalls::Report("OperatorA " + TextAt(item, 0, 64) + "|" + TextAt(item, 64, 32) + "|" + kindText + "|" +
                      (owner ? "owner" : "no owner"));
    return 1;
}
