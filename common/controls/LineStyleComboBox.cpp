#include "LineStyleComboBox.h"

#include <algorithm>

#include "kxplat/Dc.h"
#include "kxplat/WindowDc.h"

namespace linestylecombo {

constexpr COLORREF kSelectionFrame = 0xFA7D00;
constexpr COLORREF kWhite = 0xFFFFFF;

void FrameLine(CDC& dc, const RECT& rect, COLORREF color)
{
    CBrush brush(color);
    dc.FrameRect(&rect, &brush);
}

}  // namespace linestylecombo

int CLineStyleComboBox::AddStyle(const LineStyleEntry* pEntry)
{
    auto& copy = m_entries.emplace_back(std::make_unique<LineStyleEntry>(pEntry ? *pEntry : LineStyleEntry{}));
    const int index = AddString(reinterpret_cast<LPCSTR>(copy.get()));
    if (index >= 0)
        SetItemData(index, reinterpret_cast<DWORD_PTR>(copy.get()));
    return index;
}

const LineStyleEntry* CLineStyleComboBox::Entry(int nIndex) const
{
    return reinterpret_cast<const LineStyleEntry*>(GetItemData(nIndex));
}

template <class Match>
int CLineStyleComboBox::SelectFirst(Match match)
{
    for (int i = 0; i < GetCount(); ++i)
        if (const LineStyleEntry* entry = Entry(i); entry && match(*entry)) {
            SetCurSel(i);
            return i;
        }
    SetCurSel(-1);
    return -1;
}

int CLineStyleComboBox::SelectByValue(const LineStyleEntry* pEntry)
{
    if (!pEntry)
        return SelectFirst([](const LineStyleEntry&) { return false; });
    return SelectFirst([value = pEntry->nValue](const LineStyleEntry& e) { return e.nValue == value; });
}

int CLineStyleComboBox::SelectByTag(const void* pTag)
{
    return SelectFirst([pTag](const LineStyleEntry& e) { return e.pTag == pTag; });
}

void CLineStyleComboBox::RemoveAll()
{
    if (m_hWnd)
        ResetContent();
    m_entries.clear();
}

void CLineStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    lpMeasureItemStruct->itemHeight = UINT(metrics.tmHeight + metrics.tmExternalLeading);
}

void CLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace linestylecombo;
    const auto* entry = reinterpret_cast<const LineStyleEntry*>(lpDrawItemStruct->itemData);
    if (int(lpDrawItemStruct->itemID) == -1 || !entry)
        return;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect item = lpDrawItemStruct->rcItem;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const bool labelled = entry->szText[0] != '\0';
    const int sample = (labelled ? item.Height() : item.Width()) - 2;
    const int middle = item.top + item.Height() / 2;
    switch (m_nMode) {
    case kColors: {
        CRect swatch(item.left, item.top, item.left + sample, item.bottom);
        swatch.DeflateRect(1, 1);
        dc.FillSolidRect(&swatch, COLORREF(entry->nValue));
        break;
    }
    case kPenStyles: {
        CPen pen(entry->nValue, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(item.left + 1, middle);
        dc.LineTo(item.left + sample, middle);
        dc.SelectObject(old);
        break;
    }
    default: {
        const int height = std::max(entry->nValue, 1);
        dc.FillSolidRect(item.left + 1, middle - height / 2, sample, height, RGB(0, 0, 0));
        break;
    }
    }
    if (labelled) {
        CFont* oldFont = dc.SelectObject(GetFont());
        const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
        CRect text(item.left + item.Height(), item.top, item.right, item.bottom);
        dc.DrawText(entry->szText, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(oldText);
        dc.SelectObject(oldFont);
    }
    const UINT action = lpDrawItemStruct->itemAction;
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
        FrameLine(dc, item, kSelectionFrame);
    else if (!selected && (action & ODA_SELECT))
        FrameLine(dc, item, kWhite);
    dc.SetBkMode(oldMode);
}
