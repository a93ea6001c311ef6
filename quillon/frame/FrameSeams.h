// The services the page frame's request channel and shared services reach
// in parts of the program that are built elsewhere (chart request batching,
// the status window, the report table, the information service, the alarm
// list, ticker and trading bar, the settings templates). Each slot is filled
// by its owner at start-up; an empty slot is a step that is skipped.
#pragma once

#include <RequestBatch.h>

#include <kxplat/Menu.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialogBar;
class CPageFrame;
class CWnd;
class StockCodeInfo;

// What the two process-wide modeless analysis dialogs ("所属板块" and the
// linkage analysis) offer the frame services; their classes implement it.
class SharedAnalysisDialog {
public:
    virtual ~SharedAnalysisDialog() = default;
    virtual CWnd& Window() = 0;
    // The block dialog takes the stock it shows and places itself.
    virtual void ChangeStock(const StockCodeInfo*) {}
    virtual void PlaceByOwner() {}
    // The base dialog's animated show.
    virtual void ShowAnimated(int show) = 0;
};

struct FrameSeams {
    // The status window's index subscriptions; their number.
    std::function<int(PacketArray& packets, LengthArray& lengths)> buildStatusIndexRequests;
    // The information service's user-grade window and prompt list, and the grade wizard.
    std::function<HWND()> userGradeWindow;
    std::function<void(LPARAM object)> showPromptList;
    std::function<void()> runUserGradeWizard;
    // Applies the stored colour and font templates to the display settings.
    std::function<void(const std::string& colour, const std::string& font)> applySettingsTemplates;
    // The alarm list asked for the securities it shows ("Compile Data" 7), and
    // the trading bar's items (nothing while it does not show).
    std::function<HWND()> alarmListWindow;
    std::function<void(std::vector<StockCodeInfo*>& items)> collectTradingBarItems;
    // The navigation bar's outlook folders: fill fills them, handing
    // openFormulaTree the control that hosts the formula library's tree;
    // item gives the window of an outlook item.
    std::function<void(CDialogBar& bar, const std::function<LRESULT(CWnd* parent)>& openFormulaTree)>
        fillNavigationBar;
    std::function<CWnd*(CDialogBar& bar, int item)> navigationBarItem;
    // The modeless analysis dialogs.
    std::function<std::unique_ptr<SharedAnalysisDialog>(const StockCodeInfo* stock, CPageFrame* frame)>
        makeBlockIncludeDialog;
    std::function<std::unique_ptr<SharedAnalysisDialog>(CPageFrame* frame)> makeUniteAnalysisDialog;
    // The split pages' "插入内容" menu, kept by its owner (null when none).
    std::function<HMENU()> insertContentMenu;
    // The research-report search of a list of securities (QuorMainCommand 111).
    std::function<void(LPARAM stocks)> openStockReports;
    // "Info Module Operate Message" to the page frame; lParam is the record.
    std::function<LRESULT(CPageFrame& frame, LPARAM record)> answerInfoModule;
};

FrameSeams& CurrentFrameSeams();
