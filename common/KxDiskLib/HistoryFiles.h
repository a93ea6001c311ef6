// The per-security history kept in history database files: ticks, index tick
// details, order-book snapshots and history minute days, and the market-wide
// big-order records. Savers file server answers; the answerers serve the same
// request types from the files.
#pragma once

#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Files one server answer of type 0x0304, 0x0309, 0x0305 (its ticks), 0x0601,
// 0x0605 or 0x0602; false for other types. Nothing is saved for a security
// or market the stock manager does not know, or a count the answer cannot hold.
bool SaveHistoryAnswer(const uint8_t* answer, size_t length);

// Answers; empty when the request gets none.
std::vector<uint8_t> BuildHistoryMinuteAnswer(const uint8_t* request, size_t length);  // 0x0304
std::vector<uint8_t> BuildTickAnswer(const uint8_t* request, size_t length);           // 0x0601
std::vector<uint8_t> BuildTickChartAnswer(const uint8_t* request, size_t length);      // 0x0305
std::vector<uint8_t> BuildHistoryTickAnswer(const uint8_t* request, size_t length);    // 0x0604
std::vector<uint8_t> BuildRightPanelAnswer(const uint8_t* request, size_t length);     // 0x0606
std::vector<uint8_t> BuildOrderBookAnswer(const uint8_t* request, size_t length);      // 0x0602
std::vector<uint8_t> BuildIndexDetailAnswer(const uint8_t* request, size_t length);    // 0x0605
std::vector<uint8_t> BuildMassDataAnswer(const uint8_t* request, size_t length);       // 0x0901

void RegisterHistoryAnswerers();
