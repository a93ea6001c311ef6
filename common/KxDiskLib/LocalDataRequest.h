// The request record of the local data session and the request size rule of
// its answerers.
#pragma once

#include <cstdint>

enum LocalDataCode : uint16_t {
    kLocalSaveAnswer = 3089,    // save a server answer into the store
    kLocalAnswerRequest = 3090, // answer a request from the store
    kLocalNoOperation = 3091,
};

// Passed by pointer within the program, never stored: the packet is a native
// pointer valid only during the call.
struct LocalDataRequest {
    uint16_t code = kLocalNoOperation;
    // Save: the trading date the Shanghai and Shenzhen markets share, else 0.
    int32_t stamp = 0;
    int32_t length = 0;
    const void* data = nullptr;
    // Save: the length again (the save is refused otherwise). Answer:
    // nonzero answers every class, zero only information requests and
    // commentary pushes.
    int32_t check = 0;
};

// Offsets of a request packet: the type at 0, the int16 code count at 16.
constexpr int32_t kRequestCountOffset = 16;
constexpr int32_t kRequestCodesOffset = 20;
constexpr int32_t kRequestCodeBytes = 8;

// The count at +16: positive, the request carries count x 8 bytes of codes
// (at least minBytes of them); negative, its magnitude is a byte length that
// must reach minBytes; 0 passes. With type nonzero the request's type must
// equal it. False for a packet too short to hold the count.
bool CheckRequestSize(const void* request, int32_t length, int32_t minBytes, uint16_t type);
