// The Hong Kong options window: the ladder built from option series
// records, its columns by information type, the underlying lists of the two
// modes and the window's answers to a chosen or typed underlying.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "NweQZReportDlg.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TestMarkets.h>

#include <kxplat/ComboBox.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A call of strike 20000 as the records hold it: row key 3, code, 'C',
// then the floats strike, -, open, high, low, -, latest, bid, ask, bid
// size, ask size, previous close.
const std::string kCallRecordBytes(
    "\x03\0\0\0" "HSI20000C7" "C"
    "\0\x40\x9C\x46" "\0\0\0\0" "\0\0\x7A\x43" "\0\0\x7B\x43" "\0\0\x79\x43" "\0\0\0\0"
    "\0\x80\x7A\x43" "\0\0\x7A\x43" "\0\0\x7B\x43" "\0\0\x20\x41" "\0\0\xA0\x40" "\0\0\x78\x43",
    63);

// Derives the prices from one base: 250 gives open 251, high 252, low 249, latest 250.5, bid 250,
// ask 252 and previous close 248. The bases used here are exact in a float, so the two-decimal
// texts expected by the tests involve no rounding.
OptionSeriesRecord Series(int32_t key, char side, float strike, float base)
{
    OptionSeriesRecord r{};
    r.rowKey = key;
    // Three bytes without a terminator; the rest of the code stays zero from the initialisation of
    // r.
    std::memcpy(r.seriesCode, "HSI", 3);
    r.putCall = side;
    r.strike = strike;
    r.open = base + 1;
    r.high = base + 2;
    r.low = base - 1;
    r.latest = base + 0.5f;
    r.bidPrice = base;
    r.askPrice = base + 2;
    r.bidSize = 10;
    r.askSize = 5;
    r.previousClose = base - 2;
    return r;
}

// Two months: strikes 20000 and 20200 with calls and puts, 20400 with a
// call only; then one strike in the next month.
std::vector<OptionSeriesRecord> FixtureSeries()
{
    // The order matters because the months refer to records by index: 0 to 4 are the first month,
    // 5 is the second. A call and a put meet in one row through an equal row key, such as 1 for
    // strike 20000.
    return {Series(1, 'C', 20000, 250), Series(1, 'P', 20000, 180), Series(2, 'C', 20200, 160),
            Series(2, 'P', 20200, 270), Series(3, 'C', 20400, 95.25f), Series(9, 'C', 21000, 420)};
}
// Month, then first and last record index, both inclusive: {202701, 0, 4} covers five records and
// {202702, 5, 5} covers one.
const std::vector<OptionMonth> kFixtureMonths{{202701, 0, 4}, {202702, 5, 5}};

// Lays raw bytes over the struct, so a moved, resized or padded field shows up as a wrong size or
// value.
TEST(HongKongOptionsLadderTest, TheRecordLayoutReadsTheFieldsWhereTheyStand)
{
    // 4 bytes of key, 10 of code, 1 of side and 12 floats of 4 bytes make 63, which leaves no room
    // for alignment padding before the floats. This has to hold before the copy below, which takes
    // sizeof record bytes out of the string.
    ASSERT_EQ(kCallRecordBytes.size(), sizeof(OptionSeriesRecord));
    OptionSeriesRecord record;
    std::memcpy(&record, kCallRecordBytes.data(), sizeof record);
    EXPECT_EQ(record.rowKey, 3);
    EXPECT_EQ(record.putCall, 'C');
    EXPECT_FLOAT_EQ(record.strike, 20000);
    EXPECT_FLOAT_EQ(record.open, 250);
    EXPECT_FLOAT_EQ(record.latest, 250.5f);
    EXPECT_FLOAT_EQ(record.bidSize, 10);
    EXPECT_FLOAT_EQ(record.previousClose, 248);
    // The range 0 to 0 selects the single record. Prices are written with two decimals and sizes
    // with none, and the seven put cells stay empty because there is no 'P' record for key 3.
    const Rows rows = BuildOptionLadderRows({record}, OptionMonth{202701, 0, 0}, kOptionStandard);
    EXPECT_EQ(rows, (Rows{{"250.00", "250.50", "", "250.00", "10", "251.00", "5", "20000.00", "", "", "", "", "", "",
                           ""}}));
}

// Five records make three rows here: keys 1 and 2 each join a call and a put around the strike in
// column 7, while key 3 has a call alone. The put side mirrors the call side for the outer
// columns, so latest stands in column 1 and again in column 13.
TEST(HongKongOptionsLadderTest, SeriesOfOneKeyShareARowCallsLeftPutsRight)
{
    const std::vector<OptionSeriesRecord> series = FixtureSeries();
    EXPECT_EQ(BuildOptionLadderRows(series, kFixtureMonths[0], kOptionStandard),
              (Rows{{"250.00", "250.50", "", "250.00", "10", "252.00", "5", "20000.00",
                     "180.00", "10", "182.00", "5", "", "180.50", "180.00"},
                    {"160.00", "160.50", "", "160.00", "10", "162.00", "5", "20200.00",
                     "270.00", "10", "272.00", "5", "", "270.50", "270.00"},
                    {"95.25", "95.75", "", "95.25", "10", "97.25", "5", "20400.00", "", "", "", "", "", "", ""}}));
    // The outer columns by type: open and high, then previous close and low.
    const Rows openHigh = BuildOptionLadderRows(series, kFixtureMonths[1], kOptionOpenHighLow);
    // Stops the test before the row is indexed. The second month holds one record of base 420,
    // hence open 421 and high 422.
    ASSERT_EQ(openHigh.size(), 1u);
    EXPECT_EQ(openHigh[0][0], "421.00");
    EXPECT_EQ(openHigh[0][1], "422.00");
    // The types from kOptionPrevClose up to the end give the same two outer values. With base 250
    // the call shows 250 - 2 = 248 and 250 - 1 = 249; with base 180 the put shows 178 in column 14
    // and 179 in column 13.
    for (int type = kOptionPrevClose; type < kOptionInfoTypes; ++type) {
        const Rows rows = BuildOptionLadderRows(series, kFixtureMonths[0], type);
        EXPECT_EQ(rows[0][0], "248.00") << type;
        EXPECT_EQ(rows[0][1], "249.00") << type;
        EXPECT_EQ(rows[0][14], "178.00") << type;
        EXPECT_EQ(rows[0][13], "179.00") << type;
    }
    // A month whose indexes run past the series reads only what is there.
    EXPECT_EQ(BuildOptionLadderRows(series, OptionMonth{202703, 5, 40}, kOptionStandard).size(), 1u);
    // Six records end at index 5, so a month that starts at 7 gives no rows at all instead of a
    // read past the end.
    EXPECT_TRUE(BuildOptionLadderRows(series, OptionMonth{202703, 7, 9}, kOptionStandard).empty());
}

TEST(HongKongOptionsLadderTest, TheInformationTypeRenamesAndWidensTheOuterColumns)
{
    // One expected header set. The three outer texts are given for the left side and checked on
    // both; widened is the left index of the wider column, or -1 when the columns keep the width
    // of 50.
    struct Case {
        int type;
        const char *outer0, *outer1, *outer2;
        int widened, width;
    } cases[] = {
        {kOptionStandard, "成交", "最新", "(张数)", -1, 50},   {kOptionOpenHighLow, "开盘价", "最高价", "最低价", -1, 50},
        {kOptionPrevClose, "前收盘价", "最新 1", "最新", 0, 70}, {kOptionOpenInterest, "前未平仓合约", "前成交", "成交", 0, 100},
        {kOptionAnalysis1, "Gamma", "对冲值", "引伸波幅", 2, 60}, {kOptionAnalysis2, "%时间值", "时间值", "Theta", 0, 60},
    };
    for (const Case& c : cases) {
        const std::vector<NweHeaderItem> columns = OptionLadderColumns(c.type);
        // The indexes used below reach 14, so a wrong column count has to stop the test here.
        ASSERT_EQ(columns.size(), size_t(kOptionLadderColumns));
        const char* outer[] = {c.outer0, c.outer1, c.outer2};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(columns[size_t(i)].text, outer[i]) << c.type;
            // Column i and column 14 - i carry the same caption: 0 pairs with 14, 1 with 13 and 2
            // with 12.
            EXPECT_EQ(columns[size_t(14 - i)].text, outer[i]) << c.type;
        }
        EXPECT_EQ(columns[7].text, "行使价");
        EXPECT_EQ(columns[3].text, "买入价");
        EXPECT_EQ(columns[8].text, "买入价");
        for (int i = 0; i < kOptionLadderColumns; ++i) {
            // For widened 2 this matches columns 2 and 12. For -1 it compares with -1 and 15, both
            // outside the ladder, so the plain types need no special case.
            const bool widened = i == c.widened || i == 14 - c.widened;
            EXPECT_EQ(columns[size_t(i)].width, widened ? c.width : 50) << c.type << " " << i;
            EXPECT_EQ(columns[size_t(i)].format, LVCFMT_RIGHT);
        }
    }
}

// Gives each test a fresh set of markets: two option markets that fill the window's lists, a Hong
// Kong market that belongs to neither, and a Shanghai market whose codes the window refuses.
class HongKongOptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The markets are shared by the whole process, so those of an earlier test have to go
        // before new ones are added.
        ReleaseAllMarkets();
        // Room for the 21 strings up front keeps the vector from reallocating. Growth would move
        // the strings, and short ones such as "I100" usually live inside the string object, so
        // earlier c_str() pointers would dangle.
        codes.reserve(21);  // the securities point into it
        // The codes run from I100 to I120, one more than the 20 that the index list takes, which
        // leaves I120 free to be added later by a test.
        std::vector<kxtest::TestSecurity> indexes;
        for (int i = 0; i < 21; ++i)
            indexes.push_back({0x2201, codes.emplace_back("I" + std::to_string(100 + i)).c_str(), "指数"});
        kxtest::AddTestMarket(0x2200, "指数期权", 100, indexes);
        kxtest::AddTestMarket(0x2300, "股票期权", 100, {{0x2301, "00005", "恒峰控股"}, {0x2301, "00700", "泰新控股"}});
        kxtest::AddTestMarket(0x2100, "港股", 1000, {{0x2101, "00941", "中冠远达"}});
        kxtest::AddTestMarket(0x1100, "上海", 1000, {{0x1101, "600000", "蒲帆银行"}});
    }
    void TearDown() override
    {
        // A test may have installed a lambda that refers to its own locals, so it must not outlive
        // that test.
        CNweQZReportDlg::StockChooser() = nullptr;
        ReleaseAllMarkets();
    }
    static std::vector<std::string> BoxTexts(CComboBox& box)
    {
        std::vector<std::string> texts;
        for (int item = 0; item < box.GetCount(); ++item) {
            std::string text;
            box.GetLBText(item, text);
            texts.push_back(text);
        }
        return texts;
    }
    // The text of the selected item, or an empty string when nothing is selected and the index is
    // negative.
    static std::string Selected(CComboBox& box)
    {
        std::string text;
        if (box.GetCurSel() >= 0)
            box.GetLBText(box.GetCurSel(), text);
        return text;
    }
    // A member and not a local of SetUp, so that the strings last through the test body and until
    // TearDown has released the markets.
    std::vector<std::string> codes;
};

TEST_F(HongKongOptionsWindowTest, ModesListTheirUnderlyingsAndTheModeButtonSwitches)
{
    CNweQZReportDlg* window = nullptr;
    // The window reports itself through the slot, so the result of new is not kept. The test does
    // not delete it either: closing the window ends it and sets the slot back to null.
    new CNweQZReportDlg(nullptr, &window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Mode(), CNweQZReportDlg::kStockOptions);
    EXPECT_EQ(BoxTexts(window->UnderlyingBox()), (std::vector<std::string>{"00005 恒峰控股", "00700 泰新控股"}));
    EXPECT_EQ(Selected(window->UnderlyingBox()), "00005 恒峰控股");
    // 21 index codes exist, and the list stops at 20, from I100 to I119.
    EXPECT_EQ(window->IndexUnderlyings().size(), 20u);
    EXPECT_EQ(window->Ladder().GetItemCount(), 0);

    // A button press arrives as WM_COMMAND with the control id; SendMessage returns after the
    // handler has run, so the new state can be read at once.
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kModeId, 0);
    std::string mode, rebuild;
    window->GetDlgItemText(CNweQZReportDlg::kModeId, mode);
    window->GetDlgItemText(CNweQZReportDlg::kRebuildId, rebuild);
    EXPECT_EQ(window->Mode(), CNweQZReportDlg::kIndexOptions);
    // The two buttons name the mode the window is not in: in index mode they offer stock options,
    // and after the second press they offer index options again.
    EXPECT_EQ(mode, "股票期权");
    EXPECT_EQ(rebuild, "股票期权报价");
    EXPECT_EQ(window->UnderlyingBox().GetCount(), 20);
    EXPECT_EQ(Selected(window->UnderlyingBox()), "I100 指数");
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kModeId, 0);
    window->GetDlgItemText(CNweQZReportDlg::kModeId, mode);
    window->GetDlgItemText(CNweQZReportDlg::kRebuildId, rebuild);
    EXPECT_EQ(mode, "指数期权");
    EXPECT_EQ(rebuild, "指数期权报价");

    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(window, nullptr) << "the window clears its slot when it goes";
}

TEST_F(HongKongOptionsWindowTest, ChosenAndTypedUnderlyingsJoinTheListOfTheirMarket)
{
    CNweQZReportDlg* window = nullptr;
    new CNweQZReportDlg(nullptr, &window);
    ASSERT_NE(window, nullptr);
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kModeId, 0);  // index options

    // A typed Shanghai code is refused; the box stays as it was.
    dialogtest::MessageBoxRecorder boxes;
    DragDataRecord typed;
    // A code of six characters fills the array with no terminator, while the shorter I120 further
    // down is padded with zeros.
    typed.stock = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
    // The record travels as a bare pointer to a local, which works because SendMessage does not
    // return before the window has handled it.
    window->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&typed));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"请选择港股市场"});
    EXPECT_EQ(window->UnderlyingBox().GetCount(), 20);

    // A stock option's underlying chosen in index mode joins the stock list
    // and shows in the current box.
    StockCodeInfo* mobile = GetStockByCodeText("00941", 0x2101, LookupByCode, false);
    ASSERT_NE(mobile, nullptr);
    StockCodeInfo* sampleHK = GetStockByCodeText("00700", 0x2301, LookupByCode, false);
    // 00700 is in the stock list already, so that list stays at 2. The box is showing the 20 index
    // entries and gains this one to be able to select it, which makes 21.
    window->TakeUnderlying(sampleHK);
    EXPECT_EQ(window->StockUnderlyings().size(), 2u);
    EXPECT_EQ(Selected(window->UnderlyingBox()), "00700 泰新控股");
    EXPECT_EQ(window->UnderlyingBox().GetCount(), 21);

    // The 21st index underlying (typed) drops the oldest.
    typed.stock = StockCode{0x2201, {'I', '1', '2', '0', '\0', '\0'}};
    window->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&typed));
    // I120 goes in at the back and I100 leaves at the front, so the size stays 20. The check comes
    // before front() and back(), which need a list that is not empty.
    ASSERT_EQ(window->IndexUnderlyings().size(), 20u);
    EXPECT_EQ(GetCodeText(*window->IndexUnderlyings().front()), "I101");
    EXPECT_EQ(GetCodeText(*window->IndexUnderlyings().back()), "I120");
    EXPECT_EQ(Selected(window->UnderlyingBox()), "I120 指数");
    // Back from 21 to 20: the stock underlying shown for a moment has left the box, which matches
    // the index list again.
    EXPECT_EQ(window->UnderlyingBox().GetCount(), 20);

    // "<<选择" asks for a Hong Kong code; another Hong Kong market counts as index options.
    uint16_t filter = 0;
    // Takes the place of the chooser dialog: it notes the filter, hands back a code and returns
    // true for a choice made. The captured locals are still alive when the press below calls it.
    CNweQZReportDlg::StockChooser() = [&](CWnd*, uint16_t marketFilter, StockCode& chosen) {
        filter = marketFilter;
        chosen = mobile->code;
        return true;
    };
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kChooseId, 0);
    // The Hong Kong markets of the fixture, 0x2100, 0x2200 and 0x2300, share the leading 2 of this
    // filter; Shanghai at 0x1100 does not.
    EXPECT_EQ(filter, 0x2000);
    EXPECT_EQ(GetCodeText(*window->IndexUnderlyings().back()), "00941");
    EXPECT_EQ(Selected(window->UnderlyingBox()), "00941 中冠远达");
    window->DestroyWindow();
    EXPECT_EQ(window, nullptr);
}

TEST_F(HongKongOptionsWindowTest, RebuildShowsTheChosenMonthForTheChosenType)
{
    CNweQZReportDlg* window = nullptr;
    new CNweQZReportDlg(nullptr, &window);
    ASSERT_NE(window, nullptr);
    window->MoveWindow(CRect(0, 0, 860, 420));
    // Fills the month box but selects no month, which is why the first rebuild below leaves the
    // ladder without rows.
    window->SetOptionSeries(FixtureSeries(), kFixtureMonths);
    auto* months = static_cast<CComboBox*>(window->GetDlgItem(CNweQZReportDlg::kMonthId));
    auto* types = static_cast<CComboBox*>(window->GetDlgItem(CNweQZReportDlg::kInfoTypeId));
    ASSERT_EQ(months->GetCount(), 2);
    // Without a month only the columns and the note show.
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kRebuildId, 0);
    EXPECT_EQ(window->Ladder().GetItemCount(), 0);
    dialogtest::SaveWindowPicture(window->m_hWnd, "hk-options-empty.png");

    months->SetCurSel(0);
    // The information type doubles as the item index, so the box must list its entries in the
    // order of the constants.
    types->SetCurSel(kOptionOpenHighLow);
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kRebuildId, 0);
    // The first month covers five records with the keys 1, 2 and 3, hence three rows. Cell (0, 0)
    // is then the open price, 250 + 1.
    ASSERT_EQ(window->Ladder().GetItemCount(), 3);
    EXPECT_EQ(window->Ladder().Header().Items()[0].text, "开盘价");
    EXPECT_EQ(window->Ladder().GetItemText(0, 0), "251.00");
    EXPECT_EQ(window->Ladder().GetItemText(1, 7), "20200.00");
    types->SetCurSel(kOptionStandard);
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kRebuildId, 0);
    dialogtest::SaveWindowPicture(window->m_hWnd, "hk-options.png");
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Stands in for the page frame that runs the keyboard wizard.
class OptionsWizardFrame : public CWnd {
public:
    // The characters offered to the wizard, in order of arrival.
    std::vector<UINT> offeredKeys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Other messages, and g_msgCompileData with a different wParam, take the normal path;
        // lParam may be read as a wizard request for this one pair alone.
        if (message != g_msgCompileData || wParam != kCompileDataKeyboardWizard)
            return CWnd::WindowProc(message, wParam, lParam);
        // The request points at the original keyboard message, whose wParam is the typed
        // character.
        offeredKeys.push_back(UINT(reinterpret_cast<const KeyboardWizardRequest*>(lParam)->message->wParam));
        // A nonzero answer says the key was taken, and PreTranslateMessage then returns true for
        // it.
        return 1;
    }
};

TEST_F(HongKongOptionsWindowTest, KeysTypedIntoTheUnderlyingBoxGoToTheKeyboardWizard)
{
    CNweQZReportDlg* window = nullptr;
    new CNweQZReportDlg(nullptr, &window);
    ASSERT_NE(window, nullptr);
    OptionsWizardFrame frame;
    ASSERT_TRUE(frame.CreateMessageWindow("wizard"));
    auto& active = GetBarServices().activePageFrame;
    // The page frame hook is global and is about to refer to a local frame, so the old value is
    // kept and put back before that frame is destroyed.
    const auto saved = active;
    active = [&frame]() -> CWnd* { return &frame; };
    // Hands a WM_CHAR straight to PreTranslateMessage, as a message loop would before dispatching,
    // so no real keyboard input or focus is needed.
    const auto offer = [&](HWND target, UINT key) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = WM_CHAR;
        msg.wParam = key;
        return window->PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(offer(window->UnderlyingBox().m_hWnd, '7'));
    // Keys for the month box are left alone. The frame's list holding just '7' confirms that '8'
    // was not even offered.
    EXPECT_FALSE(offer(window->GetDlgItem(CNweQZReportDlg::kMonthId)->m_hWnd, '8'));
    active = saved;
    EXPECT_EQ(frame.offeredKeys, std::vector<UINT>{'7'});
    frame.DestroyWindow();
    window->DestroyWindow();
}

TEST_F(HongKongOptionsWindowTest, ALongLadderScrollsByRowsAndWideColumnsSideways)
{
    CNweQZReportDlg* window = nullptr;
    new CNweQZReportDlg(nullptr, &window);
    ASSERT_NE(window, nullptr);
    // Small on purpose: at the open interest type the columns need 13 * 50 + 2 * 100 = 850, more
    // than the window's 640, and the forty rows do not fit its height.
    window->MoveWindow(CRect(0, 0, 640, 360));
    std::vector<OptionSeriesRecord> series;
    // Forty calls with keys of their own make forty rows, with strikes from 18000 to 25800.
    for (int strike = 0; strike < 40; ++strike)
        series.push_back(Series(strike, 'C', float(18000 + 200 * strike), 100));
    window->SetOptionSeries(series, {{202701, 0, 39}});
    static_cast<CComboBox*>(window->GetDlgItem(CNweQZReportDlg::kMonthId))->SetCurSel(0);
    static_cast<CComboBox*>(window->GetDlgItem(CNweQZReportDlg::kInfoTypeId))->SetCurSel(kOptionOpenInterest);
    window->SendMessage(WM_COMMAND, CNweQZReportDlg::kRebuildId, 0);
    CNweColorListCtrl& ladder = window->Ladder();
    ASSERT_EQ(ladder.GetItemCount(), 40);
    ladder.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_GT(ladder.TopRow(), 0);
    ladder.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // The top row at the end of the list is taken as measured, since it depends on how many rows
    // fit; one more line down must not change it.
    const int lastTop = ladder.TopRow();
    EXPECT_LT(lastTop, 40);
    ladder.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(ladder.TopRow(), lastTop) << "never past the last row";

    // The captions follow the columns when the ladder scrolls sideways.
    CRect before, after;
    // Screen coordinates taken before the first sideways scroll, so the caption must afterwards
    // stand further left by exactly the ladder's scroll offset.
    window->GetDlgItem(CNweQZReportDlg::kCallCaptionId)->GetWindowRect(&before);
    ladder.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_GT(ladder.HorizontalScroll(), 0);
    window->GetDlgItem(CNweQZReportDlg::kCallCaptionId)->GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left - ladder.HorizontalScroll());
    window->DestroyWindow();
}

}  // namespace
