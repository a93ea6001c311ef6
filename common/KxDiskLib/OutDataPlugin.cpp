#include "OutDataPlugin.h"

#include <cstring>

void ExternDataBuffer::Init(bool ownsData)
{
    size = 0;
    data = nullptr;
    owned = ownsData ? 1 : 0;
    allocator = nullptr;
}

void ExternDataBuffer::Free()
{
    if (!owned)
        return;
    delete[] data;
    data = nullptr;
    size = 0;
}

void ExternDataBuffer::Resize(int32_t n)
{
    if (n <= 0) {
        Free();
        return;
    }
    if (n == size)
        return;
    Free();
    data = allocator ? static_cast<uint8_t*>(allocator(n, 0)) : new uint8_t[static_cast<size_t>(n)]();
    size = n;
}

bool ExternDataBuffer::SetText(const std::string& text)
{
    Resize(static_cast<int32_t>(text.size()) + 1);
    if (!IsValid())
        return false;
    std::memcpy(data, text.data(), text.size());
    data[text.size()] = 0;
    return true;
}

CExternDataDll::CExternDataDll(const std::string& fileName) { Load(fileName); }

bool CExternDataDll::Load(const std::string& fileName)
{
    if (m_module)
        return m_getOutData != nullptr;
    // LoadLibrary takes plain names from the program folder only.
    m_module = LoadLibrary(fileName.c_str());
    if (!m_module)
        return false;
    m_getOutData = reinterpret_cast<GetOutDataFn>(GetProcAddress(m_module, "GetOutData"));
    return m_getOutData != nullptr;
}

int32_t CExternDataDll::GetOutData(ExternDataBuffer* input, void* context, int32_t code)
{
    return m_getOutData ? m_getOutData(input, context, code) : 0;
}

void CExternDataDll::Free()
{
    if (m_module)
        FreeLibrary(m_module);
    m_module = {};
    m_getOutData = nullptr;
}
