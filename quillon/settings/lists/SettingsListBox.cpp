#include "SettingsListBox.h"

#include <algorithm>
#include <cstdio>

#include "ColorPalette.h"
#include "ControlResources.h"
#include "PublicData.h"
#include "RegisteredMessages.h"
#include "kxplat/ColorDialog.h"
#include "kxplat/Dc.h"
#include "kxplat/FontDialog.h"
#include "kxplat/Input.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WindowDc.h"

namespace settingslist {

constexpr int kBackgroundColor = 4;
constexpr int kInfoBackgroundColor = 83;
constexpr int kInfoTextColor = 84;
constexpr int kInfoFontId = 2009;
constexpr COLORREF kSelectionFrame = 0xFA7D00;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kNarrowWidth = 18;  // check boxes and narrow buttons
constexpr int kSwatchWidth = 60;
constexpr int kButtonLetters = 10;
constexpr int kTextHotLetters = 6;
constexpr DWORD kPaletteStyle = 0x90000001;
constexpr int kPaletteWidth = 300;
constexpr int kPaletteHeight = 200;
constexpr int kCompileDragDataText = 0x1006;
constexpr int kImageWidth = 16;
constexpr COLORREF kImageMask = 0x0000FF;

COLORREF SettingColor(int id) { return GetPublicData()->m_colors[size_t(id)].GetColor(); }

bool IsColorLine(const SettingsItem& item)
{
    switch (item.nKind) {
    case SettingsItem::kFont:
    case SettingsItem::kOption:
    case SettingsItem::kText:
    case SettingsItem::kCommandText:
    case SettingsItem::kInert: return false;
    default: return true;
    }
}

bool IsButtonLine(const SettingsItem& item) { return item.nKind == SettingsItem::kFont || item.nKind == SettingsItem::kOption; }
bool IsTextLine(const SettingsItem& item) { return item.nKind == SettingsItem::kText || item.nKind == SettingsItem::kCommandText; }
int16_t SettingId(const SettingsItem& item) { return int16_t(item.nId & 0xFFFF); }

void FrameLine(CDC& dc, const RECT& rect, COLORREF color)
{
    CBrush brush(color);
    dc.FrameRect(&rect, &brush);
}

// The sample of a line colour across the swatch's middle, in the inverse colour.
void DrawPenSample(CDC& dc, const CRect& swatch, const ColorItem& color)
{
    const int margin = swatch.Width() / 5;
    const int y = swatch.top + swatch.Height() / 2;
    CPen pen(color.m_value1, color.m_value2, color.GetInverseColor());
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(swatch.left + margin, y);
    dc.LineTo(swatch.right - margin, y);
    dc.SelectObject(old);
}

}  // namespace settingslist

SettingsListServices& SettingsListServices::Get()
{
    static SettingsListServices services;
    return services;
}

BEGIN_MESSAGE_MAP(CSettingsListBox, CListBox)
    ON_CONTROL_REFLECT(LBN_SELCHANGE, &CSettingsListBox::OnSelChange)
    ON_CONTROL_REFLECT(LBN_DBLCLK, &CSettingsListBox::OnDblClk)
    ON_MESSAGE(WM_SETTINGS_SELECTED, &CSettingsListBox::OnSetSelectedValue)
    ON_MESSAGE(WM_SETTINGS_SET_COLOR_2, &CSettingsListBox::OnSetSelectedValue)
    ON_MESSAGE(WM_SETTINGS_SET_COLOR_3, &CSettingsListBox::OnSetSelectedValue)
    ON_MESSAGE(WM_SETTINGS_CLEAR, &CSettingsListBox::OnClear)
    ON_MESSAGE(WM_PALETTE_SELECT, &CSettingsListBox::OnPaletteSelect)
    ON_MESSAGE(WM_PALETTE_CANCEL, &CSettingsListBox::OnPaletteCancel)
    ON_MESSAGE(WM_PALETTE_MORE_COLORS, &CSettingsListBox::OnPaletteMoreColors)
    ON_MESSAGE(WM_PALETTE_LINE_STYLE, &CSettingsListBox::OnPaletteLineStyle)
END_MESSAGE_MAP()

CSettingsListBox::CSettingsListBox()
{
    RegisterControlResources();
    m_images.Create(kSettingsCheckBitmapId, settingslist::kImageWidth, 0, settingslist::kImageMask);
}

CSettingsListBox::~CSettingsListBox() = default;

int CSettingsListBox::InsertItem(int nIndex, const SettingsItem* pItem)
{
    auto& copy = m_items.emplace_back(pItem ? std::make_unique<SettingsItem>(*pItem) : std::make_unique<SettingsItem>());
    // An owner-drawn list without strings keeps the record as the line.
    return InsertString(nIndex, reinterpret_cast<LPCSTR>(copy.get()));
}

void CSettingsListBox::DeleteItem(int nIndex)
{
    auto* record = reinterpret_cast<SettingsItem*>(GetItemData(nIndex));
    if (DeleteString(UINT(nIndex)) == LB_ERR)
        return;
    std::erase_if(m_items, [record](const auto& item) { return item.get() == record; });
}

void CSettingsListBox::RemoveAll()
{
    ResetContent();
    m_items.clear();
}

int CSettingsListBox::CreatePopupList(int* pOpenFlag, DWORD dwStyle, const RECT* pRect, CWnd* pOwner)
{
    if (!pRect || !CreateControl("LISTBOX", "", dwStyle | WS_CHILD, *pRect, pOwner, 0, WS_EX_TOPMOST))
        return 0;
    m_pOpenFlag = pOpenFlag;
    SetOwner(pOwner);
    int tabStop = 30;
    SetTabStops(1, &tabStop);
    SetParent(nullptr);
    ModifyStyle(WS_CHILD, WS_POPUP);
    return 1;
}

bool CSettingsListBox::IsInfoList() const
{
    const int id = GetDlgCtrlID();
    return std::ranges::find(kInfoListIds, id) != std::end(kInfoListIds);
}

int CSettingsListBox::WidthOfA(CDC& dc) const { return dc.GetTextExtent("A", 1).cx; }

int CSettingsListBox::ControlWidth(const SettingsItem& item, CDC& dc) const
{
    using namespace settingslist;
    if (IsButtonLine(item))
        return item.nStyle == 1 ? kNarrowWidth : kButtonLetters * WidthOfA(dc);
    return IsTextLine(item) ? 0 : kSwatchWidth;
}

int CSettingsListBox::HotWidth(const SettingsItem& item) const
{
    using namespace settingslist;
    CClientDC dc(const_cast<CSettingsListBox*>(this));
    CFont* old = dc.SelectObject(GetFont());
    int width = kSwatchWidth;
    if (IsButtonLine(item))
        width = item.nStyle == 1 ? kNarrowWidth : kButtonLetters * WidthOfA(dc);
    else if (IsTextLine(item))
        width = kTextHotLetters * WidthOfA(dc);
    dc.SelectObject(old);
    return width;
}

void CSettingsListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CClientDC dc(this);
    CFont* font = GetFont();
    if (GetDlgCtrlID() == kInfoListIds[0])
        font = GetPublicData()->m_fonts[settingslist::kInfoFontId - kFirstFontId].m_font.get();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (old)
        dc.SelectObject(old);
    lpMeasureItemStruct->itemHeight = UINT(metrics.tmHeight + metrics.tmExternalLeading);
}

void CSettingsListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace settingslist;
    const auto* item = reinterpret_cast<const SettingsItem*>(lpDrawItemStruct->itemData);
    if (int(lpDrawItemStruct->itemID) == -1 || !item || m_items.empty())
        return;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    CPublicData& settings = *GetPublicData();
    const CRect line = lpDrawItemStruct->rcItem;
    CFont* oldFont = dc.SelectObject(GetFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int width = ControlWidth(*item, dc);
    CRect control(line.left, line.top, line.left + width, line.bottom);
    control.DeflateRect(1, 1);
    std::string label = item->strText;
    const OptionItem* option = item->nKind == SettingsItem::kOption ? settings.GetOptionItem(SettingId(*item)) : nullptr;

    if (IsButtonLine(*item) && !(item->nKind == SettingsItem::kOption && item->nStyle == 1)) {
        dc.DrawFrameControl(&control, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
        const COLORREF oldText = dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(item->nKind == SettingsItem::kFont ? "字体设置" : "设置", &control, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(oldText);
        if (option)
            label += ": " + option->m_text;
    } else if (item->nKind == SettingsItem::kOption) {
        const bool checked = (settings.m_dwOptions & uint32_t(item->nValue)) != 0;
        m_images.Draw(&dc, checked ? 1 : 0, control.TopLeft(), ILD_NORMAL);
    } else if (IsColorLine(*item)) {
        CBrush brush(COLORREF(item->nValue));
        dc.FillRect(&control, &brush);
        CRect edge = control;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        const ColorItem* color = settings.GetColorItem(SettingId(*item));
        if (color && color->m_value1 >= 0 && color->m_value2 > 0)
            DrawPenSample(dc, control, *color);
    }

    if (!label.empty()) {
        CRect text(line.left + width, line.top, line.right, line.bottom);
        const bool infoText = item->nKind == SettingsItem::kCommandText || (item->nKind == SettingsItem::kText && item->nId != 0);
        const COLORREF oldText = dc.SetTextColor(infoText ? SettingColor(kInfoTextColor) : RGB(0, 0, 0));
        dc.DrawText(label, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(oldText);
    }

    const UINT action = lpDrawItemStruct->itemAction;
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
        FrameLine(dc, line, kSelectionFrame);
    else if (!selected && (action & ODA_SELECT))
        FrameLine(dc, line, IsTextLine(*item) ? SettingColor(kInfoBackgroundColor) : kWhite);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

SettingsItem* CSettingsListBox::GetSelectedItem() const
{
    const int line = GetCurSel();
    return line == LB_ERR ? nullptr : reinterpret_cast<SettingsItem*>(GetItemData(line));
}

void CSettingsListBox::RedrawSelected()
{
    CRect line;
    if (GetItemRect(GetCurSel(), &line) != LB_ERR)
        InvalidateRect(&line);
}

void CSettingsListBox::RefreshPages() const
{
    if (const auto& refresh = SettingsListServices::Get().refreshPages)
        refresh();
}

void CSettingsListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);
    // The owner learns of the click; the notice carries no usable position.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
}

BOOL CSettingsListBox::OnEraseBkgnd(CDC* pDC)
{
    if (!IsInfoList())
        return CListBox::OnEraseBkgnd(pDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, settingslist::SettingColor(settingslist::kInfoBackgroundColor));
    return TRUE;
}

void CSettingsListBox::OnSelChange()
{
    SettingsItem* item = GetSelectedItem();
    if (!item)
        return;
    CRect line;
    GetItemRect(GetCurSel(), &line);
    CRect hotArea(line.left, line.top, line.left + HotWidth(*item), line.bottom);
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SETTINGS_SELECTED, reinterpret_cast<WPARAM>(item), 0);
    if (!hotArea.PtInRect(cursor))
        return;
    switch (item->nKind) {
    case SettingsItem::kFont: OpenFontDialog(*item); break;
    case SettingsItem::kOption:
        if (item->nStyle == 1) {
            ToggleOption(*item);
        } else if (item->nStyle == 2) {
            OptionItem* option = GetPublicData()->GetOptionItem(settingslist::SettingId(*item));
            const auto& run = SettingsListServices::Get().runOptionDialog;
            if (!option || !run)
                break;
            const int result = run(option, this);
            RedrawSelected();
            if (result)
                RefreshPages();
        }
        break;
    case SettingsItem::kCommandText:
        if (const auto& run = SettingsListServices::Get().runViewCommand)
            run();
        break;
    case SettingsItem::kText:
    case SettingsItem::kInert: break;
    default: OpenPalette(*item, hotArea); break;
    }
}

void CSettingsListBox::OpenFontDialog(SettingsItem& item)
{
    FontItem* font = GetPublicData()->GetFontItem(settingslist::SettingId(item));
    if (!font)
        return;
    LOGFONT initial{};
    const bool hasFont = font->m_font && font->m_font->GetLogFont(&initial);
    CFontDialog dialog(hasFont ? &initial : nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    LOGFONT chosen{};
    dialog.GetCurrentFont(&chosen);
    auto made = std::make_unique<CFont>();
    if (!made->CreateFontIndirect(&chosen))
        return;
    font->m_font = std::move(made);
    char label[256];
    std::snprintf(label, sizeof label, " %s ( %s,%i. ) ", font->m_face.c_str(), chosen.lfFaceName, int(chosen.lfHeight));
    item.strText = label;
    RedrawSelected();
    RefreshPages();
}

void CSettingsListBox::ToggleOption(SettingsItem& item)
{
    CPublicData& settings = *GetPublicData();
    const OptionItem* option = settings.GetOptionItem(settingslist::SettingId(item));
    if (!option)
        return;
    if (settings.m_dwOptions & uint32_t(option->m_value)) {
        settings.ClearOptionBits(option->m_value, 0);
        item.nValue = 0;
    } else {
        settings.SetOptionBits(option->m_value, 0);
        item.nValue = option->m_value;
    }
    RedrawSelected();
}

void CSettingsListBox::OpenPalette(SettingsItem& item, const CRect& hotArea)
{
    const ColorItem* color = GetPublicData()->GetColorItem(settingslist::SettingId(item));
    if (!color)
        return;
    m_pPalette.reset();
    m_pPalette = std::make_unique<CFODropColorPalettePopupWnd>();
    CRect anchor = hotArea;
    ClientToScreen(&anchor);
    if (m_pPalette->ShowPopup(settingslist::kPaletteStyle, &anchor, this, color->GetColor(), settingslist::kPaletteWidth,
                              settingslist::kPaletteHeight))
        m_pPalette->SetSplitButton(color->m_value1 >= 0, TRUE);
    RedrawSelected();
}

void CSettingsListBox::OnDblClk()
{
    if (!IsPopup()) {
        SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
    const auto& activeFrame = SettingsListServices::Get().activePageFrame;
    CWnd* frame = activeFrame ? activeFrame() : nullptr;
    const int line = GetCurSel();
    if (!frame || line == LB_ERR)
        return;
    std::string text;
    GetText(line, text);
    frame->SendMessage(g_msgCompileDragData, settingslist::kCompileDragDataText, reinterpret_cast<LPARAM>(&text));
}

void CSettingsListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const SettingsItem* item = GetCurSel() == LB_ERR ? nullptr : GetSelectedItem();
    if (IsPopup() && GetCurSel() != LB_ERR) {
        if (nChar == VK_RETURN)
            OnDblClk();
        if (nChar == VK_RETURN || nChar == VK_ESCAPE)
            return;
    }
    if (item && settingslist::IsTextLine(*item)) {
        if (nChar == VK_RETURN) {
            if (item->nKind == SettingsItem::kCommandText) {
                if (const auto& run = SettingsListServices::Get().runViewCommand)
                    run();
            } else if (item->nId != 0 && GetParent()) {
                GetParent()->SendMessage(g_msgQuorCommData, reinterpret_cast<WPARAM>(this), LPARAM(item->nId));
            }
            return;
        }
        if (nChar != VK_UP && nChar != VK_DOWN)
            if (const auto& pass = SettingsListServices::Get().passKeyToChartPage)
                pass(nChar);
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSettingsListBox::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    if (IsPopup() && *m_pOpenFlag)
        DestroyWindow();
}

void CSettingsListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    if (IsPopup() && *m_pOpenFlag) {
        *m_pOpenFlag = 0;
        delete this;
    }
}

void CSettingsListBox::SetSelectedValue(COLORREF crValue)
{
    SettingsItem* item = GetSelectedItem();
    if (!item)
        return;
    item->nValue = int32_t(crValue);
    if (ColorItem* color = GetPublicData()->GetColorItem(settingslist::SettingId(*item)))
        color->m_color = crValue;
    RedrawSelected();
    RefreshPages();
}

LRESULT CSettingsListBox::OnSetSelectedValue(WPARAM wParam, LPARAM)
{
    SetSelectedValue(COLORREF(wParam));
    return 1;
}

LRESULT CSettingsListBox::OnClear(WPARAM, LPARAM)
{
    RemoveAll();
    return 0;
}

SettingsItem* CSettingsListBox::SelectedColorLine(ColorItem** ppColor) const
{
    SettingsItem* item = GetSelectedItem();
    if (!item || item->nKind != SettingsItem::kColor)
        return nullptr;
    *ppColor = GetPublicData()->GetColorItem(settingslist::SettingId(*item));
    return item;
}

LRESULT CSettingsListBox::OnPaletteSelect(WPARAM wParam, LPARAM)
{
    ColorItem* color = nullptr;
    SettingsItem* item = SelectedColorLine(&color);
    if (!item)
        return 1;
    item->nValue = int32_t(wParam);
    RedrawSelected();
    if (color) {
        color->m_color = COLORREF(wParam);
        RefreshPages();
    }
    return 1;
}

LRESULT CSettingsListBox::OnPaletteCancel(WPARAM, LPARAM) { return 1; }

LRESULT CSettingsListBox::OnPaletteMoreColors(WPARAM, LPARAM)
{
    ColorItem* color = nullptr;
    SettingsItem* item = SelectedColorLine(&color);
    if (!item || !color)
        return 1;
    CColorDialog dialog(color->GetColor(), CC_FULLOPEN, this);
    if (dialog.DoModal() == IDOK) {
        color->m_color = dialog.GetColor();
        item->nValue = int32_t(color->m_color);
        RedrawSelected();
        RefreshPages();
    }
    return 1;
}

LRESULT CSettingsListBox::OnPaletteLineStyle(WPARAM, LPARAM)
{
    ColorItem* color = nullptr;
    const auto& run = SettingsListServices::Get().runLineStyleDialog;
    if (!SelectedColorLine(&color) || !color || !run)
        return 0;
    if (run(color, this)) {
        RedrawSelected();
        RefreshPages();
    }
    return 0;
}
