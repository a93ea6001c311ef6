// The data tip of the indicator line under the mouse, the tips and double
// clicks of the bar marks, the value-axis menu and formula links of a
// K-line pane.
#include "PaneFixture.h"

#include <BarMarks.h>
#include <CutTechAnalysis.h>
#include <PaneMenus.h>
#include <RangeStatistics.h>

#include <ExRights.h>
#include <FigurePainter.h>
#include <FormulaLine.h>
#include <PublicData.h>
#include <TechAnalysisObj.h>
#include <TypedHooks.h>
#include <TypedObject.h>

#include <kxplat/Menu.h>
#include <kxplat/ShellOpen.h>

#include <cstring>

namespace {

using namespace kxklinetest;

// An indicator whose line lies under every point, with a link and a
// description the test sets.
class TipIndicator : public TestIndicator {
public:
    // The initialiser's inner flags is the parameter, the outer one the member of the same name.
    TipIndicator(std::string name, int kind, uint32_t flags) : TestIndicator(std::move(name), kind), flags(flags) {}
    uint32_t GetTechFlags() const override { return flags; }
    int32_t GetOutputLineCount() const override { return int32_t(lines.size()); }
    // The index is not checked; callers must stay below GetOutputLineCount. The indicator keeps
    // ownership of the line.
    const FormulaLine* GetOutputLine(int index) const override { return lines[size_t(index)].get(); }
    // Ignores the point: the first line is hit wherever the mouse is, unless there is no line or
    // hits is false.
    const FormulaLine* HitTestOutputLine(CDrawTechKLine*, POINT, int, int, uint32_t) override
    {
        return lines.empty() || !hits ? nullptr : lines.front().get();
    }
    // Ignores the point as well. Without a link it empties target and returns -1, otherwise 1;
    // these are the values the link test later reads from GetLinkState.
    int GetLinkAt(CDrawTechKLine*, POINT, std::string& target) override
    {
        target = link;
        return link.empty() ? -1 : 1;
    }
    std::string GetDescription() const override { return "description"; }
    // Values rise by one per bar, so a wrong bar index shows in the text: a line starting at 7
    // reads 15 at bar 8.
    void AddLine(const char* lineName, double value, int count)
    {
        auto line = std::make_unique<FormulaLine>();
        line->name = lineName;
        // Must come before the loop, which writes into the values by index.
        line->SetSize(count);
        for (int i = 0; i < count; ++i)
            line->values[i] = SeriesValue(value + i);
        line->AddStyle(kLineDrawn);
        lines.push_back(std::move(line));
    }

    uint32_t flags = 0;
    bool hits = true;
    std::string link;
    // Held by pointer, so a line handed out by GetOutputLine stays where it is when another is
    // added.
    std::vector<std::unique_ptr<FormulaLine>> lines;
};

// A page owner that holds the marks' lists.
class MarkCut : public TestCut {
public:
    int32_t GetCursorIndex() const override { return cursor; }
    const LinkedItemArray* GetMarkHolders() const override { return holders.get(); }
    // The getters hand out the addresses of the members below, so a test can fill the lists after
    // the pane has been given this cut.
    const std::vector<MemoRecord>* GetMemoEntries() const override { return &memos; }
    const InfoIndexList* GetInfoIndex() const override { return &info; }

    int32_t cursor = -1;
    std::unique_ptr<LinkedItemArray> holders = std::make_unique<LinkedItemArray>();
    std::vector<MemoRecord> memos;
    InfoIndexList info;
};

// Records the menus and commands the pane hands the page.
class RecordingPage : public kxtest::ChartTestPage {
public:
    RecordingPage() : ChartTestPage(900, 500) {}
    // Takes notes where a real page would open a menu and wait. The item lists are cleared on each
    // call and so describe the latest menu, while menus counts all calls.
    int TrackPreparedMenu(CMenu* menu, int, int) override
    {
        menuItems.clear();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            const UINT id = menu->GetMenuItemID(int(i));
            // Separators and submenus have no command id of their own: GetMenuItemID gives 0 or -1
            // for them.
            if (id != 0 && id != UINT(-1))
                menuItems.push_back(id);
        }
        checked.clear();
        for (UINT id : menuItems)
            if (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)
                checked.push_back(id);
        ++menus;
        return 1;
    }
    int ExecuteCommand(UINT command, CKxBase*, void*) override
    {
        // Never cleared, so comparing the whole list also shows that no further command was sent.
        commands.push_back(command);
        return 1;
    }
    std::vector<UINT> menuItems, checked, commands;
    int menus = 0;
};

// Builds panes whose indicator, page and mark lists are all test doubles, and plants the marks
// directly in the day records.
class PaneTips : public PaneFixture {
protected:
    void SetUp() override
    {
        // The base class sets up first; the recording page is put in place afterwards.
        PaneFixture::SetUp();
        // Formula lines take their values through the hooks the program installs.
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        page = std::make_unique<RecordingPage>();
    }
    // The cast is valid only because SetUp stores a RecordingPage in page.
    RecordingPage& Page() { return static_cast<RecordingPage&>(*page); }

    // A pane of 20 bars with the indicator given, at 40 pixels a bar.
    CDrawTechKLine& PaneWith(std::unique_ptr<TipIndicator> made, bool axisStrips = false)
    {
        CDrawTechKLine& figure = MakePane(802, 20, 12, "K", axisStrips);
        // Taken before the move empties made. SetIndicator takes over the ownership, so tip must
        // not be used once the pane has dropped its indicator.
        tip = made.get();
        figure.SetIndicator(std::move(made), page.get());
        figure.SetCut(&marks);
        figure.SetDataCount(main->count);
        return figure;
    }
    CDrawTechKLine& MainChart() { return PaneWith(std::make_unique<TipIndicator>("K线", kMainChartKind, 0)); }
    DayRecord& Day(int index) { return main->records[index]; }

    // The point of a strip: 5 pixels beside the bar, rows from the plot.
    POINT Beside(int index, int fromBottom)
    {
        // Screen y grows downwards. A distance of 0 or more is measured up from the plot's bottom,
        // a negative one down from its top: 8 lands 8 pixels above the bottom, -4 lands 4 pixels
        // below the top.
        const RECT plot = pane->GetIndexRangeRect(index, index);
        return POINT{pane->GetIndexX(index) + 5, fromBottom >= 0 ? plot.bottom - fromBottom : plot.top - fromBottom};
    }
    void MarkExRights(int index, const ExRightRecord& entry)
    {
        // The list below holds bare pointers. Owning each record here keeps it alive and at the
        // same address for the rest of the test.
        exRights.push_back(std::make_unique<ExRightRecord>(entry));
        ExRightList list{exRights.back().get()};
        // Marks the day through the program's own routine, which gets the cut's lists as the place
        // for the mark's entry.
        AdjustRecord(&Day(index), list, 0, 1000, marks.holders.get(), 6);
    }
    void MarkInformation(int index, std::vector<const char*> titles)
    {
        InfoDateGroup group;
        group.date = Day(index).date;
        for (const char* title : titles) {
            InfoRecord entry{};
            // For a title of 63 bytes or more strncpy writes no terminator; the zeroed record
            // provides the zero behind it.
            std::strncpy(entry.TitleField(), title, 63);
            group.records.push_back(entry);
        }
        marks.info.push_back(std::move(group));
        LinkedItem* chain = marks.holders->AddChain();
        // Taken after AddChain, so the number includes the new chain: the day with the first chain
        // gets 1, not 0.
        Day(index).reserved36 = marks.holders->GetCount();
        Day(index).flags |= kMarkInformation | kMarkAny;
        // Points into the info vector. Growing that vector could move its groups and leave earlier
        // chains dangling, which is why the tests reserve room before they call this.
        chain->value = &marks.info.back();
    }

    MarkCut marks;
    // Set by PaneWith to the indicator of the latest pane; owned elsewhere.
    TipIndicator* tip = nullptr;
    std::vector<std::unique_ptr<ExRightRecord>> exRights;
};

// The kind decides the text. A plain indicator gives the line's name and value, a trading system
// translates the line's name into a signal, and condition and colour formulas show the
// description. The flag 0x10000000 puts a date row in front.
TEST_F(PaneTips, EveryKindOfIndicatorTitlesItsTip)
{
    struct Case {
        const char* name;
        int kind;
        uint32_t flags;
        const char* line;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {"MACD", kFormulaIndicator, 0, "DIF", "MACD 指标", "DIF:15.00      "},
        {"KDJ", kFormulaIndicator, 0x10000000, "K", "KDJ 指标", "日   期:  %DATE% \r\nK:15.00      \r\n"},
        {"SYS", kFormulaTrading, 0, "exitlong", "SYS交易系统", "多头/空头卖出"},
        {"SYS", kFormulaTrading, 0, "ENTERLONG", "SYS交易系统", "多头/空头买入"},
        {"XG", kFormulaCondition, 0, "X", "XG条件选股", "description"},
        {"CK", kFormulaColourKLine, 0, "X", "CK五彩K线", "description"},
    };
    for (const Case& c : cases) {
        // Two cases share the name SYS, so the line's name tells them apart in a failure message.
        SCOPED_TRACE(c.line);
        auto made = std::make_unique<TipIndicator>(c.name, c.kind, c.flags);
        // The line starts at 7 and the tip is asked for bar 8: 7 + 8 gives the 15.00 in the table.
        made->AddLine(c.line, 7, 20);
        CDrawTechKLine& figure = PaneWith(std::move(made));
        PaneTipTexts texts;
        ASSERT_TRUE(figure.GetTipText(texts, 8, POINT{100, 100}));
        EXPECT_EQ(texts.title, c.title);
        std::string body = c.body;
        // The bar's date is known only once the pane exists, so the table carries a six-character
        // placeholder.
        if (const size_t at = body.find("%DATE%"); at != std::string::npos)
            body.replace(at, 6, std::to_string(Day(8).date));
        EXPECT_EQ(texts.body, body);
        EXPECT_EQ(texts.footer, std::to_string(Day(8).date));
    }
}

TEST_F(PaneTips, MainChartTipAndNoLineUnderThePoint)
{
    CDrawTechKLine& figure = MainChart();
    tip->AddLine("K", 0, 20);
    PaneTipTexts texts;
    ASSERT_TRUE(figure.GetTipText(texts, 0, POINT{10, 100}));
    EXPECT_EQ(texts.title, "K线");
    EXPECT_NE(texts.body.find("涨跌幅: "), std::string::npos);
    // Eleven bytes: the line feed, three two-byte characters, the colon and three blanks. No
    // turnover is given, so the label ends the text.
    EXPECT_EQ(texts.body.substr(texts.body.size() - 11), "\n换手率:   ");

    // The texts are still filled from the call before; a miss has to empty all three.
    tip->hits = false;
    EXPECT_FALSE(figure.GetTipText(texts, 0, POINT{10, 100}));
    EXPECT_TRUE(texts.title.empty() && texts.body.empty() && texts.footer.empty());
    EXPECT_FALSE(figure.GetTipText(texts, -1, POINT{10, 100}));
}

TEST_F(PaneTips, ExRightsTipsComeFromANeighbourWithinThreeBars)
{
    struct Case {
        float bonus, rights, price, dividend;
        const char* tail;
    };
    // The fields are per share, the text per ten shares: a dividend of 0.25 reads 2.500 and a
    // bonus of 0.3 reads 3.000. The price is not scaled. Parts that are zero are left out.
    const Case cases[] = {
        {0, 0, 0, 0.25f, "除权(每十股:红利2.500元)"},
        {0.3f, 0, 5.5f, 0, "除权(每十股:送3.000股,配股价5.500)"},
        {0.1f, 0.2f, 4, 0.05f, "除权(每十股:送1.000股,配2.000股,配股价4.000,红利0.500元)"},
    };
    for (const Case& c : cases) {
        CDrawTechKLine& figure = MainChart();
        // The mark sits on bar 7 and the mouse on bar 5, two bars away and so within reach.
        MarkExRights(7, MakeExRightRecord(Day(7).date, c.bonus, c.rights, c.price, c.dividend));
        PaneTipTexts texts;
        ASSERT_TRUE(figure.GetMarkTip(texts, 5, Beside(5, 8)));
        EXPECT_EQ(texts.title, "除权日提示");
        const int32_t date = Day(7).date;
        char head[64];
        // Splits a decimal date: 20240102 / 10000 is 2024, / 100 % 100 is 1 and % 100 is 2. The
        // widths pad month and day with zeros.
        std::snprintf(head, sizeof head, "%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
        EXPECT_EQ(texts.body, std::string(head) + c.tail);
        // Empty lists for the next case, so that its mark is the only entry in them.
        marks.holders = std::make_unique<LinkedItemArray>();
    }
    // Four bars away is out of reach; above the strip is no mark.
    CDrawTechKLine& figure = MainChart();
    // Bar 9 is four away from bar 5. The second check points at the marked bar itself, but 40
    // pixels up, outside the strip.
    MarkExRights(9, MakeExRightRecord(Day(9).date, 0, 0, 0, 0.25f));
    PaneTipTexts texts;
    EXPECT_FALSE(figure.GetMarkTip(texts, 5, Beside(5, 8)));
    EXPECT_FALSE(figure.GetMarkTip(texts, 9, Beside(9, 40)));
}

TEST_F(PaneTips, MemoAndInformationTips)
{
    CDrawTechKLine& figure = MainChart();
    PaneTipTexts texts;
    Day(4).flags |= kMarkMemo | kMarkAny;
    // The flag alone is not enough: with no memo in the list there is nothing to show.
    EXPECT_FALSE(figure.GetMarkTip(texts, 4, Beside(4, 25)));  // no memo entry of that day

    MemoRecord memo{};
    // The day of a memo lies at byte 195, an odd offset for a four-byte number, hence memcpy. The
    // tip matches it with the bar's date.
    std::memcpy(memo.bytes + 195, &Day(4).date, 4);
    std::memset(memo.bytes + 5, 'A', 64);  // a title filling its field without a terminator
    // Two equal entries show that memos are numbered and not merged. Each ends with a line break,
    // while the information tip below has breaks only between its titles.
    marks.memos = {memo, memo};
    ASSERT_TRUE(figure.GetMarkTip(texts, 4, Beside(4, 25)));
    EXPECT_EQ(texts.title, "备忘录提示");
    const std::string title(64, 'A');
    EXPECT_EQ(texts.body, "1、" + title + "\r\n2、" + title + "\r\n");

    marks.info.reserve(2);
    MarkInformation(10, {"  年报公告 ", "分红方案"});
    // Asked one bar beside the mark on bar 10. The blanks around the first title are trimmed, and
    // the memo's title left in texts is emptied.
    ASSERT_TRUE(figure.GetMarkTip(texts, 11, Beside(11, -4)));
    EXPECT_EQ(texts.title, "");
    EXPECT_EQ(texts.body, "1、年报公告\r\n2、分红方案");
}

TEST_F(PaneTips, DoubleClicksOnMarksOpenTheirPages)
{
    InfoMineOpen opened;
    int openings = 0;
    // The handler outlives this call and refers to local variables, so it must be taken out again
    // before the test returns. Checks with EXPECT let the run get there even after a failure.
    SetInfoMineBrowser([&](const InfoMineOpen& open) {
        opened = open;
        ++openings;
        return true;
    });
    CDrawTechKLine& figure = MainChart();
    marks.info.reserve(1);
    MarkInformation(6, {"业绩预告"});
    marks.cursor = 6;
    const POINT top = Beside(6, -4);
    EXPECT_EQ(figure.OnLButtonDblClk(0, top.x, top.y, 0), 1);
    EXPECT_EQ(openings, 1);
    EXPECT_STREQ(opened.iniFile, "infopath.ini");
    EXPECT_STREQ(opened.pathKey, "%s盘后资讯路径");
    // Compares addresses: the browser receives the very record in the cut's list, the first of the
    // day's group.
    EXPECT_EQ(opened.item, &marks.info.front().records.front());

    MarkExRights(12, MakeExRightRecord(Day(12).date, 0.3f, 0, 0, 0));
    // The mark is on bar 12, cursor and mouse on bar 11: a neighbour's mark answers a double click
    // as it does a tip. It sends a command to the page and leaves the browser alone.
    marks.cursor = 11;
    const POINT bottom = Beside(11, 8);
    EXPECT_EQ(figure.OnLButtonDblClk(0, bottom.x, bottom.y, 0), 1);
    EXPECT_EQ(Page().commands, std::vector<UINT>{30229});
    SetInfoMineBrowser(nullptr);
}

TEST_F(PaneTips, ValueAxisMenuOfAStockThatIsNotForex)
{
    CDrawTechKLine& figure = PaneWith(std::make_unique<TipIndicator>("MACD", kFormulaIndicator, 0), true);
    figure.GetPainter()->m_dwStyle |= 0x2000000;  // normal price coordinates
    const CPublicData* data = GetPublicData();
    // The value axis stands on the right when the program option 0x100000 is set, otherwise, or
    // without program data, on the left. The test follows the setting instead of assuming one.
    const uint32_t side = data && (data->m_dwOptions & 0x100000) ? kPainterRightStrip : kPainterLeftStrip;
    const RECT strip = figure.GetPainter()->GetAxisStripRect(figure.Rect(), side);
    // A strip without width would put the point outside any axis and make the clicks below
    // meaningless.
    ASSERT_LT(strip.left, strip.right);
    const POINT point{(strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2};
    // Starts at a value other than 14, so the check shows that the click wrote the code.
    uint8_t code = 1;
    EXPECT_EQ(figure.HandleTitleClick(1, point.x, point.y, &code), 1);  // the left button shows no menu
    EXPECT_EQ(code, 14);
    EXPECT_EQ(Page().menus, 0);

    EXPECT_EQ(figure.HandleTitleClick(2, point.x, point.y, &code), 1);
    ASSERT_EQ(Page().menus, 1);
    const std::vector<UINT> items = {28732, 28733, 28744, 28745, 28746, 28747, 28736};
    EXPECT_EQ(Page().menuItems, items);
    // Only the first item is checked, in line with the coordinate style set above.
    EXPECT_EQ(Page().checked, std::vector<UINT>{28732});
}

TEST_F(PaneTips, AClickOnAFormulaLinkOpensItThroughTheDesktop)
{
    // The handler lambda captures nothing, so what it records must have static storage.
    static std::vector<std::string> urls;
    KxDesktopOpenHandler previous = KxSetDesktopOpenHandler([](const std::string& url) {
        urls.push_back(url);
        return true;
    });
    auto made = std::make_unique<TipIndicator>("LINK", kFormulaIndicator, 0);
    made->AddLine("X", 1, 20);
    made->link = "http://www.example.com/report";
    CDrawTechKLine& figure = PaneWith(std::move(made));
    PaneTipTexts texts;
    // The click does not look for a link itself. This call finds it and stores the state that
    // OnLButtonDown then uses, so it has to come first.
    figure.GetTipText(texts, 3, POINT{120, 200});
    EXPECT_EQ(figure.GetLinkState(), 1);
    figure.OnLButtonDown(0, 120, 200, 0);
    EXPECT_EQ(urls, std::vector<std::string>{"http://www.example.com/report"});
    EXPECT_EQ(figure.GetLinkState(), -1);
    // The first click reset the state to -1. Without another tip in between, a second click opens
    // nothing.
    figure.OnLButtonDown(0, 120, 200, 0);
    EXPECT_EQ(urls.size(), 1u);
    // The handler is global; the one found at the start is put back for later tests.
    KxSetDesktopOpenHandler(previous);
}

}  // namespace
