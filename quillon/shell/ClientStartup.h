// The client's one-time start-up, run by the first page frame's creation,
// the control colours, and the shutdown the main window runs when it closes.
//
// Each step reaches the service it needs through StartupServices, so the
// order and the arguments can be watched; a slot left empty is a step whose
// service is not part of the program yet and is skipped.
#pragma once

#include <CommRecords.h>

#include <kxplat/GdiObjects.h>

#include <cstdint>
#include <functional>

class CKxChildFrame;

struct StartupServices {
    std::function<void()> loadPinyinTable;
    std::function<void()> registerBuiltInMarkets;
    std::function<void()> initChartPrintObjects;
    std::function<void()> initSharedObjectArray;
    std::function<void()> initLevelColors;
    std::function<void()> loadMoveCostSettings;
    std::function<void(ConnectParams& params)> connectLocalSession;
    // (owner window, notify message): clears the timers-enabled byte and opens the quote entry.
    std::function<void(HWND owner, UINT message)> openMarketConnections;
    std::function<void()> loadCodeFiles;
    std::function<void()> buildBlockMarket;
    std::function<void()> loadFormerNames;
    std::function<void()> prepareMarketStores;
    std::function<void()> buildReportFieldDictionary;
    std::function<void()> loadFinanceFile;
    std::function<void()> loadExRightFile;
    std::function<void()> loadNegativeIndexList;
    // (local handle, request packet, its length)
    std::function<void(uint32_t handle, const void* packet, int length)> sendLocalRequest;
    std::function<void()> createTicker;
    std::function<void()> reloadSelfSelectedCodes;
};

// The program's services (what a test replaces stays replaced until restored).
StartupServices& CurrentStartupServices();
StartupServices DefaultStartupServices();

// 1, or 0 when it ran already.
int InitClientOnce(CKxChildFrame* frame, HWND window);
bool IsFirstFrameCreated();
void SetFirstFrameCreated();
// The main-window handle the start-up kept (null without a main window).
HWND StartupMainWindow();
// The login starts once per start-up: true the first time only.
bool TakeLoginStart();
// The run's first quote login: true the first time only, so that a
// reconnect's login keeps the user's pages.
bool TakeFirstQuoteLogin();
// Whether the run's first quote login has been answered.
bool QuoteLoggedIn();

// One entry of the controls' colours: background, foreground and a brush of the background.
struct ControlColorEntry {
    COLORREF background = 0;
    COLORREF foreground = 0;
    HBRUSH brush;
};
// The eight entries: static text, edit, list box, scroll bar, button, tree, list control, tab menu.
struct ControlColors {
    ControlColorEntry entries[8];
};
ControlColors& GetControlColors();
// Fills the entries from the colour items 59-74 of the display settings.
void ApplyControlColors(int mode);

// The main window's close: releases what the start-up made, once.
void ShutdownClientObjects();

// Lets a test run the start-up again in the same process.
void ResetClientStartupForTests();
