#include "QuorListCtrlBase.h"

#include <algorithm>

#include "ControlResources.h"
#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/MdiFrame.h"
#include "kxplat/Messages.h"
#include "kxplat/Resources.h"
#include "kxplat/Text.h"
#include "kxplat/View.h"
#include "kxplat/WinApp.h"

IMPLEMENT_DYNCREATE(CQuorListCtrlBase, CListCtrl)

BEGIN_MESSAGE_MAP(CQuorListCtrlBase, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CQuorListCtrlBase::OnItemChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CQuorListCtrlBase::OnDoubleClick)
END_MESSAGE_MAP()

namespace quorlist {

constexpr COLORREF kWhiteMask = RGB(255, 255, 255);
constexpr COLORREF kListMask = 0x808000;
constexpr COLORREF kCreateMask = 0x0000FF;
constexpr COLORREF kSelectionFrame = 0xDADADA;
constexpr WPARAM kDoubleClickCode = 515;
constexpr int kImageWidth = 16;

enum class Target { None, Parent, GrandParent };
enum class Word { Fixed, Mode, ModeAndData };
enum class Arg { Fixed, Text, Data };

struct Report {
    Target target = Target::None;
    Word word = Word::Fixed;
    WPARAM fixedWord = 0;
    Arg arg = Arg::Fixed;
    LPARAM fixedArg = 0;
};

struct ModeRule {
    int mode;
    Report doubleClick;
    Report selectionChange;
    bool noDrag;
};

constexpr Report kNone{};
constexpr Report Dbl(Target t, Arg a, LPARAM fixed = 0) { return Report{t, Word::Fixed, kDoubleClickCode, a, fixed}; }
constexpr Report Own(Target t, Word w, Arg a, WPARAM fixed = 0) { return Report{t, w, fixed, a, 0}; }

// Modes 18 and 19 report their double-clicks with "Compile Drag Data" (see the code).
const ModeRule kModeRules[] = {
    {1, Dbl(Target::Parent, Arg::Fixed, 10), Own(Target::Parent, Word::Mode, Arg::Text), false},
    {2, Own(Target::Parent, Word::Mode, Arg::Data), kNone, false},
    {4, Dbl(Target::Parent, Arg::Text), Own(Target::Parent, Word::ModeAndData, Arg::Text), true},
    {8, Dbl(Target::Parent, Arg::Fixed, 10), Own(Target::Parent, Word::ModeAndData, Arg::Text), false},
    {16, Dbl(Target::Parent, Arg::Text), Own(Target::Parent, Word::Mode, Arg::Text), true},
    {17, Dbl(Target::GrandParent, Arg::Data), Own(Target::GrandParent, Word::Mode, Arg::Data), true},
    {20, kNone, Own(Target::Parent, Word::Mode, Arg::Text), false},
    {21, Dbl(Target::Parent, Arg::Data), Own(Target::Parent, Word::Mode, Arg::Data), true},
    {22, Own(Target::Parent, Word::Mode, Arg::Data), kNone, false},
    {23, Own(Target::Parent, Word::Mode, Arg::Fixed), Own(Target::Parent, Word::Mode, Arg::Text), false},
};

ModeRule RuleOf(int mode)
{
    for (const ModeRule& rule : kModeRules)
        if (rule.mode == mode)
            return rule;
    return ModeRule{mode, kNone, Own(Target::Parent, Word::Mode, Arg::Text), false};
}

}  // namespace quorlist

std::string CQuorListCtrlBase::FitCellText(CDC& dc, const std::string& text, int available)
{
    if (dc.GetTextExtent(text.c_str(), int(text.size())).cx <= available)
        return text;
    size_t fits = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t next = i + kx::CharLength(text, i);
        if (dc.GetTextExtent(text.c_str(), int(next)).cx > available)
            break;
        fits = i = next;
    }
    if (fits == 0)
        return text;
    const size_t keep = fits >= 4 ? fits - 4 : 1;
    return kx::Truncate(text, keep) + "...";
}

CQuorListCtrlBase::CQuorListCtrlBase() { RegisterControlResources(); }

CQuorListCtrlBase::~CQuorListCtrlBase()
{
    m_arItems.clear();
    m_imageList.DeleteImageList();
}

UINT CQuorListCtrlBase::CompileDragDataMessage()
{
    static const UINT message = RegisterWindowMessage("Compile Drag Data");
    return message;
}

int CQuorListCtrlBase::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_imageList.GetSafeHandle()) {
        m_imageList.Create(kListCheckBitmapId, quorlist::kImageWidth, 0, quorlist::kCreateMask);
        SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    }
    return 0;
}

void CQuorListCtrlBase::OnDestroy()
{
    m_arItems.clear();
    CListCtrl::OnDestroy();
}

void CQuorListCtrlBase::SetListMode(char nMode)
{
    m_nMode = nMode;
    if (m_hWnd)
        ApplyModeLook();
}

void CQuorListCtrlBase::ApplyModeLook()
{
    using namespace quorlist;
    SetImageList(nullptr, LVSIL_SMALL);
    m_imageList.DeleteImageList();
    UINT bitmap = kListImagesBitmapId;
    COLORREF mask = kListMask;
    DWORD extended = LVS_EX_HEADERDRAGDROP;
    switch (m_nMode) {
    case 18:
    case 19:
        bitmap = kListCheckBitmapId;
        mask = kWhiteMask;
        extended = GetExtendedStyle();
        break;
    case 20:
        extended = LVS_EX_FULLROWSELECT;
        break;
    case 21:
    case 22:
        bitmap = m_nModeBitmap ? m_nModeBitmap : UINT(kListImagesBitmapId);
        extended = LVS_EX_FULLROWSELECT;
        break;
    default:
        break;
    }
    m_imageList.Create(bitmap, kImageWidth, 0, mask);
    SetImageList(&m_imageList, LVSIL_SMALL);
    SetExtendedStyle(extended);
    if (m_nMode == 21)
        SetBkColor(RGB(0, 0, 0));
}

std::string CQuorListCtrlBase::FirstColumnText(int nItem) const { return kx::Truncate(GetItemText(nItem, 0), 260); }

namespace quorlist {

void Send(CWnd* self, const Report& report, int mode, int item, std::string& reported)
{
    CWnd* parent = self->GetParent();
    CWnd* target = report.target == Target::GrandParent && parent ? parent->GetParent() : parent;
    if (report.target == Target::None || !target)
        return;
    const auto* list = static_cast<CListCtrl*>(self);
    const DWORD_PTR data = item >= 0 ? list->GetItemData(item) : 0;
    WPARAM w = report.fixedWord;
    if (report.word == Word::Mode)
        w = WPARAM(mode);
    else if (report.word == Word::ModeAndData)
        w = WPARAM(MAKELONG(WORD(mode), WORD(data)));
    LPARAM l = report.fixedArg;
    if (report.arg == Arg::Data)
        l = LPARAM(data);
    else if (report.arg == Arg::Text) {
        reported = item >= 0 ? list->GetItemText(item, 0) : std::string();
        l = LPARAM(&reported);
    }
    target->SendMessage(WM_QUOR_LIST_NOTIFY, w, l);
}

}  // namespace quorlist

void CQuorListCtrlBase::OnItemChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNotify);
    *pResult = 0;
    // Selected and focused; the layer may announce the selection before it
    // moves the focus, so a plain selection counts as well.
    if (change->uNewState != (LVIS_SELECTED | LVIS_FOCUSED) && change->uNewState != LVIS_SELECTED)
        return;
    quorlist::Send(this, quorlist::RuleOf(m_nMode).selectionChange, m_nMode, change->iItem, m_strReported);
}

void CQuorListCtrlBase::OnDoubleClick(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNotify);
    ReportDoubleClick(click->uKeyFlags, CPoint(click->ptAction));
}

void CQuorListCtrlBase::ReportDoubleClick(UINT nFlags, CPoint point)
{
    using namespace quorlist;
    const int mark = GetSelectionMark();
    if (mark == -1)
        return;
    if (IsCheckList()) {
        LVITEM item;
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = mark;
        GetItem(&item);
        if (CWnd* parent = GetParent())
            parent->SendMessage(CompileDragDataMessage(), WPARAM(kDoubleClickCode), LPARAM(&item));
        return;
    }
    Send(this, RuleOf(m_nMode).doubleClick, m_nMode, mark, m_strReported);
    if (m_nMode == 21)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_LBUTTONDBLCLK, WPARAM(nFlags), LPARAM(MAKELONG(point.x, point.y)));
}

void CQuorListCtrlBase::AnnounceCheck(LVITEM& item)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(CompileDragDataMessage(), WPARAM(parent), LPARAM(&item));
}

void CQuorListCtrlBase::SetCheckImage(int nItem, int nImage)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    item.iImage = nImage;
    SetItem(&item);
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    GetItem(&item);
    AnnounceCheck(item);
}

void CQuorListCtrlBase::ToggleCheck(int nItem)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    if (GetItem(&item))
        SetCheckImage(nItem, item.iImage == 0 ? 1 : 0);
}

void CQuorListCtrlBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_QUOR_LIST_NOTIFY, kListButtonDownNotice, 0);
    if (IsCheckList()) {
        UINT where = 0;
        const int hit = HitTest(point, &where);
        if (hit >= 0 && (m_nMode == 18 || (where & LVHT_ONITEMICON)))
            ToggleCheck(hit);
    }
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CQuorListCtrlBase::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_nMode == 20) {
        if (CWnd* parent = GetParent(); parent && parent->GetParent())
            parent->GetParent()->SendMessage(WM_RBUTTONUP, 0, 0);
        return;
    }
    CListCtrl::OnRButtonDown(nFlags, point);
}

void CQuorListCtrlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_nMode == 20) {
        if (CWnd* parent = GetParent(); parent && parent->GetParent()) {
            CWnd* grand = parent->GetParent();
            grand->SendMessage(WM_KEYDOWN, WPARAM(nChar), LPARAM(grand));
        }
        return;
    }
    if (IsCheckList()) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        if (nChar == VK_SPACE) {
            if (GetSelectionMark() != -1)
                ToggleCheck(GetSelectionMark());
            return;
        }
        if (nChar == 'A' && (control || shift)) {
            // Ctrl decides first: Ctrl+Shift+A checks all.
            for (int i = 0; i < GetItemCount(); ++i)
                SetCheckImage(i, control ? 1 : 0);
            return;
        }
    }
    if (m_nMode == 21 && !(nChar >= 0x20 && nChar <= 0x29))
        if (CWnd* parent = GetParent(); parent && parent->IsKindOf(RUNTIME_CLASS(CView)))
            parent->SendMessage(WM_KEYDOWN, WPARAM(nChar), LPARAM(MAKELONG(WORD(nRepCnt), WORD(nFlags))));
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuorListCtrlBase::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* main = AfxGetMainWnd();
    if (m_nMode == 20) {
        if (main)
            main->SendMessage(WM_CHAR, WPARAM(nChar), LPARAM(this));
        return;
    }
    if (m_nMode == 21)
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(main))
            if (CFrameWnd* active = frame->GetActiveFrame(); active && active != frame)
                active->SendMessage(WM_CHAR, WPARAM(nChar), LPARAM(MAKELONG(WORD(nRepCnt), WORD(nFlags))));
    CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void CQuorListCtrlBase::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nMode == 21)
        SetCursor(KxLoadStandardCursor(IDC_ARROW));
    const bool dragMode = !quorlist::RuleOf(m_nMode).noDrag;
    if (m_bDragEnabled && (nFlags & MK_LBUTTON) && dragMode) {
        const int mark = GetSelectionMark();
        if (mark >= 0 && (GetItemState(mark, LVIS_SELECTED) & LVIS_SELECTED) && TrackDrag(nFlags, point)) {
            ReportDoubleClick(nFlags, point);
            return;
        }
    }
    CListCtrl::OnMouseMove(nFlags, point);
}

BOOL CQuorListCtrlBase::TrackDrag(UINT, CPoint point)
{
    const UINT dragData = CompileDragDataMessage();
    CWnd* parent = GetParent();
    POINT start = point;
    ClientToScreen(&start);
    SetCapture();
    const HCURSOR inside = KxLoadCursorResource(kDragInsideCursorId);
    const HCURSOR outside = KxLoadCursorResource(kDragOutsideCursorId);
    POINT cursor = start;
    auto isOutside = [this](POINT screen) {
        CRect window;
        GetWindowRect(&window);
        return !window.PtInRect(screen);
    };
    MSG msg;
    while (::GetCapture() == m_hWnd && ::GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)
            break;
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                break;
            continue;  // other keys are swallowed while dragging
        }
        if (msg.message == WM_MOUSEMOVE) {
            GetCursorPos(&cursor);
            const bool away = isOutside(cursor);
            SetCursor(away ? outside : inside);
            if (away && m_nMode == 8 && parent)
                parent->SendMessage(dragData, 0, LPARAM(&cursor));
            continue;
        }
        ::DispatchMessage(&msg);
    }
    ReleaseCapture();
    GetCursorPos(&cursor);
    if (isOutside(cursor) && cursor.x != start.x && cursor.y != start.y && m_nMode == 8 && parent)
        parent->SendMessage(dragData, 1, LPARAM(&cursor));
    else
        SetCursor(KxLoadStandardCursor(IDC_ARROW));
    return FALSE;
}

int CQuorListCtrlBase::GetCheckedItems(std::vector<std::unique_ptr<CheckedListItem>>& arItems) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        LVITEM item;
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = i;
        if (!GetItem(&item) || item.iImage != 1)
            continue;
        auto checked = std::make_unique<CheckedListItem>();
        checked->m_strText = kx::Truncate(GetItemText(i, 0), 255);
        checked->m_dwData = DWORD_PTR(item.lParam);
        arItems.push_back(std::move(checked));
    }
    return int(arItems.size());
}

void CQuorListCtrlBase::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace quorlist;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int row = int(lpDrawItemStruct->itemID);
    const CRect rowRect(lpDrawItemStruct->rcItem);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&rowRect);
    const int saved = dc->SaveDC();

    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_SELECTED;
    GetItem(&item);
    const std::string label = FirstColumnText(row);
    CRect icon;
    GetItemRect(row, &icon, LVIR_ICON);
    const int offset = icon.right - rowRect.left;
    CImageList* images = GetImageList(LVSIL_SMALL);
    const COLORREF back = GetBkColor();
    auto drawImage = [&] {
        if (images)
            images->Draw(dc, item.iImage, rowRect.TopLeft(), ILD_TRANSPARENT);
    };
    dc->FillSolidRect(&rowRect, back);
    drawImage();
    if (item.state & LVIS_SELECTED) {
        const int textWidth = dc->GetTextExtent(label.c_str(), int(label.size())).cx;
        const int left = rowRect.left + (images ? kImageWidth : 0);
        const int right = rowRect.left + std::min(GetColumnWidth(0), textWidth + offset + offset / 2);
        CBrush frame;
        frame.CreateSolidBrush(kSelectionFrame);
        const CRect frameRect(left, rowRect.top, right, rowRect.bottom);
        dc->FrameRect(&frameRect, &frame);
    } else {
        dc->FillSolidRect(&rowRect, back);
    }
    drawImage();

    const COLORREF previous = dc->SetTextColor(GetTextColor());
    dc->SetBkMode(TRANSPARENT);
    const int hot = GetHotItem();
    int left = rowRect.left + offset;  // column 0 starts after the icon
    for (int column = 0;; ++column) {
        LVITEM cell;
        char text[261] = {};
        cell.mask = LVIF_TEXT;
        cell.iItem = row;
        cell.iSubItem = column;
        cell.pszText = text;
        cell.cchTextMax = sizeof(text);
        if (!GetItem(&cell) || text[0] == '\0')
            break;  // an empty cell ends the row
        const int margin = column == 0 ? 4 : 6;
        const int available = GetColumnWidth(column) - margin - (column == 0 ? offset : 0);
        const int textLeft = left + margin;
        const std::string shown = FitCellText(*dc, text, available);
        const CRect clip(textLeft, rowRect.top, textLeft + available, rowRect.bottom);
        dc->ExtTextOut(textLeft, rowRect.top + 2, ETO_CLIPPED, &clip, shown.c_str(), UINT(shown.size()), nullptr);
        left += available + margin;
        if (column == 0 && row == hot)
            dc->SetTextColor(previous);
    }
    dc->RestoreDC(saved);
}
