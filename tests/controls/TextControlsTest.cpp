// Rich edits, date-time pickers, header controls and tool tips.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolTip>

#include <cstring>

#include "ControlPeer.h"
#include "ControlTestSupport.h"
#include "WidgetBackend.h"
#include "kxplat/DateTime.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/RichEdit.h"
#include "kxplat/ToolTip.h"
#include "kxplat/WindowDc.h"

namespace {

using kxtest::ControlParent;

// The mask names the attributes being set; effects and color count for those alone, and the rest
// of the format is left as it was.
CHARFORMAT Format(DWORD mask, DWORD effects, COLORREF color = 0)
{
    CHARFORMAT cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.crTextColor = color;
    return cf;
}

// Appends a run in the format, the way a chat window does.
void Append(CRichEditCtrl& edit, const char* text, CHARFORMAT cf)
{
    // The three calls depend on their order. Two -1 put an empty selection at the end, the format
    // set there applies to what is typed next, and ReplaceSel inserts the run with it.
    edit.SetSel(-1, -1);
    edit.SetSelectionCharFormat(cf);
    edit.ReplaceSel(text);
}

class RichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(10, 10, 400, 200), &parent, 21));
        // Positions, used by the tests below: this run takes 0 to 2, the line break 3, the link 4
        // to 18 and the last run 19 to 21, which makes 22 in all.
        Append(edit, "行情:", Format(CFM_COLOR | CFM_BOLD, CFE_BOLD, RGB(255, 0, 0)));
        // Bold is named in the mask but not in the effects, which switches it off, and
        // CFE_AUTOCOLOR gives up the red. The next two runs name the link attribute alone, so bold
        // and red have to end here.
        Append(edit, "\r\n", Format(CFM_COLOR | CFM_BOLD, CFE_AUTOCOLOR));
        Append(edit, "www.example.com", Format(CFM_LINK, CFE_LINK));
        // Naming the link in the mask with no effect ends it; the text after it would otherwise go
        // on as part of the link.
        Append(edit, " 结束", Format(CFM_LINK, 0));
        KxPumpPendingMessages();
    }

    ControlParent parent;
    CRichEditCtrl edit;
};

TEST_F(RichEditTest, AppendedRunsKeepTheirFormatAndPositionsCountCharacters)
{
    std::string text;
    edit.GetWindowText(text);
    // The window text spells the break as two characters, though it counts as one position in
    // selections.
    EXPECT_EQ(text, "行情:\r\nwww.example.com 结束");
    EXPECT_EQ(edit.GetLineCount(), 2);

    // Picks the first and last characters of the bold run, the first of the link and the first
    // after it, where a run off by one would show. The link reports an underline that was never
    // asked for.
    const struct {
        long at;
        DWORD effects;
        COLORREF color;
    } runs[] = {{0, CFE_BOLD, RGB(255, 0, 0)}, {2, CFE_BOLD, RGB(255, 0, 0)}, {4, CFE_LINK | CFE_UNDERLINE, 0}, {19, 0, 0}};
    for (const auto& run : runs) {
        // A selection of one character cannot mix formats, so the answer belongs to that
        // character.
        edit.SetSel(run.at, run.at + 1);
        CHARFORMAT cf;
        edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_LINK | CFE_UNDERLINE), run.effects) << run.at;
        // Zero in the table means the colour is not checked.
        if (run.color) {
            EXPECT_EQ(cf.crTextColor, run.color) << run.at;
        }
    }

    // The line break is one position: the link starts at 4.
    edit.SetSel(4, 7);
    EXPECT_EQ(edit.GetSelText(), "www");
    // An end of -1 stands for the end of the text.
    edit.SetSel(0, -1);
    long start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 22);
    edit.SetSel(50, 60);
    edit.GetSel(start, end);
    EXPECT_EQ(start, 22) << "clamped to the end";

    // A hidden selection shows no highlight.
    auto* widget = static_cast<QTextEdit*>(kx::controls::ControlPeer::Of(edit.m_hWnd)->view());
    edit.HideSelection(TRUE, TRUE);
    // Hiding works by giving the highlight the colour of the background, so the selection is still
    // there and can be shown again.
    EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::Highlight), widget->palette().color(QPalette::Active, QPalette::Base));
    edit.HideSelection(FALSE, TRUE);
    EXPECT_NE(widget->palette().color(QPalette::Active, QPalette::Highlight), widget->palette().color(QPalette::Active, QPalette::Base));
}

TEST_F(RichEditTest, ClicksOnALinkReachTheParentOnlyWithTheLinkEventMask)
{
    auto* widget = static_cast<QTextEdit*>(kx::controls::ControlPeer::Of(edit.m_hWnd)->view());
    QTextCursor at(widget->document());
    // Position 8 lies well inside the link, which runs from 4 to 18.
    at.setPosition(8);
    // The text rectangle is relative to the viewport, the scrolled part inside the widget's frame.
    // It must be mapped to the widget, because the click is given in the window's coordinates.
    const QPoint inViewport = widget->cursorRect(at).center();
    const QPoint inWidget = widget->viewport()->mapTo(widget, inViewport);
    const CPoint click(inWidget.x(), inWidget.y());

    kxtest::Click(edit.m_hWnd, click);
    EXPECT_EQ(parent.Find(EN_LINK), nullptr) << "no ENM_LINK, no notices";

    edit.SetEventMask(ENM_LINK);
    kxtest::Click(edit.m_hWnd, click);
    std::vector<UINT> messages;
    for (const auto& note : parent.notes)
        if (note.code == EN_LINK) {
            // The record holds the bytes of the whole notice, and they are an ENLINK only once the
            // code has been checked.
            const auto& link = *reinterpret_cast<const ENLINK*>(note.record.data());
            messages.push_back(link.msg);
        }
    // One notice for each half of the click, with the mouse message in msg.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(parent.Find(EN_LINK)->id, 21u);
}

// A white page to print on, at the screen's 96 dpi.
class Paper {
public:
    explicit Paper(CSize size) : size_(size)
    {
        CClientDC screen(nullptr);
        dc_.CreateCompatibleDC(&screen);
        // Compatible with the screen and not with dc_: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap made to match it would have no colours.
        bitmap_.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        old_ = dc_.SelectObject(&bitmap_);
        Clear();
    }
    // Puts the first bitmap back before the members go. bitmap_ is declared after dc_ and so is
    // destroyed first, and it must not be selected in a DC at that moment.
    ~Paper() { dc_.SelectObject(old_); }
    CDC* Dc() { return &dc_; }
    void Clear() { dc_.FillSolidRect(0, 0, size_.cx, size_.cy, RGB(255, 255, 255)); }
    // Text lines printed in the area: runs of rows holding a dark pixel.
    int DarkBands(const CRect& area)
    {
        // A band is counted where a dark row follows a light one: rows light, dark, dark, light,
        // dark give 2. Darkness is judged by red alone, so yellow text left yellow, with red at
        // 255, would count as nothing.
        int bands = 0;
        bool inBand = false;
        for (int y = area.top; y < area.bottom; ++y) {
            bool dark = false;
            for (int x = area.left; x < area.right && !dark; ++x)
                dark = GetRValue(dc_.GetPixel(x, y)) < 128;
            bands += dark && !inBand;
            inBand = dark;
        }
        return bands;
    }

private:
    CSize size_;
    CDC dc_;
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
};

// Printed pages hold every line once: a page ends at a line boundary, the
// next starts with the line after it, and light text prints dark on white.
TEST(RichEditPrintTest, PagesBreakAtLinesAndHoldEveryLineOnce)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 300, 100), &parent, 22));
    constexpr int kLines = 40;
    std::string text;
    for (int line = 1; line <= kLines; ++line)
        text += "LINE " + std::to_string(line) + (line < kLines ? "\r\n" : "");
    edit.SetWindowText(text.c_str());
    CHARFORMAT yellow = Format(CFM_COLOR, 0, RGB(255, 255, 0));
    // Yellow is nearly invisible on white paper, so the bands counted below exist only if printing
    // darkens it.
    edit.SetDefaultCharFormat(yellow);

    Paper paper(CSize(400, 300));
    const RECT margins{720, 720, 720, 720};  // half an inch: 48 pixels
    // What the margins leave of 400 by 300 is 304 by 204 pixels.
    const CRect area(48, 48, 400 - 48, 300 - 48);
    CRichEditPages pages;
    const UINT count = pages.Paginate(edit, paper.Dc(), CRect(0, 0, 400, 300), margins);
    // Two pages would mean 20 lines in 204 pixels, about 10 pixels a line.
    ASSERT_GE(count, 3u) << "204 pixels of a page for 40 lines";
    int printed = 0;
    for (UINT page = 1; page <= count; ++page) {
        const long start = pages.GetPageStart(page);
        // Going from position to line and back gives the line's first position, which equals start
        // only at a line boundary.
        EXPECT_EQ(edit.LineIndex(edit.LineFromChar(start)), start) << "page " << page << " starts inside a line";
        paper.Clear();
        ASSERT_TRUE(pages.PrintPage(edit, paper.Dc(), page));
        // Capitals and digits leave light rows between the lines, so each line makes one band.
        const int lines = paper.DarkBands(area);
        EXPECT_GT(lines, 0) << "page " << page;
        // The strips above and below the area, rows 0 to 47 and 252 to 299, must stay white.
        EXPECT_EQ(paper.DarkBands(CRect(0, 0, 400, 48)) + paper.DarkBands(CRect(0, 252, 400, 300)), 0)
            << "page " << page << " prints outside its margins";
        printed += lines;
    }
    // A line lost or printed twice at a page break would change the sum.
    EXPECT_EQ(printed, kLines);
    // Pages count from 1, so count is the last one and the next is refused.
    EXPECT_FALSE(pages.PrintPage(edit, paper.Dc(), count + 1));

    edit.SetWindowText("");
    EXPECT_EQ(pages.Paginate(edit, paper.Dc(), CRect(0, 0, 400, 300), margins), 1u) << "an empty text is one page";
}

TEST(DateTimeTest, UserChangesNotifyAndProgramChangesDoNot)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 200, 34), &parent, 31));
    // The third field is the weekday, left 0 here; the picker works it out, and GetTime gives 4
    // with Sunday as 0. The date is a leap day.
    SYSTEMTIME day{2024, 2, 0, 29, 0, 0, 0, 0};
    ASSERT_TRUE(picker.SetTime(&day));
    EXPECT_TRUE(parent.notes.empty());
    SYSTEMTIME read{};
    EXPECT_EQ(picker.GetTime(&read), GDT_VALID);
    EXPECT_EQ(read.wYear, 2024);
    EXPECT_EQ(read.wDay, 29);
    EXPECT_EQ(read.wDayOfWeek, 4) << "a Thursday";
    // 2023 has no 30 February, so the date is refused.
    SYSTEMTIME bad{2023, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_FALSE(picker.SetTime(&bad));

    // The range holds the current date, so setting it need not move the date.
    SYSTEMTIME low{2024, 1, 0, 1, 0, 0, 0, 0}, high{2024, 3, 0, 31, 0, 0, 0, 0};
    ASSERT_TRUE(picker.SetRange(&low, &high));
    SYSTEMTIME readLow{}, readHigh{};
    EXPECT_EQ(picker.GetRange(&readLow, &readHigh), DWORD(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(readHigh.wMonth, 3);

    // The up arrow key on the focused day field steps the date.
    auto* widget = static_cast<QAbstractSpinBox*>(kx::controls::ControlPeer::Of(picker.m_hWnd)->view());
    // The key goes straight to the Qt widget, since a change made by SetTime would be silent.
    // sendEvent returns after the key is handled, so the notice is there at once.
    widget->setFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
    const auto* note = parent.Find(DTN_DATETIMECHANGE);
    ASSERT_NE(note, nullptr);
    const auto& change = *reinterpret_cast<const NMDATETIMECHANGE*>(note->record.data());
    EXPECT_EQ(change.dwFlags, GDT_VALID);
    picker.GetTime(&read);
    // The date as one number, 2024 * 10000 + 2 * 100 + 29 = 20240229. The test asks for a
    // different date, not for a particular one.
    EXPECT_NE(read.wYear * 10000 + read.wMonth * 100 + read.wDay, 20240229) << "moved";

    // A null time means no date, which DTS_SHOWNONE allows.
    ASSERT_TRUE(picker.SetTime(nullptr));
    EXPECT_EQ(picker.GetTime(&read), GDT_NONE);
}

TEST(HeaderTest, ItemsOrderAndClicks)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_DRAGDROP, CRect(0, 0, 400, 24), &parent, 41));
    const char* titles[] = {"代码", "名称", "现价"};
    // Gives each item values of its own: widths 80, 90 and 100, data 100, 101 and 102, and right
    // alignment for the last. The checks on item 2 below then cannot pass with another item's
    // values.
    for (int i = 0; i < 3; ++i) {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT;
        item.pszText = const_cast<char*>(titles[i]);
        item.cxy = 80 + 10 * i;
        item.lParam = 100 + i;
        item.fmt = i == 2 ? HDF_RIGHT : HDF_LEFT;
        EXPECT_EQ(header.InsertItem(i, &item), i);
    }
    EXPECT_EQ(header.GetItemCount(), 3);
    HDITEM item;
    char text[16] = {};
    // The mask now says which fields to read. For the text the caller supplies the buffer and its
    // size.
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(header.GetItem(2, &item));
    EXPECT_STREQ(text, "现价");
    EXPECT_EQ(item.cxy, 100);
    EXPECT_EQ(item.lParam, 102);
    EXPECT_EQ(item.fmt, HDF_RIGHT);

    // Each entry is the item shown at that place, so item 2 comes first, then 0 and 1. The items
    // keep their indexes.
    int order[3] = {2, 0, 1};
    ASSERT_TRUE(header.SetOrderArray(3, order));
    int readOrder[3] = {};
    ASSERT_TRUE(header.GetOrderArray(readOrder, 3));
    EXPECT_EQ(std::vector<int>(readOrder, readOrder + 3), (std::vector<int>{2, 0, 1}));
    // Item 0 appears twice and item 2 not at all, so the array is refused.
    int notAPermutation[3] = {0, 0, 1};
    EXPECT_FALSE(header.SetOrderArray(3, notAPermutation));

    CRect first;
    ASSERT_TRUE(header.GetItemRect(2, &first));
    EXPECT_EQ(first.left, 0) << "item 2 shows first";
    KxPumpPendingMessages();
    kxtest::Click(header.m_hWnd, kxtest::CentreOf(first));
    const auto* click = parent.Find(HDN_ITEMCLICK);
    ASSERT_NE(click, nullptr);
    // The notice names the item by index, 2, though it was clicked at place 0.
    EXPECT_EQ(reinterpret_cast<const NMHEADER*>(click->record.data())->iItem, 2);
}

}  // namespace

namespace {

// Sends the help event Qt sends when the mouse rests at the point of the window.
void RestMouse(HWND hwnd, CPoint point)
{
    QWidget* widget = KxWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    // Qt sends the event to the innermost widget under the mouse, so the helper does too. Where no
    // child lies there, the window's own widget gets it.
    QWidget* target = widget->childAt(point.x, point.y);
    target = target ? target : widget;
    CPoint screen = point;
    ::ClientToScreen(hwnd, &screen);
    // The event needs the point twice, relative to the widget that receives it and on the screen.
    QHelpEvent event(QEvent::ToolTip, target->mapFrom(widget, QPoint(point.x, point.y)), QPoint(screen.x, screen.y));
    QCoreApplication::sendEvent(target, &event);
}

TEST(ToolTipTest, ToolsShowTheirTextOrAskTheOwner)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CWnd* button = CControlWnd::CreateByClass("Button", "买入", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &parent, 51);
    ASSERT_NE(button, nullptr);
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    ASSERT_TRUE(tips.AddTool(button, "按现价买入"));
    // In the parent's client coordinates; the tool is a part of the parent with no window of its
    // own, told apart by id 5.
    const CRect hot(200, 100, 260, 140);
    ASSERT_TRUE(tips.AddTool(&parent, LPSTR_TEXTCALLBACK, &hot, 5));
    EXPECT_FALSE(tips.AddTool(button, "again")) << "one tool per window and id";
    EXPECT_EQ(tips.GetToolCount(), 2);
    parent.answer = [](const NMHDR& h) -> LRESULT {
        // The code and id are checked before the cast, since other notices are not an
        // NMTTDISPINFO. The text is written into the notice's own record, where the tip looks for
        // it after the parent returns.
        if (h.code == TTN_GETDISPINFO && h.idFrom == 5)
            std::strcpy(const_cast<NMTTDISPINFO&>(reinterpret_cast<const NMTTDISPINFO&>(h)).szText, "涨停");
        return 0;
    };
    KxPumpPendingMessages();

    // Qt shows one tip for the whole application, so no window has to be named. Its text is
    // converted to GBK to compare with the strings here.
    const auto shown = [] { return QToolTip::isVisible() ? kx::controls::ToGbk(QToolTip::text()) : std::string(); };
    // A tip fades out over a moment.
    const auto gone = [] { return KxPumpMessagesUntil([] { return !QToolTip::isVisible(); }, 2000); };
    RestMouse(button->m_hWnd, CPoint(20, 10));
    EXPECT_EQ(shown(), "按现价买入") << "the control's own widget passes the event up";
    // Inside the rectangle, 200 to 260 across and 100 to 140 down, so the parent is asked for the
    // text.
    RestMouse(parent.m_hWnd, CPoint(230, 120));
    EXPECT_EQ(shown(), "涨停");
    ASSERT_NE(parent.Find(TTN_GETDISPINFO), nullptr);
    RestMouse(parent.m_hWnd, CPoint(300, 300));
    EXPECT_TRUE(gone()) << "outside the tool's rectangle";

    // Changed before the tips are switched off, so the last check also shows that the new text
    // outlasts the inactive time.
    tips.UpdateTipText("按市价买入", button);
    tips.Activate(FALSE);
    RestMouse(button->m_hWnd, CPoint(20, 10));
    EXPECT_TRUE(gone()) << "inactive";
    tips.Activate(TRUE);
    RestMouse(button->m_hWnd, CPoint(20, 10));
    EXPECT_EQ(shown(), "按市价买入");
    tips.Pop();
    EXPECT_TRUE(gone());
}

}  // namespace
