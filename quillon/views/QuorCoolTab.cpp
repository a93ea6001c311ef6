#include "QuorCoolTab.h"

#include "KxSplitViewBase.h"
#include "MemoryDC.h"
#include "TableBaseWnd.h"
#include "TableWindowHooks.h"

#include <DrawHelpers.h>
#include <KxListBoxIndex.h>
#include <PublicData.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/ImageList.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WidgetWindow.h>

#include <algorithm>
#include <cstring>

const UINT g_msgTabActiveChange = RegisterWindowMessage("QUOR_TAB_ACTIVE_CHANGE");
const UINT g_msgTabRButtonUp = RegisterWindowMessage("QUOR_TAB_RBUTTON_UP");

namespace cooltab {

constexpr COLORREF kStripBand = 0xBEA488;
constexpr COLORREF kStripDark = 0x484848;
constexpr COLORREF kTabHotText = 0x00FFFF;
constexpr COLORREF kTabSelectedText = 0x0000FF;
constexpr COLORREF kTabText = 0xE9F3F7;
constexpr COLORREF kTabSelectedFill = 0xC8D0D4;
constexpr COLORREF kTabSeparator = 0x808080;
constexpr int kScrollZoneWidth = 8;
constexpr int kListBoxId = 1001;
constexpr DWORD kListBoxStyle = 0x50310110;
constexpr int kCodeColourItem = 7;
constexpr int kTabFontItem = 2008;

int DesktopWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int TextWidth(CDC* dc, const std::string& text) { return dc->GetTextExtent(text).cx; }

// The frame of a selected item in the classic look.
void DrawClassicSelection(CDC* dc, CRect rect, uint32_t style)
{
    rect.left -= 1;
    const bool multiRow = style & kTabMultiRow;
    if (style & kTabOnTop) {
        rect.top -= 1;
        rect.bottom += 1;
        if (!multiRow)
            dc->FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.bottom + 2), kTabSelectedFill);
        dc->Draw3dRect(&rect, RGB(255, 255, 255), RGB(255, 255, 255));
        dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), 0);
        return;
    }
    if (!multiRow)
        dc->FillSolidRect(CRect(rect.left, rect.top - 2, rect.right, rect.bottom), kTabSelectedFill);
    dc->Draw3dRect(&rect, 0, 0);
}

}  // namespace cooltab

using namespace cooltab;

int (*CQuorCoolTab::s_screenWidth)() = DesktopWidth;

// ---------------------------------------------------------------- style

CoolTabStyle CoolTabStyle::Read()
{
    const std::string& file = GetAdvanceFilePath();
    const auto read = [&](const char* key, int fallback) {
        return static_cast<int32_t>(GetPrivateProfileInt("Tab设置", key, fallback, file.c_str()));
    };
    CoolTabStyle style;
    style.AdvancedMode = read("页签使用高级模式显示", 0);
    style.TabsOnTop = read("报价TAB顶部显示", 0);
    style.BackStart = static_cast<COLORREF>(read("背景开始颜色", 0x1E1EDB));
    style.BackEnd = static_cast<COLORREF>(read("背景终止颜色", 0x111182));
    style.SelStart = static_cast<COLORREF>(read("选中开始颜色", 0x7FDEFC));
    style.SelEnd = static_cast<COLORREF>(read("选中终止颜色", 0x11B0E4));
    return style;
}

// ---------------------------------------------------------------- construction

IMPLEMENT_DYNCREATE(CQuorCoolTab, CWnd)

BEGIN_MESSAGE_MAP(CQuorCoolTab, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(1200, 1210, &CQuorCoolTab::OnButtonRange)
    ON_COMMAND_RANGE(kTabStyleCommandFirst, kTabDefineCommand, &CQuorCoolTab::OnTabMenuRange)
END_MESSAGE_MAP()

CQuorCoolTab::CQuorCoolTab(uint32_t style) : m_dwStyle(style), m_Style(CoolTabStyle::Read())
{
    m_pFontItem = GetPublicData()->FontMember(kTabFontItem);
}

CQuorCoolTab::~CQuorCoolTab()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

std::unique_ptr<CQuorCoolTab> CQuorCoolTab::CreateCoolTab(CWnd* parent, UINT style)
{
    auto strip = std::make_unique<CQuorCoolTab>(style);
    strip->Create(parent, 0x56000000, static_cast<UINT>(-1));
    if (!strip->GetSafeHwnd())
        return nullptr;
    return strip;
}

BOOL CQuorCoolTab::Create(CWnd* parent, UINT windowStyle, UINT id)
{
    const BOOL created = CWnd::Create(nullptr, "", windowStyle, CRect(0, 0, 0, 0), parent, id);
    if (!created)
        return FALSE;
    if (m_dwStyle & kTabListMode) {
        m_dwStyle &= ~kTabListMode;
        SetListMode(TRUE);
    }
    CreateButtons();
    return created;
}

CFont* CQuorCoolTab::StripFont() const
{
    return m_pFontItem && m_pFontItem->m_font ? m_pFontItem->m_font.get() : nullptr;
}

void CQuorCoolTab::CreateButtons()
{
    CClientDC dc(this);
    CFont* old = StripFont() ? dc.SelectObject(StripFont()) : nullptr;
    const CSize unit = dc.GetTextExtent("文");
    if (old)
        dc.SelectObject(old);
    struct ButtonRow {
        int slot;
        UINT id;
        uint32_t styleBit;  // 0: always made
        const char* text;
        int widthUnits;
        bool profileAction;
        bool visible;
    };
    // Images of the original stand as text marks here.
    static constexpr ButtonRow kButtons[] = {
        {0, kTabMenuButtonId, 0, "▼", 1, false, false},
        {1, kTabListButton, 0, "≡", 1, false, false},
        {2, kTabActionButtonId, kTabActionButtonBit, "▶", 1, false, true},
        {3, kTabPageButtonId, kTabPageButton, "页面", 4, false, true},
        {4, kTabOrderButtonId, kTabOrderButton, "下单", 3, false, true},
        {5, kTabMobileButtonId, kTabMobileButton, "手机炒股", 5, true, true},
        {6, kTabSettingButtonId, kTabSettingButton, "设置", 3, true, true},
    };
    for (const ButtonRow& row : kButtons) {
        if (row.styleBit && !(m_dwStyle & row.styleBit))
            continue;
        auto button = std::make_unique<CCoolTabButton>(row.profileAction ? static_cast<int>(row.id) : 0);
        const DWORD visible = row.visible ? WS_VISIBLE : 0;
        button->Create(row.text, WS_CHILD | visible | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, row.id);
        button->Size = {unit.cx * row.widthUnits, unit.cy};
        if (StripFont())
            button->SetFont(StripFont(), FALSE);
        const bool laidOut = row.id == kTabMenuButtonId ? (m_dwStyle & kTabMenuButton) != 0 : row.visible;
        if (row.id == kTabMenuButtonId && laidOut)
            button->ShowWindow(SW_SHOW);
        if (laidOut && row.id != kTabListButton)
            m_Buttons.push_back(button.get());
        m_pButtons[row.slot] = std::move(button);
    }
}

CCoolTabButton* CQuorCoolTab::GetButton(UINT id) const
{
    for (const auto& button : m_pButtons)
        if (button && button->GetSafeHwnd() && button->GetDlgCtrlID() == static_cast<int>(id))
            return button.get();
    return nullptr;
}

void CQuorCoolTab::OnDestroy()
{
    m_Buttons.clear();
    for (auto& button : m_pButtons)
        button.reset();
    m_pListBox.reset();
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------- list-box mode

BOOL CQuorCoolTab::IsListMode() const { return m_pListBox && (m_dwStyle & kTabListMode); }

BOOL CQuorCoolTab::SetListMode(BOOL on)
{
    const uint32_t old = m_dwStyle;
    m_dwStyle = on ? (m_dwStyle | kTabListMode) : (m_dwStyle & ~kTabListMode);
    if (m_pListBox) {
        m_pListBox->ShowWindow((old & kTabListMode) ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (!on)
        return TRUE;
    auto list = std::make_unique<CKxListBoxIndex>();
    if (!list->Create(kListBoxStyle, CRect(0, 0, 0, 0), this, kListBoxId)) {
        m_dwStyle &= ~kTabListMode;
        return FALSE;
    }
    m_pListBox = std::move(list);
    return TRUE;
}

BOOL CQuorCoolTab::ApplyFont()
{
    if (CFont* font = StripFont())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (GetSafeHwnd() && IsWindowVisible()) {
        m_nFirstVisible = 0;
        EnsureVisible(m_nCurSel);
    }
    return TRUE;
}

void CQuorCoolTab::ShowLinkedStrip(BOOL show, CWnd* view)
{
    if (!m_pLinkedStrip)
        return;
    m_bShowLinked = show ? 1 : 0;
    CWnd* linked = m_pLinkedStrip.get();
    if (linked->GetSafeHwnd() && (linked->IsWindowVisible() != 0) != (show != 0))
        linked->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (linked->GetSafeHwnd())
        linked->EnableWindow(show);
    if (auto* page = dynamic_cast<CKxBaseView*>(view))
        page->RecalcLayout();
}

// ---------------------------------------------------------------- sizes

void CQuorCoolTab::GetBarSize(SIZE* size)
{
    if (IsListMode()) {
        *size = {-1, -1};
        return;
    }
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    CFont* old = StripFont() ? dc.SelectObject(StripFont()) : nullptr;
    const CSize letter = dc.GetTextExtent("A");
    if (old)
        dc.SelectObject(old);
    size->cx = letter.cx + 1;
    int height = letter.cy + 4;
    if (m_dwStyle & kTabMultiRow) {
        const int limit = s_screenWidth() <= 800 ? 9 : 12;
        if (static_cast<int>(m_Tabs.size()) > limit) {
            m_nRows = 2;
            height = height / 2 + 2 * height;
        } else {
            m_nRows = 1;
            height = height + height / 4;
        }
    }
    if (m_bShowLinked && m_pLinkedStrip)
        height += m_pLinkedStrip->GetBarSize();
    size->cy = height;
}

int CQuorCoolTab::GetBarSize()
{
    SIZE size{};
    GetBarSize(&size);
    return size.cy;
}

BOOL CQuorCoolTab::GetBarRect(RECT* rect)
{
    *rect = {};
    if (m_LeftItems.empty() && m_Tabs.empty() && m_RightItems.empty())
        return FALSE;
    SIZE size{};
    GetBarSize(&size);
    *rect = {0, 0, size.cx, size.cy + size.cy / 5};
    return TRUE;
}

// ---------------------------------------------------------------- items

int CQuorCoolTab::GetItemCount()
{
    if (IsListMode())
        return m_pListBox->GetCount();
    return static_cast<int>(m_Tabs.size());
}

CoolTabItem* CQuorCoolTab::GetItem(int index)
{
    if (IsListMode() || index < 0 || index >= static_cast<int>(m_Tabs.size()))
        return nullptr;
    return m_Tabs[static_cast<size_t>(index)].get();
}

BOOL CQuorCoolTab::GetItemInfo(int index, TCITEM* info)
{
    if (IsListMode()) {
        if (!(info->mask & TCIF_PARAM))
            return FALSE;
        info->lParam = static_cast<LPARAM>(m_pListBox->GetItemData(index));
        return TRUE;
    }
    CoolTabItem* item = GetItem(index);
    if (!item)
        return FALSE;
    if ((info->mask & TCIF_TEXT) && info->pszText && info->cchTextMax > 0) {
        const size_t n = std::min(item->Text.size(), static_cast<size_t>(info->cchTextMax - 1));
        memcpy(info->pszText, item->Text.data(), n);
        info->pszText[n] = 0;
    }
    if (info->mask & TCIF_IMAGE)
        info->iImage = item->Kind;
    if (info->mask & TCIF_PARAM)
        info->lParam = reinterpret_cast<LPARAM>(item->Data);
    return TRUE;
}

BOOL CQuorCoolTab::SetItemInfo(int index, const TCITEM* info)
{
    CoolTabItem* item = GetItem(index);
    if (!item)
        return FALSE;
    if (info->mask & TCIF_PARAM)
        item->Data = reinterpret_cast<void*>(info->lParam);
    if ((info->mask & TCIF_TEXT) && info->pszText) {
        item->Text.assign(info->pszText, strnlen(info->pszText, static_cast<size_t>(std::max(info->cchTextMax, 0))));
        if (item->Text.empty())
            item->Text = "未知";
        if (GetSafeHwnd())
            Invalidate();
    }
    if (info->mask & TCIF_IMAGE)
        item->Kind = info->iImage;
    return TRUE;
}

int CQuorCoolTab::GetCurSel() const
{
    if (IsListMode())
        return m_pListBox->GetCurSel();
    return m_nCurSel;
}

int CQuorCoolTab::SetCurSel(int index, BOOL force)
{
    if (IsListMode())
        return m_pListBox->SetCurSel(index);
    if (!force && index == m_nCurSel)
        return -1;
    m_nCurSel = static_cast<int16_t>(index);
    EnsureVisible(index);
    return index;
}

int CQuorCoolTab::FindItemByData(const void* data) const
{
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (m_Tabs[i]->Data == data)
            return static_cast<int>(i);
    return -1;
}

int CQuorCoolTab::FindItemByText(const std::string& text) const
{
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (strcasecmp(m_Tabs[i]->Text.c_str(), text.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

int CQuorCoolTab::InsertItem(UINT flags, int index, const std::string& text, int kind, void* data, int16_t value)
{
    if (IsListMode()) {
        // The list keeps its own copy of the 256-byte index entry and draws its label.
        return m_pListBox->AddEntry(data);
    }
    auto item = std::make_unique<CoolTabItem>();
    item->Text = text;
    item->Kind = kind;
    item->Data = data;
    item->Value = value;
    if (flags & kTabInsertLeftItem) {
        if (HasItemKindText(kind, text))
            return 0;
        m_LeftItems.push_back(std::move(item));
        return static_cast<int>(m_LeftItems.size()) - 1;
    }
    item->Flags = flags;
    const int count = static_cast<int>(m_Tabs.size());
    index = std::clamp(index, 0, count);
    m_Tabs.insert(m_Tabs.begin() + index, std::move(item));
    if (m_nCurSel >= index && m_nCurSel >= 0 && index < count)
        ++m_nCurSel;
    return index;
}

BOOL CQuorCoolTab::DeleteItem(int index)
{
    if (!GetItem(index))
        return FALSE;
    m_Tabs.erase(m_Tabs.begin() + index);
    if (m_nCurSel == index)
        m_nCurSel = -1;
    else if (m_nCurSel > index)
        --m_nCurSel;
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

BOOL CQuorCoolTab::DeleteAllItems()
{
    if (IsListMode()) {
        m_pListBox->RemoveAll();
        return TRUE;
    }
    m_Tabs.clear();
    m_nCurSel = -1;
    m_nHotTab = -1;
    m_nFirstVisible = 0;
    m_dwStyle &= ~(kTabScrollLeft | kTabScrollRight);
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

void CQuorCoolTab::DeleteLeftItems() { m_LeftItems.clear(); }

BOOL CQuorCoolTab::AddLinkItem(UINT flags, const std::string& text, const std::string& link)
{
    auto item = std::make_unique<CoolTabItem>();
    item->Flags = flags;
    item->Kind = kTabKindLink;
    item->Text = text;
    item->Link = link;
    m_LeftItems.push_back(std::move(item));
    return TRUE;
}

BOOL CQuorCoolTab::SetItemTextByKind(int kind, const std::string& text)
{
    for (auto* group : {&m_LeftItems, &m_RightItems})
        for (auto& item : *group)
            if (item->Kind == kind) {
                item->Text = text;
                if (GetSafeHwnd())
                    Invalidate();
                return TRUE;
            }
    return FALSE;
}

BOOL CQuorCoolTab::HasItemKind(int kind) const
{
    for (auto* group : {&m_LeftItems, &m_RightItems})
        for (const auto& item : *group)
            if (item->Kind == kind)
                return TRUE;
    return FALSE;
}

BOOL CQuorCoolTab::HasItemKindText(int kind, const std::string& text) const
{
    for (auto* group : {&m_LeftItems, &m_RightItems})
        for (const auto& item : *group)
            if (item->Kind == kind && strcasecmp(item->Text.c_str(), text.c_str()) == 0)
                return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- scrolling and layout

int CQuorCoolTab::RightWidth(CDC* dc) const
{
    int width = m_nButtonsWidth + 4;
    for (const auto& item : m_RightItems)
        width += TextWidth(dc, item->Text) + 12;
    return width;
}

int CQuorCoolTab::LeftLimit(CDC* dc) const
{
    int limit = 12 + 16;
    for (const auto& item : m_LeftItems)
        limit += TextWidth(dc, item->Text) + 12;
    return limit;
}

int CQuorCoolTab::EnsureVisible(int index)
{
    const int count = static_cast<int>(m_Tabs.size());
    if (index < 0 || index >= count || !GetSafeHwnd()) {
        LayoutButtons();
        return -1;
    }
    CClientDC dc(this);
    CFont* old = StripFont() ? dc.SelectObject(StripFont()) : nullptr;
    CRect client;
    GetClientRect(&client);
    const int leftLimit = client.left + LeftLimit(&dc);
    int available = client.right - 1 - RightWidth(&dc);
    if (index < m_nFirstVisible) {
        m_nFirstVisible = static_cast<int16_t>(index);
    } else {
        const bool multiRow = m_dwStyle & kTabMultiRow;
        const int perRow = multiRow ? std::max((count + 1) / std::max<int>(m_nRows, 1), 1) : count;
        const int rowStart = multiRow ? (index / perRow) * perRow : 0;
        for (int i = index; i >= rowStart; --i) {
            available -= TextWidth(&dc, m_Tabs[static_cast<size_t>(i)]->Text) + 12;
            if (leftLimit >= available) {
                const int first = multiRow ? i - rowStart + 1 : i + 1;
                m_nFirstVisible = static_cast<int16_t>(std::clamp(first, 0, count - 1));
                break;
            }
        }
    }
    if (old)
        dc.SelectObject(old);
    LayoutButtons();
    return 1;
}

void CQuorCoolTab::LayoutButtons()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const bool onTop = m_dwStyle & kTabOnTop;
    const int top = client.top + (onTop ? 2 : 1);
    const int bottom = client.bottom - (onTop ? 3 : 1);
    int right = client.right;
    int total = 0;
    for (CCoolTabButton* button : m_Buttons) {
        const int width = button->Size.cx;
        button->MoveWindow(right - width, top, width, std::max(bottom - top, 0), FALSE);
        right -= width;
        total += width;
    }
    m_nButtonsWidth = static_cast<int16_t>(total);
}

void CQuorCoolTab::OnSize(UINT, int, int)
{
    if (IsListMode()) {
        CRect client;
        GetClientRect(&client);
        m_pListBox->MoveWindow(&client);
        return;
    }
    m_nFirstVisible = 0;
    EnsureVisible(m_nCurSel);
    if (m_pTailWnd && m_pTailWnd->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        CClientDC dc(this);
        const int right = client.right - RightWidth(&dc) - 3;
        m_pTailWnd->MoveWindow(400, client.top + 3, std::max(right - 400, 0), std::max(client.Height() - 5, 0));
    }
}

// ---------------------------------------------------------------- painting

bool CQuorCoolTab::HasArrow(const CoolTabItem& item) const
{
    const auto* entry = static_cast<const TableTabItem*>(item.Data);
    if (!entry)
        return false;
    if (item.Kind == kTabKindMenu)
        return !entry->children.empty();
    if (item.Kind == kTabKindBlockGroup)
        return !entry->pageText.empty();
    return false;
}

int CQuorCoolTab::DrawItem(CDC* dc, CoolTabItem& item, int* position, int maxWidth, UINT flags, bool hot)
{
    const bool selected = flags & 1;
    const bool arrow = HasArrow(item);
    const bool advanced = m_Style.AdvancedMode != 0;
    COLORREF text = hot && !arrow ? kTabHotText : (selected ? kTabSelectedText : kTabText);

    const int textWidth = TextWidth(dc, item.Text);
    int width;
    if (flags & kTabMultiRow)
        width = std::min(textWidth + (item.Text.size() <= 8 ? 6 : 0), maxWidth);
    else if (flags & kTabEqualWidth)
        width = maxWidth;
    else
        width = textWidth + 8;
    if (item.Icon >= 0)
        width = 14;
    item.ArrowWidth = 0;
    if (arrow) {
        item.ArrowWidth = static_cast<int16_t>(TextWidth(dc, " ▲"));
        width += item.ArrowWidth;
    }

    CRect rect(item.Rect);
    if (!selected) {
        CRect placed(*position, rect.top, *position + width, rect.bottom);
        if (flags & 2)
            placed = CRect(*position + width, rect.top, *position + 2 * width, rect.bottom);
        placed.top = item.Rect.top;
        placed.bottom = item.Rect.bottom;
        rect = placed;
        item.Rect = rect;
        *position += width;
    }

    if (selected && advanced) {
        CRect fill(rect.left, rect.top - 1, rect.right - item.ArrowWidth, rect.bottom);
        GradientFillRect(dc, &fill, m_Style.SelStart, m_Style.SelEnd, FALSE);
        text = 0;
    } else if (selected) {
        DrawClassicSelection(dc, rect, m_dwStyle | (flags & kTabMultiRow));
    } else {
        dc->FillSolidRect(rect.right - 1, rect.top + 2, 1, std::max(rect.Height() - 4, 0), kTabSeparator);
    }

    if (item.Icon >= 0) {
        if (CImageList* images = GetPublicData()->m_pImageList.get())
            images->Draw(dc, item.Icon, CPoint(rect.left, rect.top), ILD_TRANSPARENT);
        return width;
    }
    dc->SetTextColor(text);
    std::string shown = item.Text;
    if (arrow)
        shown += (m_dwStyle & kTabOnTop) ? " ▼" : " ▲";
    CRect textRect(rect);
    const int offset = (rect.Width() - textWidth - item.ArrowWidth) / 2;
    if (offset > 0)
        textRect.left += offset;
    dc->DrawText(shown, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return width;
}

void CQuorCoolTab::DrawBackground(CDC* dc, CRect& rc)
{
    const COLORREF back = (m_dwStyle & kTabDark) ? kStripDark : RGB(255, 255, 255);
    CBrush black(RGB(0, 0, 0));
    const bool advanced = m_Style.AdvancedMode != 0;
    if (m_dwStyle & kTabMultiRow) {
        dc->FillSolidRect(&rc, kStripBand);
        CRect inner(rc);
        inner.DeflateRect(2, 2);
        dc->FillSolidRect(&inner, back);
        dc->FrameRect(&inner, &black);
        rc.DeflateRect(0, 2);
    } else if (m_dwStyle & kTabOnTop) {
        CRect wide(rc.left, rc.top, rc.right + 48, rc.bottom);
        dc->FillSolidRect(&wide, back);
        CRect band(wide.left, wide.bottom - 2, wide.right, wide.bottom);
        dc->FillSolidRect(&band, kStripBand);
        CRect bandFrame(band.left - 1, band.top, band.right + 1, band.bottom + 1);
        dc->FrameRect(&bandFrame, &black);
        dc->Draw3dRect(CRect(wide.left, wide.top, wide.right, wide.bottom - 1), GetSysColor(COLOR_GRAYTEXT),
                       RGB(255, 255, 255));
        if (advanced)
            GradientFillRect(dc, &wide, m_Style.BackStart, m_Style.BackEnd, FALSE);
        rc.DeflateRect(0, 2);
    } else {
        dc->FillSolidRect(&rc, back);
        CRect band(rc.left, rc.top, rc.right, rc.top + 2);
        dc->FillSolidRect(&band, kStripBand);
        CRect bandFrame(band.left - 1, band.top - 1, band.right + 1, band.bottom);
        dc->FrameRect(&bandFrame, &black);
        if (advanced)
            GradientFillRect(dc, &rc, m_Style.BackStart, m_Style.BackEnd, FALSE);
        rc.top += 2;
    }
}

void CQuorCoolTab::DrawPageTabs(CDC* dc, const CRect& rc, int start, int end)
{
    const int count = static_cast<int>(m_Tabs.size());
    const int freeWidth = end - start;
    if (m_dwStyle & kTabMultiRow) {
        const int rows = std::max<int>(m_nRows, 1);
        const int rowHeight = rc.Height() / rows;
        const int perRow = std::max((count + 1) / rows, 1);
        const int maxWidth = freeWidth / perRow;
        int x = start + 2;
        for (int i = 0; i < count; ++i) {
            CoolTabItem& item = *m_Tabs[static_cast<size_t>(i)];
            const int row = i >= perRow ? 1 : 0;
            if (i == perRow)
                x = start + 2;
            item.Rect.top = rc.top + row * rowHeight;
            item.Rect.bottom = item.Rect.top + rowHeight;
            DrawItem(dc, item, &x, maxWidth, kTabMultiRow, false);
        }
    } else {
        int x = start;
        if (m_nFirstVisible < 0 || (m_dwStyle & kTabEqualWidth)) {
            if (m_nFirstVisible < 0 && !(m_dwStyle & kTabEqualWidth))
                x += 2 * m_nOverlap;
            m_nFirstVisible = 0;
            m_dwStyle &= ~kTabScrollLeft;
        }
        const int unit = freeWidth / std::max(count, 1);
        if (unit < 1)
            return;
        const UINT fixed = (m_dwStyle & kTabEqualWidth) ? kTabEqualWidth : 0;
        for (int i = m_nFirstVisible; i < count; ++i) {
            CoolTabItem& item = *m_Tabs[static_cast<size_t>(i)];
            item.Rect.top = rc.top;
            item.Rect.bottom = rc.bottom;
            DrawItem(dc, item, &x, unit, fixed, false);
            if (m_nOverlap < 6)
                x -= m_nOverlap;
        }
    }
    const UINT rowFlag = m_dwStyle & kTabMultiRow;
    for (int index : {static_cast<int>(m_nCurSel), static_cast<int>(m_nHotTab)})
        if (index >= 0 && index < count && (rowFlag || index >= m_nFirstVisible)) {
            int unused = 0;
            DrawItem(dc, *m_Tabs[static_cast<size_t>(index)], &unused, 0, 1 | rowFlag, false);
        }
}

void CQuorCoolTab::PaintStrip(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    CFont* old = StripFont() ? dc->SelectObject(StripFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    DrawBackground(dc, rc);

    int x = rc.left;
    for (size_t i = 0; i < m_LeftItems.size(); ++i) {
        CoolTabItem& item = *m_LeftItems[i];
        item.Rect.top = rc.top;
        item.Rect.bottom = rc.bottom;
        DrawItem(dc, item, &x, rc.Width(), 0, true);
        if (i == 0 && m_Stock.marketType != 0) {
            const int h = item.Rect.bottom - item.Rect.top;
            CRect band(item.Rect.left, rc.top + h + 3, item.Rect.right, rc.top + 2 * h + 3);
            dc->SetTextColor(GetPublicData()->m_colors[kCodeColourItem].GetColor());
            dc->DrawText(m_Stock.GetCodeString(), &band, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
    }
    const int start = m_LeftItems.empty() ? x + 5 : x;
    const int rightWidth = RightWidth(dc);
    DrawPageTabs(dc, rc, start, rc.right - rightWidth);

    int right = rc.right - rightWidth;
    const int rowBottom = (m_dwStyle & kTabMultiRow) ? rc.top + rc.Height() / std::max<int>(m_nRows, 1) : rc.bottom;
    for (auto& item : m_RightItems) {
        item->Rect.top = rc.top;
        item->Rect.bottom = rowBottom;
        DrawItem(dc, *item, &right, rc.Width(), 2, false);
    }
    if (old)
        dc->SelectObject(old);
}

void CQuorCoolTab::OnPaint()
{
    CPaintDC paint(this);
    if (IsListMode())
        return;
    CMemoryDC dc(&paint);
    PaintStrip(&dc);
}

// ---------------------------------------------------------------- hit testing

int CQuorCoolTab::HitTest(int group, int x, int y) const
{
    const CPoint point(x, y);
    if (group != 1) {
        const auto& items = group == 0 ? m_LeftItems : m_RightItems;
        for (size_t i = 0; i < items.size(); ++i)
            if (CRect(items[i]->Rect).PtInRect(point))
                return static_cast<int>(i);
        return -1;
    }
    if (m_nFirstVisible < 0)
        return -1;
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    for (int i = m_nFirstVisible; i < static_cast<int>(m_Tabs.size()); ++i) {
        const CRect rect(m_Tabs[static_cast<size_t>(i)]->Rect);
        if (!(m_dwStyle & kTabMultiRow) && rect.left > client.right)
            break;
        if (m_nEndTab != -1 && i >= m_nEndTab)
            break;
        if (rect.PtInRect(point))
            return i;
    }
    return -1;
}

int CQuorCoolTab::HitScrollZone(int x, int y) const
{
    if (!(m_dwStyle & (kTabScrollLeft | kTabScrollRight)) || !GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    if ((m_dwStyle & kTabScrollRight) && x >= client.right - kScrollZoneWidth && x < client.right)
        return 2;
    if ((m_dwStyle & kTabScrollLeft) && m_nFirstVisible >= 0 && m_nFirstVisible < static_cast<int>(m_Tabs.size())) {
        const int left = m_Tabs[static_cast<size_t>(m_nFirstVisible)]->Rect.left - 24;
        if (x >= left && x < left + kScrollZoneWidth && y >= client.top && y < client.bottom)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- mouse

LRESULT CQuorCoolTab::Notify(UINT message, WPARAM wParam, int code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    CoolTabNotice notice{code, this};
    return parent->SendMessage(message, wParam, reinterpret_cast<LPARAM>(&notice));
}

void CQuorCoolTab::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (nFlags != 0x201)
        if (auto* table = dynamic_cast<CTableBaseWnd*>(GetParent()))
            table->ActivateOwnerView();
    CoolTabNotice notice{kTabItemRan, this};
    if (const int left = HitTest(0, point.x, point.y); left >= 0) {
        ExecuteItem(GetParent(), &notice, m_LeftItems[static_cast<size_t>(left)].get());
        return;
    }
    if (const int right = HitTest(2, point.x, point.y); right >= 0) {
        CoolTabItem* item = m_RightItems[static_cast<size_t>(right)].get();
        if (item->Kind & 0x200000)
            InvalidateRect(&item->Rect);
        ExecuteItem(GetParent(), &notice, item);
        return;
    }
    const int tab = HitTest(1, point.x, point.y);
    if (tab < 0 || OnArrowClick(point.x, point.y))
        return;
    if (tab == m_nCurSel && !(m_Tabs[static_cast<size_t>(tab)]->Flags & kTabItemNotifyAgain))
        return;
    SetCurSel(tab, TRUE);
    Invalidate();
    Notify(g_msgTabActiveChange, static_cast<WPARAM>(tab), kTabSelected);
    Notify(g_msgTabActiveChange, static_cast<WPARAM>(tab), kTabSelectedAgain);
}

void CQuorCoolTab::OnLButtonDblClk(UINT, CPoint point)
{
    const int tab = HitTest(1, point.x, point.y);
    if (tab < 0)
        return;
    SetCurSel(tab, TRUE);
    Invalidate();
    Notify(g_msgTabActiveChange, static_cast<WPARAM>(tab), kTabSelectedAgain);
}

void CQuorCoolTab::OnMouseMove(UINT, CPoint point)
{
    ::SetCursor(KxLoadStandardCursor(IDC_ARROW));
    const int tab = HitTest(0, point.x, point.y) < 0 ? HitTest(1, point.x, point.y) : -1;
    const int16_t previous = m_nHotTab;
    m_nHotTab = static_cast<int16_t>(tab);
    if (tab >= 0)
        Notify(g_msgTabActiveChange, reinterpret_cast<WPARAM>(m_Tabs[static_cast<size_t>(tab)].get()), kTabHover);
    if (previous != m_nHotTab)
        Invalidate();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
}

void CQuorCoolTab::OnMouseLeave()
{
    m_nHotTab = -1;
    Invalidate();
}

void CQuorCoolTab::ChooseFromList(int chosen)
{
    if (chosen <= 0)
        return;
    const int index = chosen - 1;
    if (IsListMode()) {
        m_pListBox->SetCurSel(index);
    } else {
        m_nCurSel = static_cast<int16_t>(index);
        EnsureVisible(index);
        Invalidate();
    }
    Notify(g_msgTabActiveChange, static_cast<WPARAM>(index), kTabSelected);
}

void CQuorCoolTab::OnRButtonDown(UINT, CPoint point)
{
    const int count = static_cast<int>(m_Tabs.size());
    switch (HitScrollZone(point.x, point.y)) {
    case 2:
        ChooseFromList(ShowTabListMenu(m_nEndTab >= 0 && m_nEndTab < count ? m_nEndTab : count - 1, count));
        return;
    case 1:
        ChooseFromList(ShowTabListMenu(0, std::max<int>(m_nFirstVisible, 0)));
        return;
    default:
        break;
    }
    if (const int left = HitTest(0, point.x, point.y); left >= 0) {
        CoolTabNotice notice{kTabLeftItemRightClick, this};
        ExecuteItem(GetParent(), &notice, m_LeftItems[static_cast<size_t>(left)].get());
        return;
    }
    const int tab = HitTest(1, point.x, point.y);
    const int previous = tab >= 0 ? m_nCurSel : kTabNoTabHit;
    if (tab >= 0) {
        SetCurSel(tab, TRUE);
        Invalidate();
    }
    Notify(g_msgTabRButtonUp, static_cast<WPARAM>(tab >= 0 ? tab : kTabNoTabHit), previous);
}

int CQuorCoolTab::ShowTabListMenu(int start, int end)
{
    const int count = GetItemCount();
    start = start == -1 ? 0 : start;
    end = end == -1 ? count : std::min(end, count);
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = std::max(start, 0); i < end; ++i) {
        const std::string text = IsListMode() ? std::string() : m_Tabs[static_cast<size_t>(i)]->Text;
        char line[160];
        snprintf(line, sizeof line, "%i、%s", i + 1, text.c_str());
        menu.AppendMenu(MF_STRING | (i == GetCurSel() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), line);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    return static_cast<int>(
        TrackReturnMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, this));
}

// ---------------------------------------------------------------- archive

CoolTabArchiveHooks& GetCoolTabArchiveHooks()
{
    static CoolTabArchiveHooks hooks;
    return hooks;
}

void CQuorCoolTab::Serialize(CArchive& ar)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    const bool host = parent && parent->IsKindOf(RUNTIME_CLASS(CKxTabManagerView));
    auto& linked = GetCoolTabArchiveHooks().serializeLinkedView;
    if (ar.IsStoring()) {
        const int count = static_cast<int>(m_Tabs.size());
        if (count <= 1) {
            ar << static_cast<BYTE>(0);
            return;
        }
        const bool currentValid = m_nCurSel >= 0 && m_nCurSel < count;
        ar << static_cast<BYTE>(1) << static_cast<int32_t>(count - (currentValid ? 1 : 0));
        for (int i = 0; i < count; ++i) {
            if (i == m_nCurSel)
                continue;
            const CoolTabItem& tab = *m_Tabs[static_cast<size_t>(i)];
            ar << tab.Text;
            const bool withView = host && linked && tab.Data &&
                                  static_cast<CObject*>(tab.Data)->IsKindOf(RUNTIME_CLASS(CViewCutPage));
            ar << static_cast<BYTE>(withView ? 1 : 0);
            if (withView)
                linked(parent, tab.Data, ar);
        }
        return;
    }
    BYTE present = 0;
    ar >> present;
    if (!present)
        return;
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        BYTE withView = 0;
        ar >> text >> withView;
        // A record is read even without a tab host, into a throw-away view,
        // so the rest of the page file stays in step.
        if (withView && linked)
            linked(host ? parent : nullptr, nullptr, ar);
    }
}
