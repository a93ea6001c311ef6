// The connection setup sheet "通讯设置": one address page per market class
// that is asked for and switched on, then the advanced settings, chosen in a
// tree. It works on the site record and writes it back when it closes.
#pragma once

#include <CommRecords.h>

#include <cstdint>
#include <string>

class CWnd;

namespace commlet {

// One flag per page the caller asks for, and the page to start on
// (1 quote, 2 information, 3 futures, 4 forex, 5 Hong Kong, 6 trade,
// 7 settings; others: the first page).
struct SetupPages {
    uint8_t quote = 0;
    uint8_t information = 0;
    uint8_t futures = 0;
    uint8_t forex = 0;
    uint8_t hongKong = 0;
    uint8_t foreign = 0;
    uint8_t trade = 0;
    uint8_t startPage = 0;
};

// True when the sheet closed with OK. The record is only used for the
// notices to the trade window.
bool RunSetupSheet(const ConnectParams* params, const std::string& titleSuffix, const SetupPages& pages,
                   CWnd* parent = nullptr);

} // namespace commlet
