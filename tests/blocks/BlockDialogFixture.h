// The block dialogs' fixture: stock tables with named securities, an empty
// Block\ folder, a page frame that records what it is sent, and helpers
// that run a modal dialog and read the block files back.
#pragma once

#include "BlocksTestSupport.h"
#include "GuiTestSupport.h"

#include <BlockServices.h>
#include <ExchangeRecords.h>

#include <kxplat/Dialog.h>
#include <kxplat/ListBox.h>
#include <kxplat/ListCtrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace blocktest {

// A page frame (or a block manager's parent): the registered messages it
// receives, with their payloads.
class FakePageFrame : public kxtest::LoggingWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        std::string text;  // a block name ("Compile Data" 2) or a record's text
        StockCode code{};  // a record's security
    };
    std::vector<Received> received;
    LRESULT blockChoiceAnswer = 0;  // the answer to "Compile Data" 2
    std::vector<Received> Of(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The first column's texts of a list control, the lines of a list box, and
// the row whose first column reads `text` (-1 when none does).
std::vector<std::string> Texts(const CListCtrl& list);
std::vector<std::string> Texts(const CListBox& list);
int RowOf(const CListCtrl& list, const std::string& text);

using IniImage = std::map<std::string, std::vector<std::string>>;

class BlockDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static StockCodeInfo* A() { return Stock(0x1101, "600000"); }
    static StockCodeInfo* B() { return Stock(0x1101, "600001"); }
    static StockCodeInfo* C() { return Stock(0x1101, "600002"); }
    static StockCodeInfo* Shenzhen() { return Stock(0x1201, "000001"); }

    static void WriteBlock(const std::string& name, const std::vector<StockCode>& codes);
    static void WriteBlockBytes(const std::string& name, const std::string& bytes);
    static std::string BlockFileBytes(const std::string& name);
    static bool BlockFileExists(const std::string& name);
    static void WriteDefinitions(const std::string& blockDef, const std::string& userDef);
    static IniImage ReadIni(const std::string& path);

    // Runs the dialog modally; act runs once it shows, and a dialog still
    // open afterwards is cancelled.
    static INT_PTR RunModal(CDialog& dialog, const std::function<void()>& act);

    FakePageFrame frame;
    FakeFrameManager manager;
    FakeChartPage page;
};

}  // namespace blocktest
