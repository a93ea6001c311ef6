#include "SuperTitle.h"

#include "MemoryDC.h"
#include "TableBaseWndDetail.h"

#include <DrawHelpers.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Messages.h>
#include <kxplat/WidgetWindow.h>

#include <algorithm>

namespace supertitle {

constexpr int kBackgroundColour = 4;
constexpr int kNameTextColour = 6;
constexpr int16_t kTitleFont = 2004;
constexpr UINT kTitleField = 10206;
constexpr UINT kTitleTableMessage = WM_USER + 10;
constexpr UINT kTipFields[] = {10221, 10225, 10223};

COLORREF TitleColour(int item) { return GetPublicData()->m_colors[static_cast<size_t>(item)].GetColor(); }

CFont* TitleFont()
{
    FontItem* item = GetPublicData()->FontMember(kTitleFont);
    return item && item->m_font ? item->m_font.get() : nullptr;
}

}  // namespace supertitle

using namespace supertitle;

IMPLEMENT_DYNAMIC(CSuperTitle, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CSuperTitle, CQuorBaseDialog)
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSuperTitle::CSuperTitle(CWnd* ownerView, UINT templateId, uint16_t flags)
    : CQuorBaseDialog(templateId, ownerView), m_wFlags(flags), m_pOwnerView(ownerView)
{
    RegisterTableWindowResources();
    Create(templateId, ownerView);
}

BOOL CSuperTitle::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CClientDC dc(this);
    CFont* old = TitleFont() ? dc.SelectObject(TitleFont()) : nullptr;
    const int height = dc.GetTextExtent("A").cy;
    if (old)
        dc.SelectObject(old);
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    m_TipIds.assign(std::begin(kTipFields), std::end(kTipFields));
    // Twice the title's height; with a row of captions, room for the title
    // under them (centred over the whole strip it would lie half under them).
    const int captions = CaptionsBottom();
    MoveWindow(rect.left, rect.top, rect.Width(), std::max(2 * height, captions ? captions + height + 2 : 0));
    return TRUE;
}

int CSuperTitle::CaptionsBottom()
{
    int bottom = 0;
    for (UINT id : m_TipIds) {
        CWnd* field = GetDlgItem(static_cast<int>(id));
        if (!field || !(field->GetStyle() & WS_VISIBLE))
            continue;
        CRect place;
        field->GetWindowRect(&place);
        ScreenToClient(&place);
        bottom = std::max(bottom, int(place.bottom));
    }
    return bottom;
}

int CSuperTitle::GetBarSize()
{
    CRect client;
    GetClientRect(&client);
    return client.Height();
}

int CSuperTitle::GetTitleSize(RECT* out, SIZE* size)
{
    CRect client;
    GetClientRect(&client);
    *out = client;
    if (size)
        out->bottom += client.Height();
    return 0;
}

void CSuperTitle::SetItemText(UINT id, const std::string& text)
{
    if (CWnd* field = GetDlgItem(static_cast<int>(id)))
        field->SetWindowText(text.c_str());
}

void CSuperTitle::ShowItem(UINT id, BOOL show)
{
    if (CWnd* field = GetDlgItem(static_cast<int>(id)))
        field->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSuperTitle::SetItemWidth(UINT id, int width)
{
    CWnd* field = GetDlgItem(static_cast<int>(id));
    if (!field)
        return;
    CRect rect;
    field->GetWindowRect(&rect);
    ScreenToClient(&rect);
    field->MoveWindow(rect.left, rect.top, width, rect.Height());
}

void CSuperTitle::SetTitle(const std::string& text, const StockCode* code)
{
    const StockCodeInfo* stock = code ? GetStockInfoByCode(code, false) : nullptr;
    if (stock) {
        std::string codeText = stock->code.GetCodeString().substr(0, 6);
        codeText.erase(codeText.find_last_not_of(' ') + 1);
        char title[160];
        snprintf(title, sizeof title, "%s[%s]-%s", stock->GetName().c_str(), codeText.c_str(), text.c_str());
        m_strTitle = title;
    } else {
        m_strTitle = text;
    }
    if (GetSafeHwnd())
        Invalidate();
}

void CSuperTitle::PaintTitle(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, TitleColour(kBackgroundColour));
    if (m_strTitle.empty())
        return;
    CRect area(client);
    area.top = std::min(CaptionsBottom(), int(client.bottom));
    if (!(m_wFlags & kTitleWholeStrip))
        if (CWnd* field = GetDlgItem(static_cast<int>(kTitleField))) {
            CRect place;
            field->GetWindowRect(&place);
            ScreenToClient(&place);
            area.left = place.left;
            if (m_wFlags & kTitleFieldWidth)
                area.right = place.right;
        }
    CFont* old = TitleFont() ? dc->SelectObject(TitleFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(TitleColour(kNameTextColour));
    dc->DrawText(m_strTitle, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        dc->SelectObject(old);
}

void CSuperTitle::OnPaint()
{
    CPaintDC paint(this);
    CMemoryDC dc(&paint);
    PaintTitle(&dc);
}

void CSuperTitle::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    CRgn region;
    region.CreateRectRgn(0, 0, cx, cy);
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
}

HBRUSH CSuperTitle::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
{
    if (kind != CTLCOLOR_STATIC)
        return CQuorBaseDialog::OnCtlColor(dc, wnd, kind);
    dc->SetTextColor(TitleColour(kNameTextColour));
    dc->SetBkColor(TitleColour(kBackgroundColour));
    CBrush* brush = GetPublicData()->SetBrushColor(TitleColour(kBackgroundColour));
    return brush ? static_cast<HBRUSH>(brush->GetSafeHandle()) : HBRUSH();
}

void CSuperTitle::OnMouseMove(UINT nFlags, CPoint point)
{
    for (UINT id : m_TipIds) {
        CWnd* field = GetDlgItem(static_cast<int>(id));
        if (!field)
            continue;
        CRect place;
        field->GetWindowRect(&place);
        ScreenToClient(&place);
        if (!place.PtInRect(point))
            continue;
        std::string text;
        field->GetWindowText(text);
        CPoint screen(point);
        ClientToScreen(&screen);
        ShowTipMessage(screen.x, screen.y, text, "", 0, 0);
        break;
    }
    CQuorBaseDialog::OnMouseMove(nFlags, point);
    ::SetCursor(KxLoadStandardCursor(IDC_ARROW));
}

BOOL CSuperTitle::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the page frame's current page view, never to the strip.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        ViewHostHooks& hooks = GetViewHostHooks();
        CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
        CWnd* view = frame && hooks.currentCutPage ? hooks.currentCutPage(frame) : nullptr;
        if (view) {
            if (hooks.activateView)
                hooks.activateView(frame, view);
            view->SetFocus();
            view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

BOOL CSuperTitle::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND && !pHandlerInfo)
        if (CWnd* parent = GetParent()) {
            const HWND self = m_hWnd;
            if (parent->SendMessage(kTitleTableMessage, nID, 0))
                return TRUE;
            // The page may close while it handles the command (the start
            // page opening again): the strip went with it.
            if (!::IsWindow(self))
                return TRUE;
        }
    return CQuorBaseDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
