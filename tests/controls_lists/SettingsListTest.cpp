/*
 * Drives owner-drawn list boxes with mouse and key input and checks the shared settings, the
 * messages their owner receives and the pixels they paint. In the settings list, a line's kind
 * decides what a click or a palette answer does, and a change goes to both the line and the global
 * settings object. Since that object and the service callbacks are shared by the whole process, a
 * guard saves and restores what the tests change. The other fixtures cover the list reordered by
 * dragging, the index list that reports to its tab window, and a report list with draggable
 * columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ColorPalette.h"
#include "DragReorderListBox.h"
#include "GuiTestSupport.h"
#include "KxListBoxIndex.h"
#include "PublicData.h"
#include "RegisteredMessages.h"
#include "SettingsListBox.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/WidgetWindow.h"

namespace {

constexpr int kRiseColor = 9;      // "上涨"
constexpr int kFrameLine = 21;     // "图形边框线", a line colour
constexpr int kIndexBarFont = 2001;  // "指数条"
constexpr int kTimeAxisOption = 4000;    // mask 0x8
constexpr int kMaxMinOption = 4002;      // mask 0x1
constexpr int kInfoBackground = 83;
constexpr UINT kSettingsListId = 10001;
constexpr COLORREF kRed = RGB(255, 0, 0);

// The schema is set up once, on the first call, whichever test runs first. All access goes through
// here so that no test sees the settings before that.
CPublicData& Settings()
{
    static CPublicData& data = [] () -> CPublicData& {
        GetPublicData()->InitSettingsSchema();
        return *GetPublicData();
    }();
    return data;
}

// Makes one list line; the kind decides how the other fields are used, for example the value as a
// colour or as an option bit.
SettingsItem Line(uint8_t kind, int id, int value, const char* text, uint8_t style = 0)
{
    SettingsItem item;
    item.nKind = kind;
    item.nStyle = style;
    item.nId = id;
    item.nValue = value;
    item.strText = text;
    return item;
}

// The condition is never true, so this processes messages until the time limit, letting posted
// messages and painting finish before a test looks at the result.
void Pump() { KxPumpMessagesUntil([] { return false; }, 30); }

// Restores what a test changes in the shared settings and services.
class SettingsGuard {
public:
    // Takes copies of the option word and the whole colour table, so tests may change any colour
    // without undoing it themselves.
    SettingsGuard() : m_options(Settings().m_dwOptions), m_colors(Settings().m_colors) {}
    ~SettingsGuard()
    {
        Settings().m_dwOptions = m_options;
        Settings().m_colors = m_colors;
        // The callbacks capture the running fixture, so they must be replaced by the defaults
        // before that fixture is gone.
        SettingsListServices::Get() = SettingsListServices{};
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    uint32_t m_options;
    decltype(CPublicData::m_colors) m_colors;
};

class SettingsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings();
        guard = std::make_unique<SettingsGuard>();
        // Counts page refreshes, which lets a test tell a change that must redraw the pages from
        // one that must not.
        SettingsListServices::Get().refreshPages = [this] { ++refreshes; };
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 360, 240)));
        parent.watch = {WM_SETTINGS_SELECTED, WM_LBUTTONDOWN, g_msgQuorCommData};
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY,
                                CRect(0, 0, 340, 220), &parent, kSettingsListId));
        list.SetFont(CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT))));
    }
    void Add(const SettingsItem& item) { list.InsertItem(list.GetCount(), &item); }
    // Takes the vertical middle of the line and leaves x to the caller, because x decides whether
    // the control or the text beside it is hit.
    CPoint LinePoint(int line, int x) const
    {
        CRect r;
        list.GetItemRect(line, &r);
        return CPoint(x, r.CenterPoint().y);
    }
    void ClickLine(int line, int x)
    {
        // Cleared first, so that a message found afterwards belongs to this click.
        parent.log.clear();
        kxtest::Click(list.m_hWnd, LinePoint(line, x));
        Pump();
    }

    // Declared first and therefore destroyed last: the settings are restored after the list and
    // its parent window are gone.
    std::unique_ptr<SettingsGuard> guard;
    int refreshes = 0;
    kxtest::LoggingWnd parent;
    CSettingsListBox list;
};

TEST_F(SettingsListTest, TheControlActsOnlyInsideItsHotArea)
{
    Add(Line(SettingsItem::kColor, kRiseColor, kRed, "上涨"));
    // x = 200 is to the right of the colour swatch, while x = 20 further down is inside it. Both
    // clicks select the line, but only the second opens the palette.
    ClickLine(0, 200);
    const MSG selected = parent.Last(WM_SETTINGS_SELECTED);
    ASSERT_EQ(selected.message, WM_SETTINGS_SELECTED) << "the owner hears of every selection";
    EXPECT_EQ(reinterpret_cast<SettingsItem*>(selected.wParam), list.GetSelectedItem());
    EXPECT_EQ(parent.Last(WM_LBUTTONDOWN).wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(list.GetPalette(), nullptr) << "right of the swatch only selects";

    ClickLine(0, 20);
    EXPECT_EQ(parent.Last(WM_SETTINGS_SELECTED).message, WM_SETTINGS_SELECTED);
    EXPECT_NE(list.GetPalette(), nullptr);
}

TEST_F(SettingsListTest, TheLineStyleButtonShowsForColoursWithAPenStyle)
{
    struct Case {
        int penStyle;
        bool split;
    };
    for (const Case c : {Case{-1, false}, Case{PS_DOT, true}}) {
        // The pen style is kept in the first value of the colour item; -1 means the colour has
        // none, so no line style button is offered.
        Settings().GetColorItem(kFrameLine)->m_value1 = c.penStyle;
        list.RemoveAll();
        Add(Line(SettingsItem::kColor, kFrameLine, 0x000080, "图形边框线"));
        ClickLine(0, 20);
        ASSERT_NE(list.GetPalette(), nullptr);
        const CFODropColorPaletteControl& control = *list.GetPalette()->Control();
        // When the "more colours" part starts to the right of the button's own left edge, the
        // space before it belongs to the line style button.
        EXPECT_EQ(control.MoreColorsLeft() > control.ButtonRect().left, c.split) << "pen style " << c.penStyle;
    }
}

TEST_F(SettingsListTest, PaletteAnswersReachOnlyColourLines)
{
    Add(Line(SettingsItem::kColor, kRiseColor, kRed, "上涨"));
    Add(Line(SettingsItem::kFont, kIndexBarFont, 0, "指数条"));
    list.SetCurSel(1);
    // Sends the palette's answer directly, with the colour in wParam, while a font line is
    // selected; neither a colour nor the refresh count may change.
    list.SendMessage(WM_PALETTE_SELECT, 0x00FF00, 0);
    EXPECT_NE(Settings().GetColorItem(kRiseColor)->GetColor(), 0x00FF00u) << "a font line takes no colour";
    EXPECT_EQ(refreshes, 0);

    list.SetCurSel(0);
    EXPECT_EQ(list.SendMessage(WM_PALETTE_SELECT, 0x00FF00, 0), 1);
    // The answer has to arrive in three places: the line's own value, the setting behind it, and
    // one refresh of the pages.
    EXPECT_EQ(list.GetSelectedItem()->nValue, 0x00FF00);
    EXPECT_EQ(Settings().GetColorItem(kRiseColor)->GetColor(), 0x00FF00u);
    EXPECT_EQ(refreshes, 1);

    // The owner's colour reaches any selected line, and its setting.
    list.SendMessage(WM_SETTINGS_SET_COLOR_2, 0x123456, 0);
    EXPECT_EQ(Settings().GetColorItem(kRiseColor)->GetColor(), 0x123456u);
    EXPECT_EQ(list.SendMessage(WM_PALETTE_LINE_STYLE, 0, 0), 0) << "no line-style dialog is set: nothing runs";
    list.SendMessage(WM_SETTINGS_CLEAR, 0, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(SettingsListTest, AnOptionCheckBoxTogglesTheOptionWordWithoutRefreshingPages)
{
    // The bit is cleared first, so that the first click is known to set it and the second to clear
    // it again.
    Settings().m_dwOptions &= ~0x1u;
    Add(Line(SettingsItem::kOption, kMaxMinOption, 0, "最大最小值加亮显示", 1));
    ClickLine(0, 8);
    EXPECT_EQ(Settings().m_dwOptions & 0x1u, 0x1u);
    // The line stores the masked bit of the option word, not a plain yes or no; for an option with
    // mask 0x8 the value would be 8.
    EXPECT_EQ(list.GetSelectedItem()->nValue, 0x1);
    ClickLine(0, 8);
    EXPECT_EQ(Settings().m_dwOptions & 0x1u, 0u);
    EXPECT_EQ(list.GetSelectedItem()->nValue, 0);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(SettingsListTest, EnterOnATextLinePassesItsIdOnOnlyWhenSet)
{
    Add(Line(SettingsItem::kText, 0, 0, "无编号"));
    Add(Line(SettingsItem::kText, 7, 0, "第七项"));
    // The line with id 0 comes first; its Enter key must stay silent, while the second line passes
    // on 7.
    for (const auto& [line, expected] : {std::pair{0, LPARAM(0)}, std::pair{1, LPARAM(7)}}) {
        list.SetCurSel(line);
        parent.log.clear();
        list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        const MSG comm = parent.Last(g_msgQuorCommData);
        if (expected == 0) {
            EXPECT_EQ(comm.message, 0u) << "id 0 sends nothing";
        } else {
            EXPECT_EQ(comm.message, g_msgQuorCommData);
            // The receiver gets the list itself in wParam and the line's id in lParam, so it can
            // tell several lists apart.
            EXPECT_EQ(comm.wParam, reinterpret_cast<WPARAM>(&list));
            EXPECT_EQ(comm.lParam, expected);
        }
    }
}

TEST_F(SettingsListTest, EmptyInformationListsPaintTheInformationBackground)
{
    const COLORREF background = RGB(10, 20, 30);
    Settings().m_colors[kInfoBackground].m_color = background;
    struct Case {
        UINT id;
        bool information;
    };
    // The window id decides: two particular ids get the information background when empty, while
    // any other id, represented here by one, does not.
    for (const Case c : {Case{10136, true}, Case{10214, true}, Case{kSettingsListId + 1, false}}) {
        CSettingsListBox empty;
        ASSERT_TRUE(empty.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 80, 60), &parent, c.id));
        Pump();
        EXPECT_EQ(kxtest::CaptureWindow(empty.m_hWnd)->Pixel(40, 30) == background, c.information) << c.id;
    }
    // The index list needs no particular id for this background; it is created with 2.
    CKxListBoxIndex index;
    ASSERT_TRUE(index.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 80, 60), &parent, 2));
    Pump();
    EXPECT_EQ(kxtest::CaptureWindow(index.m_hWnd)->Pixel(40, 30), background);
}

TEST_F(SettingsListTest, LinesDrawTheirControlsAndTheListRendersForAReviewer)
{
    Settings().GetColorItem(kFrameLine)->m_value1 = PS_SOLID;
    Settings().GetColorItem(kFrameLine)->m_value2 = 1;
    // The option bits are set to agree with the values of the two option lines added below: 0x8 on
    // and 0x1 off.
    Settings().m_dwOptions = (Settings().m_dwOptions | 0x8u) & ~0x1u;
    Add(Line(SettingsItem::kColor, kRiseColor, kRed, "上涨"));
    Add(Line(SettingsItem::kColor, kFrameLine, 0x000080, "图形边框线"));
    Add(Line(SettingsItem::kFont, kIndexBarFont, 0, "指数条"));
    Add(Line(SettingsItem::kOption, kTimeAxisOption, 0x8, "分时图, 横坐标", 1));
    Add(Line(SettingsItem::kOption, kMaxMinOption, 0, "日线图, 最大最小值加亮显示", 1));
    // The second line is selected so that its frame can be checked, while the first shows its
    // swatch unselected.
    list.SetCurSel(1);
    Pump();
    const auto canvas = kxtest::CaptureWindow(list.m_hWnd);
    CRect rise, frame;
    list.GetItemRect(0, &rise);
    list.GetItemRect(1, &frame);
    EXPECT_EQ(canvas->Pixel(30, rise.top + 3), kRed) << "the swatch shows the line's colour";
    const COLORREF inverse = Settings().GetColorItem(kFrameLine)->GetInverseColor();
    // The sample line is drawn in the inverse of the setting's colour, which keeps it visible on
    // the swatch.
    EXPECT_EQ(canvas->Pixel(30, frame.top + (frame.Height() - 2) / 2 + 1), inverse) << "a line sample across the swatch";
    // A COLORREF holds blue, green, red from high to low, so this is red 0x00, green 0x7D, blue
    // 0xFA.
    EXPECT_EQ(canvas->Pixel(frame.right - 1, frame.top + 2), 0xFA7D00u) << "the selected line's frame";
    const std::string path = kx::GetProgramFolder() + "settings-list.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}

// ---------------------------------------------------------------- reorder and index lists

class ReorderParent : public kxtest::LoggingWnd, public DragReorderOwner {
public:
    // Each operation leaves its name here, so a test can compare both which ones were called and
    // how often.
    std::vector<std::string> calls;
    void StoreLineSettings(CDragReorderListBox*) override { calls.push_back("store"); }
    void MoveLine(CDragReorderListBox*, const std::string&) override { calls.push_back("move"); }
    void OnLineDoubleClick(CDragReorderListBox*, const std::string&) override { calls.push_back("pick"); }
};

class ReorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings();
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 200)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(0, 0, 180, 180), &parent, 3));
        // The list is owner-drawn and holds no strings, so the pointer passed as text is kept as
        // the item's data. The records must therefore live as long as the list; as earlier members
        // of the fixture they are destroyed after it.
        for (ReorderLineRecord& record : records)
            list.InsertString(list.GetCount(), reinterpret_cast<LPCSTR>(&record));
        Pump();
    }
    CPoint LinePoint(int line) const
    {
        CRect r;
        list.GetItemRect(line, &r);
        return r.CenterPoint();
    }
    // Plays a whole drag as press, move and release, all sent to the list itself.
    void Drag(int from, CPoint to)
    {
        kxtest::MouseDown(list.m_hWnd, LinePoint(from));
        kxtest::MouseMove(list.m_hWnd, to);
        kxtest::MouseUp(list.m_hWnd, to);
        Pump();
    }
    // Reads the labels back through the item data, so the order is that of the list and not of the
    // records array, which stays unchanged.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (int i = 0; i < list.GetCount(); ++i)
            order.push_back(reinterpret_cast<const ReorderLineRecord*>(list.GetItemData(i))->strLabel);
        return order;
    }
    ReorderLineRecord records[3] = {{1, "MA"}, {2, "MACD"}, {3, "KDJ"}};
    ReorderParent parent;
    CDragReorderListBox list;
};

TEST_F(ReorderTest, DraggingMovesTheLineAndDroppingOnItselfDoesNothing)
{
    Drag(0, LinePoint(1));
    EXPECT_EQ(Order(), (std::vector<std::string>{"MA", "MACD", "KDJ"})) << "just below itself";
    Drag(0, LinePoint(2));
    EXPECT_EQ(Order(), (std::vector<std::string>{"MACD", "MA", "KDJ"}));
    EXPECT_EQ(list.GetCurSel(), 1);
    CRect last;
    list.GetItemRect(2, &last);
    // No line lies under this point, so the dragged line goes behind all others; inserting before
    // a line could not reach that place.
    Drag(0, CPoint(10, last.bottom + 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"MA", "KDJ", "MACD"})) << "below the last line goes to the end";
    EXPECT_FALSE(list.IsDragging());
}

TEST_F(ReorderTest, ModesCallTheirOwnerOperations)
{
    struct Case {
        uint8_t mode;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {CDragReorderListBox::kMoveLines, {"move"}},
        {CDragReorderListBox::kColumnFormat, {"store"}},
        {CDragReorderListBox::kIndicators, {"pick"}},
    };
    for (const Case& c : cases) {
        list.SetMode(c.mode);
        list.SetCurSel(0);
        parent.calls.clear();
        kxtest::DoubleClick(list.m_hWnd, LinePoint(2));
        Pump();
        EXPECT_EQ(parent.calls, c.calls) << int(c.mode);
    }
}

// The tab window over an index page: hears the tab changes and hides the index.
class TabWindow : public kxtest::LoggingWnd, public InfoIndexPaneHost {
public:
    int hidden = 0;
    void HideIndexPane() override { ++hidden; }
};

TEST(KxListBoxIndex, ADoubleClickAsksTheTabWindowForTheLineAndHidesTheIndex)
{
    Settings();
    TabWindow tabs;
    ASSERT_TRUE(tabs.CreateAt(CRect(0, 0, 200, 200)));
    // The message is registered at run time, so its number is obtained from a function and not
    // written as a constant.
    tabs.watch = {ActiveTabChangeMessage()};
    kxtest::LoggingWnd page;
    // The index's parent is the page, and the page's parent is the tab window. The request has to
    // pass over the page and reach the tab window.
    ASSERT_TRUE(page.CreateAt(CRect(0, 0, 200, 200), &tabs, WS_CHILD | WS_VISIBLE));
    CKxListBoxIndex index;
    ASSERT_TRUE(index.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(0, 0, 180, 180), &page, 5));
    // The buffer starts zeroed and both labels have the same length, so the second fully replaces
    // the first and still ends in a zero byte.
    CKxListBoxIndex::Entry entry{};
    for (const char* label : {"公司概况", "财务分析"}) {
        std::copy_n(label, std::strlen(label), entry.begin() + CKxListBoxIndex::kLabelOffset);
        index.AddEntry(entry.data());
    }
    EXPECT_EQ(CKxListBoxIndex::EntryLabel(*reinterpret_cast<const CKxListBoxIndex::Entry*>(index.GetItemData(1))), "财务分析");
    Pump();
    CRect line;
    index.GetItemRect(1, &line);
    kxtest::DoubleClick(index.m_hWnd, line.CenterPoint());
    Pump();
    const MSG change = tabs.Last(ActiveTabChangeMessage());
    ASSERT_EQ(change.message, ActiveTabChangeMessage());
    // The zero-based line that was double-clicked is passed as the tab to activate, and the index
    // is hidden once.
    EXPECT_EQ(change.wParam, 1u);
    EXPECT_EQ(tabs.hidden, 1);
    index.SetCurSel(0);
    EXPECT_EQ(index.SendMessage(WM_KEYDOWN, VK_RETURN, 0), 0);
}

}  // namespace

#include "HeaderDragListCtrl.h"

namespace {

TEST(HeaderDragListCtrl, RowsSelectWholeAndColumnsDragOnTheListBackground)
{
    Settings();
    // This test uses no fixture, so it guards the shared colours itself.
    SettingsGuard guard;
    // Set before the list is created, so the colour is already in place when the list sets up its
    // background.
    Settings().m_colors[71].m_color = RGB(250, 240, 200);
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 100)));
    CHeaderDragListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 180, 80), &parent, 3));
    // Masks out the two styles under test, so further extended styles would not make the check
    // fail.
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
              DWORD(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));
    EXPECT_EQ(list.GetBkColor(), RGB(250, 240, 200));
}

}  // namespace
