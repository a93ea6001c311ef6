// Index entries and answers for the information-mine browser's tests.
#pragma once

#include <InfoMineEntry.h>
#include <InfoRecords.h>

#include <commlet/Commlet.h>

#include <cstdint>
#include <string>
#include <vector>

struct MineEntryFields {
    int32_t date = 20240102;
    int32_t time = 93000;
    std::string title = "新闻";
    int32_t service = 12;
    std::string author;
    std::string source;
    int32_t indexNumber = 0;
    std::vector<int32_t> stamps;
    uint8_t state = 0;
    std::string contentPath = "news\\a.txt";
};
InfoRecord MineEntry(const MineEntryFields& fields);
// An entry of a vendor index (byte 0 not 127).
InfoRecord PlainEntry(int32_t date, int32_t time, const std::string& title);

// An information answer: type, serial, requester key, data at 420.
std::vector<uint8_t> InfoAnswerBytes(uint16_t type, uint8_t serial, uint32_t key, const std::string& data);
CommNotify CompleteNotify(const std::vector<uint8_t>& answer);
int32_t DaysBefore(int32_t ymd, int days);
// Puts 600000 蒲帆银行 of the Shanghai A-share market into the stock tables.
void RegisterPudongBank();
StockCode PudongBankCode();
