// The in-program browser under test: a page program, a host window with a
// browser manager, and a page frame that keeps what the browser sends it.
#pragma once

#include <ExchangeRecords.h>
#include <KxHtmlManView.h>
#include <KxIEView.h>

#include <kxplat/MessageLoop.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "HtmlTestSupport.h"
#include "PageTestSupport.h"

namespace browsertest {

// A page frame that keeps the "Compile Drag Data" records it gets.
class DragRecordFrame : public CChildFrame {
    DECLARE_DYNCREATE(DragRecordFrame)
public:
    static inline std::vector<std::pair<WPARAM, DragDataRecord>> records;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class BrowserProgram : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager over the host's client area.
    CKxHtmlManView* MakeManager(int width = 800, int height = 500);
    // Opens the address in the manager's current page and waits for it.
    void Open(CKxHtmlManView& manager, const std::string& address);
    static bool Wait(CKxIEView* page) { return page && kxtest::WaitForPage(*page); }
    // The application profile file.
    static std::string ProfileFile();

    std::unique_ptr<pagetest::PageProgram> program;
    kxtest::LoggingWnd host;
};

}  // namespace browsertest
