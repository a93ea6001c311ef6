#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class StockCodeInfo;

// A quote answer (0x0201 unless told) of securities records, 32 + 112 bytes
// each: open, high, low, last and total volume set.
struct QuoteAnswerBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(20, 0);
    int32_t count = 0;

    QuoteAnswerBuilder& Add(const StockCodeInfo& stock, int32_t last, uint32_t totalVolume = 0, int32_t high = 0,
                            int32_t low = 0);
    std::vector<uint8_t> Answer(int32_t declared = -1, uint16_t type = 0x0201);
};

// A scratch program folder with its Setting\ folder, removed after the run.
const std::string& TickerProgramFolder();

// A 0x0A08 answer: header, channel, count, then records of 76 + n bytes (77
// when n is 0).
struct CommentaryBuilder {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(20, 0);

    CommentaryBuilder& Add(int32_t date, int32_t time, const char* title, uint16_t more, const char* text)
    {
        const uint16_t length = uint16_t(std::strlen(text));
        std::vector<uint8_t> record(76 + (length == 0 ? 1 : length), 0);
        std::memcpy(&record[0], &date, 4);
        std::memcpy(&record[4], &time, 4);
        std::strncpy(reinterpret_cast<char*>(&record[8]), title, 63);
        std::memcpy(&record[72], &more, 2);
        std::memcpy(&record[74], &length, 2);
        std::memcpy(&record[76], text, length);
        bytes.insert(bytes.end(), record.begin(), record.end());
        ++count;
        return *this;
    }
    std::vector<uint8_t> Answer(uint16_t channel)
    {
        const uint16_t type = 0x0A08;
        std::memcpy(&bytes[0], &type, 2);
        std::memcpy(&bytes[16], &channel, 2);
        std::memcpy(&bytes[18], &count, 2);
        return bytes;
    }
    int16_t count = 0;
};
