/*
 * Shows information texts in a read-only rich edit control and turns its keys, mouse and menu into
 * actions of the surrounding page and frame. Answers enter through WindowProc, are checked in
 * OnInfoAnswer and go to the parent CViewInfo or, without one, straight into the control. Menu
 * commands run through RunCommand, which also starts the timer scrolling that OnTimer carries on
 * and ends. One static character format serves all controls: ApplyTextFormat fills it, ShowText
 * applies it, and RestFits and PageStep estimate line heights from it, so it must be set before
 * they give useful results.
 */
#include "InfoTextCtrl.h"

#include "ViewInfo.h"

#include <ApplicationProfile.h>
#include <DrawHelpers.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <PublicData.h>
#include <QuorBaseDialog.h>
#include <QuorCoolTab.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Dc.h>
#include <kxplat/Menu.h>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CInfoTextCtrl, CRichEditCtrl)

namespace {

constexpr const char* kMarginSection = "信息浏览-设置";
constexpr const char* kMarginKey = "szPageMargin";
constexpr int kPageColourPageType = 28491;
constexpr int kPageSecondsOption = 26165;
constexpr uint32_t kHelpPickOption = 0x10000000;
constexpr UINT kBackCommand = 30219;
constexpr UINT kFullScreenCommand = 30206;
constexpr UINT kTradeCommand = 29122;
constexpr UINT kMemoCommand = 10019;
constexpr WPARAM kDialogPageQuery = 30872;
constexpr int kTechnicalPageType = -1;
// The 32-bit text length lies directly before the text, which starts at 420. OnInfoAnswer refuses
// answers shorter than that before it reads any field.
constexpr size_t kAnswerLengthAt = 416;
constexpr size_t kAnswerTextAt = 420;
constexpr int kTwipsPerPixel = 15;

// The default character format the text was last given; all text views
// estimate their line height from it.
CHARFORMAT& SharedCharFormat()
{
    static CHARFORMAT format;
    return format;
}

struct AutoScrollCommand {
    UINT id;
    int direction;  // lines: -1/1; pages: -2/2; stop: 0
};
// The ids are those of the context menu. RunCommand keeps only the sign of a page direction and
// replaces the 2 by PageStep lines.
constexpr AutoScrollCommand kAutoScrollCommands[] = {
    {32794, -1}, {32795, 1}, {32798, -2}, {32799, 2}, {32793, 0},
};

}  // namespace

COLORREF InfoSettingsColour(int id, COLORREF fallback)
{
    CPublicData* settings = GetPublicData();
    const ColorItem* item = settings ? settings->GetColorItem(static_cast<int16_t>(id)) : nullptr;
    return item ? item->GetColor() : fallback;
}

CInfoTextCtrl::MemoSeams& CInfoTextCtrl::Memo()
{
    // One set of hooks shared by all text controls. Either may be unset, so OpenMemo tests each
    // before calling it.
    static MemoSeams seams;
    return seams;
}

COLORREF ReadPageColour(CWnd* frame, const char* section, const char* key, COLORREF defaultColour)
{
    // The cast also yields null for a null frame. The profile colour counts only on frames of one
    // page type; everything else, an empty entry included, gets the default.
    auto* pageFrame = dynamic_cast<CPageFrame*>(frame);
    ApplicationProfile* profile = GetApplicationProfile();
    if (!pageFrame || pageFrame->GetPageType() != kPageColourPageType || !profile)
        return defaultColour;
    COLORREF colour = defaultColour;
    return ParsePageColour(profile->GetProfileString(section, key, ""), colour) ? colour : defaultColour;
}

CInfoTextCtrl::CInfoTextCtrl()
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        DecodePageMargins(profile->GetProfileString(kMarginSection, kMarginKey, ""), m_margins);
}

CInfoTextCtrl::~CInfoTextCtrl()
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        profile->WriteProfileBinary(kMarginSection, kMarginKey, m_margins.data(), sizeof m_margins);
}

BOOL CInfoTextCtrl::CreateView(CWnd* parent, const RECT& rect)
{
    if (!CreateControl("RichEdit20A", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | WS_BORDER,
                       rect, parent, kInfoTextViewId, WS_EX_CLIENTEDGE))
        return FALSE;
    // Only after creation, since colours, font and format are set through the window.
    ApplyDisplaySettings();
    return TRUE;
}

void CInfoTextCtrl::OnDestroy()
{
    CRichEditCtrl::OnDestroy();
    StartAutoScroll(0);
}

CViewInfo* CInfoTextCtrl::ParentPage() const { return dynamic_cast<CViewInfo*>(GetParent()); }

void CInfoTextCtrl::ShowText(const std::string& text)
{
    // Without a window the text is dropped, not kept for later.
    if (!GetSafeHwnd())
        return;
    SetWindowText(text.c_str());
    // All of the text takes the default format, new text included.
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&SharedCharFormat()));
    // Clears the selection and puts the caret at the start, so a new text does not inherit the old
    // position.
    SetSel(0, 0);
}

void CInfoTextCtrl::ApplyBackground(BOOL white)
{
    // Unless white is forced, the first colour found wins: the profile's for the page type that
    // has one, then the settings item, then black.
    const COLORREF colour = white ? RGB(255, 255, 255)
                                  : ReadPageColour(CViewCutPage::ActivePageFrame(), "system", "F10背景颜色",
                                                   InfoSettingsColour(kBackgroundColourItem, 0));
    SetBackgroundColor(FALSE, colour);
}

void CInfoTextCtrl::ApplyTextFormat(BOOL black)
{
    CPublicData* settings = GetPublicData();
    FontItem* font = settings ? settings->GetFontItem(kInfoFontItem) : nullptr;
    if (font && font->m_font)
        SetFont(font->m_font.get());
    CHARFORMAT& format = SharedCharFormat();
    // Read first so that the control's own character height is kept for the line estimates.
    SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    if (format.yHeight <= 0 && font && font->m_font) {
        // The control reports no size of its own: the font's, in twips.
        LOGFONT log{};
        font->m_font->GetLogFont(&log);
        // lfHeight is negative when it gives a character height, hence the absolute value: -16
        // becomes 16 * 15 = 240 twips.
        format.yHeight = std::abs(int(log.lfHeight)) * kTwipsPerPixel;
    }
    format.dwEffects = 0;
    // With no effects set, this mask turns bold off and makes crTextColor count instead of the
    // automatic colour. The height is not in the mask, so yHeight serves the estimates without
    // resizing text.
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.crTextColor = black ? RGB(0, 0, 0)
                               : ReadPageColour(CViewCutPage::ActivePageFrame(), "system", "F10前景颜色",
                                                InfoSettingsColour(kForegroundColourItem, 0x00FFFF));
    SetDefaultCharFormat(format);
    std::string text;
    // The text is read back and set again so that what is already shown takes the new format too.
    // This also moves the caret to the start.
    GetWindowText(text);
    ShowText(text);
}

int CInfoTextCtrl::ApplyDisplaySettings()
{
    ApplyBackground(FALSE);
    ApplyTextFormat(FALSE);
    return 0;
}

int CInfoTextCtrl::FirstVisibleLine() const { return GetFirstVisibleLine(); }

bool CInfoTextCtrl::RestFits() const
{
    CRect client;
    GetClientRect(&client);
    const CHARFORMAT& format = SharedCharFormat();
    return RestOfTextFits(format.yHeight, format.yOffset, GetLineCount(), FirstVisibleLine(), client.Height());
}

int CInfoTextCtrl::PageStep() const
{
    const CHARFORMAT& format = SharedCharFormat();
    // Uses the rectangle OnSize stored, not the current client area, so the step follows the last
    // size message.
    return AutoScrollPageStep(m_formatRect.bottom - m_formatRect.top, format.yHeight, format.yOffset);
}

void CInfoTextCtrl::StartAutoScroll(int step)
{
    // The sign gives the direction, negative towards the start, and the amount is the number of
    // lines per tick.
    m_scrollStep = step;
    CPublicData* settings = GetPublicData();
    OptionItem* option = settings ? settings->FindOptionItem(kPageSecondsOption) : nullptr;
    bool fix = false;
    m_timerInterval = AutoScrollInterval(step, option ? option->m_text.c_str() : nullptr, fix);
    // No null test is needed: AutoScrollInterval sets fix only after it was given an option's
    // text.
    if (fix)
        option->m_text = "1";
    if (!GetSafeHwnd())
        return;
    // The object's address is the timer id, by which OnTimer tells this timer from those of the
    // base control.
    const auto timerId = reinterpret_cast<UINT_PTR>(this);
    KillTimer(timerId);
    SetTimer(timerId, m_timerInterval, nullptr);
}

void CInfoTextCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // A hidden control skips the tick but keeps its timer, so scrolling goes on once it is visible
    // again.
    if (nIDEvent != reinterpret_cast<UINT_PTR>(this) || !IsWindowVisible()) {
        CRichEditCtrl::OnTimer(nIDEvent);
        return;
    }
    LineScroll(m_scrollStep);
    if (FirstVisibleLine() == 0 || RestFits()) {
        m_scrollStep = 0;
        KillTimer(nIDEvent);
    }
}

void CInfoTextCtrl::OnSize(UINT nType, int cx, int cy)
{
    CRichEditCtrl::OnSize(nType, cx, cy);
    // PageStep takes its height from here, so a client height of 405 counts as 400.
    m_formatRect = RECT{10, 5, cx, cy};
}

LRESULT CInfoTextCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These messages end here and do not reach the base control.
    if (message == g_msgQuorCommData)
        return OnInfoAnswer(reinterpret_cast<const CommNotify*>(lParam));
    if (message == kInfoTabTextMessage)
        return OnTabText(wParam, lParam);
    if (message == kInfoTextQueryMessage)
        return 0;
    return CRichEditCtrl::WindowProc(message, wParam, lParam);
}

LRESULT CInfoTextCtrl::OnInfoAnswer(const CommNotify* notify)
{
    // The minimum length covers every fixed offset read below, so the header fields need no
    // further tests.
    if (!notify || !notify->data || notify->event != 4 || notify->totalLength < int32_t(kAnswerTextAt))
        return 0;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    // Only the low byte of the serial travels in the answer. One that does not match is dropped,
    // so a late reply cannot replace newer text.
    if (answer[2] != uint8_t(AdvanceRequestSerial(0)))
        return 0;
    const auto type = kx::ReadAt<uint16_t>(answer, 0);
    const auto key = kx::ReadAt<uint32_t>(answer, 4);
    const int32_t length = kx::ReadAt<int32_t>(answer, kAnswerLengthAt);
    // The header size is subtracted from the total instead of being added to length, which could
    // overflow. A total of 520 allows at most 100 bytes of text.
    if (length < 0 || length > notify->totalLength - int32_t(kAnswerTextAt))
        return 0;
    // Copied by length, so the text needs no terminating zero in the answer.
    const std::string text(reinterpret_cast<const char*>(answer + kAnswerTextAt), size_t(length));
    CViewInfo* page = ParentPage();
    switch (type) {
    case 0x0502:
        // Type 0x0502 has two uses: with the same number as key it carries content, with another
        // key it is an index answer, which only a page can take.
        if (key == 0x0502) {
            if (page)
                page->ShowContent(text, -1);
            else
                ShowText(text);
        } else if (page) {
            page->OnIndexAnswer(80, notify);
        }
        break;
    case 0x0503:
        // Here the key is the id of the page's window, or 0 without a page. Answers meant for
        // another page are ignored.
        if (key != (page ? page->GetSafeHwnd().id : 0))
            break;
        if (page)
            page->ShowContent(text, -1);
        else
            ShowText(text);
        break;
    // Goes into the control directly, even when there is a page.
    case 0x0504: ShowText(text); break;
    default: break;
    }
    return 0;
}

LRESULT CInfoTextCtrl::OnTabText(WPARAM wParam, LPARAM lParam)
{
    // Clearing is handled before the checks because it needs neither lParam nor a tab strip.
    if (wParam == kInfoTabClearText) {
        ShowText("");
        return 0;
    }
    CViewInfo* page = ParentPage();
    CQuorCoolTab* strip = page ? page->GetIndexStrip() : nullptr;
    if (!lParam || !strip)
        return 0;
    if (wParam == kInfoTabSetStock) {
        strip->SetStock(*reinterpret_cast<const StockCode*>(lParam));
        return 0;
    }
    // lParam is the address of a text pointer, not the text itself. If that pointer is null, the
    // tab text becomes empty.
    const char* text = *reinterpret_cast<const char* const*>(lParam);
    m_tabText = text ? text : "";
    // The "^" goes only to the strip; m_tabText keeps the bare text.
    strip->SetItemTextByKind(4096, m_tabText + "^");
    return 1;
}

bool CInfoTextCtrl::RunCommand(UINT id)
{
    for (const AutoScrollCommand& command : kAutoScrollCommands) {
        if (command.id != id)
            continue;
        // With 17 lines a page, 32799 starts a step of 17 and 32798 one of -17. For ordinary sizes
        // PageStep gives at least 2, so a page step is not taken for a line step, which
        // AutoScrollInterval times at a fixed second.
        const int lines = command.direction == 2 || command.direction == -2 ? PageStep() : 1;
        StartAutoScroll(command.direction == 0 ? 0 : (command.direction < 0 ? -lines : lines));
        return true;
    }
    CPageFrame* frame = CViewCutPage::ActivePageFrame();
    switch (id) {
    case kBackCommand: GoBack(); return true;
    case kFullScreenCommand:
        if (frame)
            frame->SendMessage(WM_COMMAND, kFullScreenCommand);
        return true;
    case 32789: SetSel(0, -1); return true;
    case 32790: SendMessage(WM_COPY); return true;
    case 32791: ApplyTextFormat(FALSE); return true;
    case 32792: ApplyBackground(FALSE); return true;
    case kMemoCommand: OpenMemo(); return true;
    default: break;
    }
    // These commands belong to the technical page, which is opened first so that its view can
    // receive them. They count as handled even if it does not open.
    if (id >= 28464 && id <= 28489) {
        if (CPageFrame* technical = OpenPageByType(kTechnicalPageType, TRUE))
            if (CWnd* view = technical->GetCurrentView()) {
                view->SendMessage(WM_COMMAND, id);
                view->SetFocus();
            }
        return true;
    }
    if ((id >= 40500 && id <= 40820) || (id >= 30192 && id <= 30196)) {
        if (frame && ParentPage()) {
            // The page becomes the focus view before the frame gets the command. Without a frame
            // or page the id is still consumed and does not reach the base.
            frame->SetFocusView(ParentPage());
            frame->SendMessage(WM_COMMAND, id);
        }
        return true;
    }
    return false;
}

BOOL CInfoTextCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return RunCommand(LOWORD(wParam)) ? TRUE : CRichEditCtrl::OnCommand(wParam, lParam);
}

void CInfoTextCtrl::GoBack()
{
    CWnd* page = GetParent();
    if (!page)
        return;
    CWnd* holder = page->GetParent();
    // A holder that answers the query with the query's own number is not closed; its page gets
    // Escape instead. Only a CQuorBaseDialog that answers otherwise is closed, and then nothing
    // more is sent to the page.
    if (holder && holder->SendMessage(WM_USER + 10, kDialogPageQuery, 0) != LRESULT(kDialogPageQuery)) {
        if (auto* dialog = dynamic_cast<CQuorBaseDialog*>(holder)) {
            dialog->SendMessage(WM_CLOSE);
            return;
        }
    }
    page->SendMessage(WM_KEYDOWN, VK_ESCAPE);
}

void CInfoTextCtrl::OpenTechnicalPage(UINT key)
{
    CPageFrame* technical = OpenPageByType(kTechnicalPageType, TRUE);
    auto* view = technical ? dynamic_cast<CViewCutPage*>(technical->GetCurrentView()) : nullptr;
    CViewInfo* page = ParentPage();
    StockCodeInfo* stock = page ? page->GetCurrentStock() : nullptr;
    if (!view || !stock)
        return;
    // The stock is shown before the key is sent, so the key acts on that stock. Key 0 shows the
    // stock only.
    view->ShowStock(stock, 1, nullptr, nullptr);
    if (key)
        view->SendMessage(WM_KEYDOWN, key);
}

void CInfoTextCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && (nChar == 'A' || nChar == 'C')) {
        CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    switch (nChar) {
    case VK_F1: case VK_F2: case VK_F3: case VK_F4: case VK_F6: OpenTechnicalPage(nChar); return;
    case VK_F5: {
        CViewInfo* page = ParentPage();
        StockCodeInfo* stock = page ? page->GetCurrentStock() : nullptr;
        std::string name;
        // A stock implies a page, so page is not null here. If no file name or child frame is
        // found, F5 falls back to the technical page without a key.
        if (stock && CViewCutPage::GetPageFileName(&stock->code, kTrendPageCommand, name))
            if (CPageFrame* frame = page->GetParentChildFrame()) {
                frame->OpenPageByName(name, &stock->code);
                return;
            }
        OpenTechnicalPage(0);
        return;
    }
    case VK_F12:
        if (CPageFrame* frame = CViewCutPage::ActivePageFrame())
            frame->SendMessage(WM_COMMAND, kTradeCommand);
        return;
    case VK_RETURN:
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_KEYDOWN, nChar);
        return;
    case VK_ESCAPE: GoBack(); return;
    default: CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CInfoTextCtrl::OnChar(UINT nChar, UINT, UINT)
{
    const LPARAM forwarded = LPARAM(-65536);
    // Tab goes to the parent and then, like any other character, to the active frame. The base
    // control gets none of them.
    if (nChar == VK_TAB)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CHAR, 9, forwarded);
    if (CPageFrame* frame = CViewCutPage::ActivePageFrame())
        frame->SendMessage(WM_CHAR, nChar, forwarded);
}

BOOL CInfoTextCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYDOWN || pMsg->message > 0x109)
        return CRichEditCtrl::PreTranslateMessage(pMsg);
    const WPARAM key = pMsg->wParam;
    // Ctrl+A and Ctrl+C are sent straight to this control and reported as handled, so the base
    // translation cannot claim them first.
    if (GetKeyState(VK_CONTROL) < 0 && (key == 0x41 || key == 0x43 || key == 0x61 || key == 0x63)) {
        SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        GoBack();
        return TRUE;
    }
    return CRichEditCtrl::PreTranslateMessage(pMsg);
}

void CInfoTextCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    auto* cutPage = dynamic_cast<CViewCutPage*>(GetParent());
    if (!cutPage) {
        CRichEditCtrl::OnLButtonDblClk(nFlags, point);
        return;
    }
    // The page is asked first. Only if it declines does the parent get the message, and a nonzero
    // result from there lets the control do its own double-click.
    if (CViewInfo* page = ParentPage(); page && page->OnTextDoubleClick())
        return;
    if (cutPage->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y)))
        CRichEditCtrl::OnLButtonDblClk(nFlags, point);
}

bool CInfoTextCtrl::InHelpPick() const
{
    CPublicData* settings = GetPublicData();
    return settings && (settings->m_dwOptions & kHelpPickOption);
}

void CInfoTextCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // The base runs first, so the cursor chosen here is the one that stays.
    CRichEditCtrl::OnMouseMove(nFlags, point);
    ::SetCursor(KxLoadStandardCursor(InHelpPick() ? IDC_HELP : IDC_ARROW));
}

void CInfoTextCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // During a help pick the press is swallowed, so no selection starts and the focus view stays;
    // the release then shows the tip.
    if (InHelpPick())
        return;
    if (CPageFrame* frame = CViewCutPage::ActivePageFrame(); frame && ParentPage())
        frame->SetFocusView(ParentPage());
    CRichEditCtrl::OnLButtonDown(nFlags, point);
}

void CInfoTextCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!InHelpPick()) {
        CRichEditCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    // Not null here, because InHelpPick found the option in these same settings.
    CPublicData* settings = GetPublicData();
    const std::string tip = settings->GetHelpID("[个股资料]");
    if (!tip.empty()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        ShowTipMessage(screen.x, screen.y, "", tip, 0, 0);
    }
    // Cleared even when there was no tip, so a pick lasts for one click.
    settings->m_dwOptions &= ~kHelpPickOption;
}

void CInfoTextCtrl::EnableMenuItems(CMenu& popup)
{
    long start = 0, end = 0;
    GetSel(start, end);
    const auto state = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
    popup.EnableMenuItem(32790, state(end > start));
    // The same two tests end the scrolling in OnTimer, so a greyed command is one that has no way
    // left to go.
    const bool atTop = FirstVisibleLine() == 0;
    popup.EnableMenuItem(32794, state(!atTop));
    popup.EnableMenuItem(32798, state(!atTop));
    const bool fits = RestFits();
    popup.EnableMenuItem(32795, state(!fits));
    popup.EnableMenuItem(32799, state(!fits));
}

void CInfoTextCtrl::OnContextMenu(CWnd*, CPoint pos)
{
    if (CPageFrame* frame = CViewCutPage::ActivePageFrame(); frame && ParentPage())
        frame->SetFocusView(ParentPage());
    // Must come before LoadMenu, which finds the menu in the table registered here.
    RegisterInfoPageResources();
    CMenu menu;
    if (!menu.LoadMenu(kInfoTextMenuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    EnableMenuItems(*popup);
    TrackKitPopupMenu(KitPopupMenu{this, popup->GetSafeHmenu(), pos.x, pos.y, 0x801});
}

void CInfoTextCtrl::OpenMemo()
{
    CViewInfo* page = ParentPage();
    const StockCodeInfo* stock = page ? page->GetCurrentStock() : nullptr;
    MemoSeams& memo = Memo();
    if (!stock || !memo.openBrowser)
        return;
    // Taken before the browser opens, so that nothing done there can change the selection first.
    const std::string selection = GetSelText();
    CWnd* browser = memo.openBrowser(this, &stock->code);
    if (browser && !selection.empty() && memo.addFromText)
        memo.addFromText(browser, "", selection);
}

void CInfoTextCtrl::DrawMarginGuides(CDC* dc, SIZE paper, int dpi) const
{
    CPen pen(PS_DOT, 0, dc->GetTextColor());
    CPen* old = dc->SelectObject(&pen);
    const int left = TwipsToDevice(m_margins[0], dpi);
    const int top = TwipsToDevice(m_margins[1], dpi);
    // Right and bottom margins count from the far edge: on paper 800 pixels wide at 96 dpi, 1179
    // twips are 78 pixels and the line stands at 722.
    const int right = paper.cx - TwipsToDevice(m_margins[2], dpi);
    const int bottom = paper.cy - TwipsToDevice(m_margins[3], dpi);
    for (const int y : {top, bottom}) {
        dc->MoveTo(0, y);
        dc->LineTo(10000, y);
    }
    for (const int x : {left, right}) {
        dc->MoveTo(x, 0);
        dc->LineTo(x, 10000);
    }
    // The old pen goes back before the local one is destroyed, since a pen must not be deleted
    // while a device context has it selected.
    dc->SelectObject(old);
}

UINT CInfoTextCtrl::BeginPrinting(CDC* dc, const RECT& paper)
{
    // The four values are distances from the paper's edges in twips, not the corners of a
    // rectangle.
    const RECT margins{m_margins[0], m_margins[1], m_margins[2], m_margins[3]};
    return m_pages.Paginate(*this, dc, paper, margins);
}

void CInfoTextCtrl::PrintPage(CDC* dc, UINT page) const
{
    // Relies on the page breaks found by BeginPrinting, which therefore has to run first with the
    // same device context settings.
    m_pages.PrintPage(*this, dc, page);
}
