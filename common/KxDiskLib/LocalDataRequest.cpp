/*
 * Compares the size a request declares through its count with the size an answerer needs; length
 * is tested only for reaching the count.
 */
#include "LocalDataRequest.h"

#include <cstring>

bool CheckRequestSize(const void* request, int32_t length, int32_t minBytes, uint16_t type)
{
    if (!request || length < kRequestCountOffset + 2)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(request);
    uint16_t requestType = 0;
    int16_t count = 0;
    std::memcpy(&requestType, bytes, sizeof requestType);
    std::memcpy(&count, bytes + kRequestCountOffset, sizeof count);
    if (type != 0 && requestType != type)
        return false;
    if (count > 0)
        return static_cast<int32_t>(count) * kRequestCodeBytes >= minBytes;
    // The magnitude is taken in 32 bits, so -32768 yields 32768.
    if (count < 0)
        return -static_cast<int32_t>(count) >= minBytes;
    return true;
}
