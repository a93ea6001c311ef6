// The services the page frame's request channel and shared services reach
// in parts of the program that are built elsewhere (chart request batching,
// the status window, the report table, the information service, the alarm
// list, ticker and trading bar, the settings templates). Each slot is filled
// by its owner at start-up; an empty slot is a step that is skipped.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CKxChildFrame;
class CWnd;
class StockCodeInfo;

using RequestList = std::vector<std::vector<uint8_t>>;

struct FrameSeams {
    // Request batching of the chart objects.
    std::function<int(int step)> advanceRequestSerial;
    std::function<void(CWnd* cutPage, int serial, RequestList& requests)> makeCutPageRequests;
    std::function<int(int serial, RequestList& requests, RequestList& pageRequests, int flags)> sendRequests;
    std::function<std::vector<uint8_t>(const std::vector<StockCodeInfo*>& codes)> buildCodeListRequest;
    // The status window's index subscriptions.
    std::function<int(RequestList& requests)> buildStatusIndexRequests;
    // The page's own requests.
    std::function<void(CKxChildFrame& frame, int serial, RequestList& requests)> collectPageRequests;
    std::function<void(CKxChildFrame& frame)> refreshPageRequests;
    // The report table of a cut page: 1 when it has one.
    std::function<int(CWnd* cutPage, LPARAM sortMode)> setServerSortMode;
    std::function<void(CWnd* cutPage)> reshowReportBlock;
    // The information service's user-grade window and prompt list, and the grade wizard.
    std::function<HWND()> userGradeWindow;
    std::function<void(LPARAM object)> showPromptList;
    std::function<void()> runUserGradeWizard;
    // Applies the stored colour and font templates to the display settings.
    std::function<void(const std::string& colour, const std::string& font)> applySettingsTemplates;
    // Windows asked for the securities they show ("Compile Data" 7), and the
    // trading bar's items (nothing while it does not show).
    std::function<HWND()> alarmListWindow;
    std::function<HWND()> tickerWindow;
    std::function<void(std::vector<StockCodeInfo*>& items)> collectTradingBarItems;
};

FrameSeams& CurrentFrameSeams();
