// A scratch program folder for the information and exchange tests, and
// small byte helpers for building file and packet images.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

const std::string& InfoProgramFolder();
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
StockCode Code(uint16_t type, const char* text);

template <typename T>
void Put(std::string& bytes, size_t at, const T& value)
{
    if (bytes.size() < at + sizeof value)
        bytes.resize(at + sizeof value, '\0');
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

inline void PutText(std::string& bytes, size_t at, const std::string& text)
{
    if (bytes.size() < at + text.size())
        bytes.resize(at + text.size(), '\0');
    std::memcpy(bytes.data() + at, text.data(), text.size());
}
