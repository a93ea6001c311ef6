// Bindings of data plug-ins: libraries of the program folder that export one
// entry point GetOutData, which converts or supplies information data.
#pragma once

#include <kxplat/DynamicLibrary.h>

#include <cstdint>
#include <string>

// The buffer handed to a plug-in. The plug-in runs in this process and is
// built for it, so the fields keep their order with native pointers and
// natural alignment.
struct ExternDataBuffer {
    using Allocator = void* (*)(intptr_t size, int kind);

    int32_t size;   // 0 = empty
    uint8_t* data;
    uint8_t owned;  // 1: the buffer frees its data itself
    Allocator allocator;

    void Init(bool ownsData);
    bool IsValid() const { return data && size > 0; }
    void Free();
    void Resize(int32_t n);
    bool SetText(const std::string& text);
};

// The plug-in export: input buffer, the caller's context (its first field
// points to the output buffer or is null), request code.
using GetOutDataFn = int32_t (*)(ExternDataBuffer* input, void* context, int32_t code);

class CExternDataDll {
public:
    explicit CExternDataDll(const std::string& fileName);
    ~CExternDataDll() { Free(); }
    CExternDataDll(const CExternDataDll&) = delete;
    CExternDataDll& operator=(const CExternDataDll&) = delete;

    // A plain file name of the program folder; true only when GetOutData is
    // bound.
    bool Load(const std::string& fileName);
    // 0 when the plug-in or its entry point is missing.
    int32_t GetOutData(ExternDataBuffer* input, void* context, int32_t code);
    void Free();

private:
    HMODULE m_module{};
    GetOutDataFn m_getOutData = nullptr;
};
