// The status window's layout and painting.
#include "StatusWnd.h"

#include "DlgToolBarBase.h"
#include "StatusResources.h"

#include <CommDataManager.h>
#include <DrawHelpers.h>
#include <PublicData.h>
#include <SkinBitmap.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/ImageList.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

constexpr int kIndexFontId = 2001;  // "指数条"
constexpr COLORREF kClockBox = RGB(0x24, 0x24, 0x24);
constexpr COLORREF kStatusGroundTop = RGB(58, 62, 72);
constexpr COLORREF kStatusGroundBottom = RGB(24, 26, 32);
constexpr int kIconPlaceStep = 19;
constexpr int kIconPlaceWidth = 20;
constexpr int kGlyphSize = 6;

COLORREF StatusSettingsColour(int item) { return GetPublicData()->m_colors[size_t(item)].m_color; }

int StatusColumnsShown(const StatusIndexTable* table)
{
    if (!table || !table->m_showThird)
        return 2;
    return table->m_showFourth ? 4 : 3;
}

// The slot's colour: a fall always in the fall colour, else the slot's own
// item, else by the sign (-1).
COLORREF StatusSlotColour(const StatusIndexSlot& slot)
{
    if (!slot.text.empty() && slot.text[0] == '-')
        return StatusSettingsColour(10);
    if (slot.colourItem)
        return StatusSettingsColour(slot.colourItem);
    return static_cast<COLORREF>(-1);
}

// Characters, a double-byte character counting once.
int StatusTextCharacters(std::string_view text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); i += kx::CharLength(text, i))
        ++count;
    return count;
}

// Written by the paint of the index line only.
StatusLineEnds g_statusLineEnds;

CImageList& StatusIcons()
{
    static CImageList icons;
    if (!icons.GetSafeHandle())
        icons.Create(IDB_STATUS_ICONS, kStatusIconSize, 0, kStatusIconMask);
    return icons;
}

}  // namespace

const StatusLineEnds& GetStatusLineEnds() { return g_statusLineEnds; }

void DrawStatusIndexTexts(CDC* dc, RECT* rect, int measure)
{
    StatusIndexSlots* slots = GetStatusIndexSlots();
    if (!dc || !rect || !slots) {
        if (rect)
            rect->left = 0;
        return;
    }
    StatusLineEnds& ends = g_statusLineEnds;
    const int columns = StatusColumnsShown(StatusIndexTablePointer());
    int x = rect->left + 3;
    const int top = rect->top - 2;
    for (int column = 0; column < columns; ++column) {
        for (int part = 0; part < kSlotParts; ++part) {
            const StatusIndexSlot& slot = (*slots)[size_t(column * kSlotParts + part)];
            // The change keeps its sign; elsewhere the colour tells the direction.
            const BOOL keepSign = part == kSlotChange ? TRUE : FALSE;
            const int width = DrawValueText(dc, slot.text, x, top, StatusSlotColour(slot), FALSE, TRUE, keepSign, FALSE,
                                            rect->right, rect->bottom, 0, static_cast<COLORREF>(-1));
            x += width + (part == kSlotName ? 2 : 7);
        }
        if (measure == 0 && column < 3) {
            ends.blocks[column] = x;
            x += 3;
        }
    }
    if (measure != 0)
        return;
    for (int column = columns; column < 3; ++column)
        ends.blocks[column] = 0;
    const bool moved = ends.line != x;
    ends.line = x;
    rect->left = moved ? 1 : 0;
}

CFont* CStatusWnd::DisplayFont() const
{
    FontItem* item = GetPublicData()->GetFontItem(kIndexFontId);
    return item && item->m_font ? item->m_font.get() : nullptr;
}

CSize CStatusWnd::CharSize()
{
    CClientDC dc(this);
    CFont* old = DisplayFont() ? dc.SelectObject(DisplayFont()) : nullptr;
    const CSize size = dc.GetTextExtent("播");
    if (old)
        dc.SelectObject(old);
    return size;
}

void CStatusWnd::Layout(int flag)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    client.top += 2;
    client.bottom -= 1;
    const CSize ch = CharSize();
    if (flag == 0) {
        auto* bar = dynamic_cast<CDlgToolBarBase*>(GetParent());
        if (bar && bar->m_sizeCurrent.cy > 0 && bar->m_sizeCurrent.cy != ch.cy + 14) {
            bar->m_sizeCurrent.cy = ch.cy + 14;
            bar->RelayoutFrame();
        }
        Layout(1);
        return;
    }
    const bool tickerVisible = m_pTicker && m_pTicker->m_hWnd && m_pTicker->GetParent() == this &&
                               m_pTicker->IsWindowVisible() && m_pTable && !m_pTable->m_showThird &&
                               !m_pTable->m_showFourth;
    // The fixed text is measured in characters of the width of "播".
    const int characters = StatusTextCharacters(kFixedText);
    m_rcText = CRect(client.left, client.top, client.left + (characters ? characters * ch.cx + 4 : 0), client.bottom);
    const StatusLineEnds& ends = GetStatusLineEnds();
    m_rcIndex = CRect(m_rcText.right, client.top - 2, std::max<int>(m_rcText.right, ends.line), client.bottom);
    if (!m_optRedGreen && tickerVisible)
        m_rcBreadth.SetRectEmpty();
    else
        m_rcBreadth = CRect(m_rcIndex.right, client.top + 3, m_rcIndex.right + m_breadthWidth + 1, client.bottom);
    m_rcClock = CRect(client.right - 5 * ch.cx, client.top, client.right, client.bottom);
    const int iconWidth = kIconPlaceWidth * (1 + (m_optDispInfo ? 1 : 0) + (m_optDispAlarm ? 1 : 0));
    m_rcIcons = CRect(m_rcClock.left - 1 - iconWidth, client.top + 1, m_rcClock.left - 1, client.bottom - 1);
    int tickerLeft = m_rcIndex.right + 1;
    if (tickerLeft >= m_rcIcons.left - 2)
        tickerLeft = ends.blocks[1] + 1;
    m_rcTicker = CRect(tickerLeft, 4, m_rcIcons.left - 2 - m_rcBreadth.Width(), client.bottom - 5);
    if (m_pTicker && m_pTicker->m_hWnd && m_pTicker->GetParent() == this)
        m_pTicker->MoveWindow(&m_rcTicker);
    Invalidate(FALSE);
}

BOOL CStatusWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CStatusWnd::PaintBackground(CDC& dc, const CRect& client)
{
    if (DrawFaceBitmap(&dc, client.left, client.top, client.Width(), client.Height(), "toolbar_back3.bmp", 3))
        return;
    // Without the skin picture: a dark vertical gradient.
    GradientFillRect(&dc, &client, kStatusGroundTop, kStatusGroundBottom, TRUE);
}

void CStatusWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CFont* old = DisplayFont() ? dc.SelectObject(DisplayFont()) : nullptr;
    PaintBackground(dc, client);

    CRect line = m_rcIndex;
    if (m_rcBreadth.right > 0)
        line.right = m_rcBreadth.right - 2;
    else
        line.right = client.right;
    DrawStatusIndexTexts(&dc, &line, 0);
    const bool moved = line.left != 0;

    const StatusLineEnds& ends = GetStatusLineEnds();
    const bool narrowLine = m_pTable && !m_pTable->m_showThird && !m_pTable->m_showFourth;
    if (narrowLine && m_rcBreadth.right > ends.blocks[1] && m_optRedGreen)
        PaintBreadthBars(dc, m_rcIcons.left - (kBreadthBarWidth + 4));
    PaintIcons(dc);
    PaintClock(dc);
    if (!m_rcText.IsRectEmpty()) {
        const COLORREF previous = dc.SetTextColor(StatusSettingsColour(6));
        CRect text = m_rcText;
        dc.DrawText(kFixedText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(previous);
    }
    if (old)
        dc.SelectObject(old);
    if (moved)
        Layout(1);
}

void CStatusWnd::PaintBreadthBar(CDC& dc, int x0, int x1, int top, const Breadth& breadth)
{
    const int width = x1 - x0;
    dc.FillSolidRect(x0 - 1, top - 1, width + 2, 5 + 2, RGB(0, 0, 0));
    const int total = breadth.values[5];
    int rising = 0, flat = 0;
    if (total > 0) {
        rising = int(int16_t(breadth.values[0] * width / total));
        flat = int(int16_t((total - breadth.values[0] - breadth.values[1]) * width / total));
    }
    // A segment whose width comes out negative is left out.
    rising = std::max(rising, 0);
    flat = std::max(flat, 0);
    const int falling = std::max(width - rising - flat, 0);
    dc.FillSolidRect(x0, top, rising, 5, RGB(255, 0, 0));
    dc.FillSolidRect(x0 + rising, top, flat, 5, RGB(255, 255, 255));
    dc.FillSolidRect(x0 + rising + flat, top, falling, 5, RGB(0, 255, 0));

    CBitmap glyphs;
    if (!glyphs.LoadBitmap(IDB_STATUS_TREND_GLYPHS))
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&glyphs);
    for (int i = 0; i < 8; ++i) {
        const int code = breadth.trend[i];
        if (code >= 1 && code <= 6)
            dc.BitBlt(x0 + i * 7, top + 5 + 2, kGlyphSize, kGlyphSize, &memory, kGlyphSize * (code - 1), 0, SRCCOPY);
    }
    memory.SelectObject(previous);
}

void CStatusWnd::PaintBreadthBars(CDC& dc, int left)
{
    const int x0 = left + 4;
    const int x1 = x0 + (kBreadthBarWidth - 12) / 2 - 2;
    const int top = m_rcBreadth.top;
    PaintBreadthBar(dc, x0, x1, top, m_breadth[0]);
    const int second = x1 + 6;
    PaintBreadthBar(dc, second, second + (x1 - x0), top, m_breadth[1]);
}

void CStatusWnd::PaintIcons(CDC& dc)
{
    if (m_rcIcons.IsRectEmpty())
        return;
    int pending = 0;
    const bool connected = (GetCommDataManager().CountConnections(&pending) & 0xFFFF) != 0;
    const int top = m_rcIcons.top + (m_rcIcons.Height() - kStatusIconSize) / 2;
    const int images[] = {connected ? kIconConnected : kIconDisconnected, m_blinkPhase ? kIconAlarmLit : kIconAlarm,
                          kIconPrompts};
    const char* skins[] = {connected ? "con_sucess.bmp" : "con_fail.bmp", nullptr, nullptr};
    for (int place = 0; place < 3; ++place) {
        const int x = m_rcIcons.left + 2 + place * kIconPlaceStep;
        if (skins[place] && DrawFaceBitmap(&dc, x, m_rcIcons.top + (m_rcIcons.Height() - 17) / 2, 17, 17, skins[place], 4))
            continue;
        StatusIcons().Draw(&dc, images[place], CPoint(x, top), ILD_TRANSPARENT);
    }
}

void CStatusWnd::PaintClock(CDC& dc)
{
    if (m_rcClock.IsRectEmpty())
        return;
    dc.FillSolidRect(&m_rcClock, kClockBox);
    dc.Draw3dRect(&m_rcClock, kClockBox, kClockBox);
    CRect text = m_rcClock;
    const COLORREF previous = dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(m_clock, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(previous);
}
