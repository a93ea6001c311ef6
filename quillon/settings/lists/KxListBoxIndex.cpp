#include "KxListBoxIndex.h"

#include <cstring>

#include "PublicData.h"
#include "kxplat/Dc.h"
#include "kxplat/WindowDc.h"

namespace listboxindex {

constexpr int kInfoBackgroundColor = 83;
constexpr int kInfoTextColor = 84;
constexpr int kHighlightColor = 89;
constexpr int kInfoFontId = 2009;
constexpr int kTextGap = 2;

COLORREF SettingColor(int id) { return GetPublicData()->m_colors[size_t(id)].GetColor(); }
CFont* InfoFont() { return GetPublicData()->m_fonts[kInfoFontId - kFirstFontId].m_font.get(); }

}  // namespace listboxindex

IMPLEMENT_DYNCREATE(CKxListBoxIndex, CListBox)

UINT ActiveTabChangeMessage()
{
    static const UINT message = RegisterWindowMessage(kActiveTabChangeMessageName);
    return message;
}

CKxListBoxIndex::~CKxListBoxIndex() = default;

int CKxListBoxIndex::AddEntry(const void* pEntry)
{
    auto copy = std::make_unique<Entry>();
    if (pEntry)
        std::memcpy(copy->data(), pEntry, kEntrySize);
    const int line = AddString(reinterpret_cast<LPCSTR>(copy.get()));
    if (line >= 0)
        m_entries.push_back(std::move(copy));
    return line;
}

void CKxListBoxIndex::RemoveAll()
{
    if (m_hWnd)
        ResetContent();
    m_entries.clear();
}

std::string CKxListBoxIndex::EntryLabel(const Entry& entry)
{
    const auto* label = reinterpret_cast<const char*>(entry.data() + kLabelOffset);
    return std::string(label, strnlen(label, kEntrySize - kLabelOffset));
}

void CKxListBoxIndex::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CClientDC dc(this);
    CFont* font = listboxindex::InfoFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    if (old)
        dc.SelectObject(old);
    lpMeasureItemStruct->itemHeight = UINT(metrics.tmHeight + 4 * metrics.tmExternalLeading);
}

void CKxListBoxIndex::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace listboxindex;
    const auto* entry = reinterpret_cast<const Entry*>(lpDrawItemStruct->itemData);
    if (int(lpDrawItemStruct->itemID) == -1 || !entry || m_entries.empty())
        return;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect line = lpDrawItemStruct->rcItem;
    const UINT action = lpDrawItemStruct->itemAction;
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
        dc.FillSolidRect(&line, SettingColor(kHighlightColor));
    else if (!selected && (action & ODA_SELECT))
        dc.FillSolidRect(&line, SettingColor(kInfoBackgroundColor));
    CFont* font = InfoFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(selected ? RGB(255, 255, 255) : SettingColor(kInfoTextColor));
    CRect text(line.left + kTextGap, line.top, line.right, line.bottom);
    dc.DrawText(EntryLabel(*entry), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    if (oldFont)
        dc.SelectObject(oldFont);
    if (selected)
        dc.DrawFocusRect(&line);
}

void CKxListBoxIndex::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter and Esc would close the page's dialog while a line is chosen.
    if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && GetCurSel() != LB_ERR)
        return;
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CKxListBoxIndex::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, listboxindex::SettingColor(listboxindex::kInfoBackgroundColor));
    return TRUE;
}

void CKxListBoxIndex::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDblClk(nFlags, point);
    CWnd* parent = GetParent();
    CWnd* tabWindow = parent ? parent->GetParent() : nullptr;
    if (tabWindow) {
        ActiveTabChange change{-1, parent};
        tabWindow->SendMessage(ActiveTabChangeMessage(), WPARAM(GetCurSel()), reinterpret_cast<LPARAM>(&change));
    }
    for (CWnd* wnd = parent; wnd; wnd = wnd->GetParent())
        if (auto* page = dynamic_cast<InfoIndexPaneHost*>(wnd)) {
            page->HideIndexPane();
            break;
        }
}
