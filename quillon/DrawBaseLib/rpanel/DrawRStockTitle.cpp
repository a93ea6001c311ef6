/*
 * Paints a one-row strip with a security's code, name and status characters, and turns clicks on
 * it into a tip or a page command. SetStockList fills the row title and the cell, OnCommData takes
 * the status word out of a quote answer and asks for a redraw, and Draw records where the status
 * text landed so that OnLButtonDown can hit-test it. InitLayout has to run first: without a row
 * definition SetStockList writes no texts and Draw paints nothing.
 */
#include "DrawRStockTitle.h"

#include "QuoteAnswer.h"
#include "RPanelRecords.h"

#include <ChartDC.h>
#include <KxView.h>

#include <DrawHelpers.h>
#include <MainDataManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <cstring>

namespace drawrstocktitle {

constexpr int kNameColor = 6, kCodeColor = 7, kBackground = 4;
constexpr int kButtonWidth = 16;
constexpr int kSideInset = 4;
constexpr COLORREF kLinkColor = 0xFF0000;  // RGB(0, 0, 255)
constexpr UINT kPageCommand = 30068;
// Rightmost button first: the settings dialog, then the three palettes.
constexpr LPARAM kButtonParameters[] = {27, 59, 58, 57};
const char* const kPositionSections[] = {"第一位", "第二位", "第三位", "第四位"};
constexpr unsigned kTipStyle = 0x1010000;

// Position 0 is the low byte: 0x2E2E2E41 gives "A" at position 0 and "." at the other three.
char StatusChar(uint32_t status, int position)
{
    return char((status >> (8 * position)) & 0xFF);
}

}  // namespace drawrstocktitle

std::string BuildStatusTipText(const char status[4], const std::string& iniPath)
{
    std::string tip;
    for (int position = 0; position < 4; ++position) {
        const char c = status[position];
        if (c == '.')
            continue;
        std::string explanation;
        const char key[2] = {c, 0};
        // The section comes from the position and the key from the character, so one letter can
        // have a different explanation at each position.
        ReadProfileStringTo(drawrstocktitle::kPositionSections[position], key, explanation, iniPath.c_str());
        tip += std::string("[") + c + "] " + explanation + "\r\n";
    }
    return tip;
}

CDrawRStockTitle::CDrawRStockTitle(const RECT& rect) : CDrawRTable(rect)
{
    AddFlags(kTableRowTitles | kTableRowsFromDefinitions);
}

int CDrawRStockTitle::InitLayout(CKxView* view)
{
    using namespace drawrstocktitle;
    CellDefinitions columns(1), rows(1);
    columns[0].Init(0, "股票名称", CellDefinition::kEqualShare | CellDefinition::kFill, DT_LEFT,
                    SettingColor(kNameColor), nullptr, 0);
    rows[0].Init(0, "股票代码", CellDefinition::kKeepSign | CellDefinition::kEqualShare | CellDefinition::kValueCell,
                 DT_RIGHT, SettingColor(kNameColor), SettingColor(kCodeColor), 0);
    // The base class sets this count in SetStockList only for tables with column titles, so the
    // strip sets its single row itself.
    m_rowsInUse = 1;
    SetTableLayout(0, 1, 1, 1, SettingFont(2004), 6, 1, 1, SettingColor(17), SettingColor(18), columns, rows, view);
    if (view) {
        CRect client;
        view->GetClientArea(&client);
        // SetTableLayout has just derived this width from the row title's text, so the override
        // has to come after that call.
        m_rowTitleWidth = client.Width() / 2;
    }
    return 1;
}

void CDrawRStockTitle::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    // The base call also empties the cells, so the name can only be written after it.
    CDrawRTable::SetStockList(records, count, view);
    if (!records || count <= 0 || m_rowDefs.empty())
        return;
    m_rowDefs.front().SetText(records[0].code.GetCodeString().c_str());
    // The name may fill its array without a terminator, hence the bounded length.
    SetCellText(0, 0, std::string(records[0].name, strnlen(records[0].name, sizeof records[0].name)));
}

// Blanks keep their place, so "A..B" becomes "A", two spaces and "B", while "...." gives an empty
// string and Draw leaves the status out.
std::string CDrawRStockTitle::StatusText() const
{
    std::string text;
    bool blank = true;
    for (int position = 0; position < 4; ++position) {
        const char c = drawrstocktitle::StatusChar(m_status, position);
        text += c == '.' ? ' ' : c;
        blank = blank && (c == '.' || c == ' ');
    }
    return blank ? std::string() : text;
}

void CDrawRStockTitle::Draw(CChartDC* dc, const RECT* clip)
{
    using namespace drawrstocktitle;
    const StockCodeInfo* stock = GetStock();
    if (!dc || !clip || m_rowDefs.empty() || !stock)
        return;
    const CellDefinition& row = m_rowDefs.front();
    CFont* oldFont = nullptr;
    if (CFont* codeFont = FontOf(SettingFont(2020)))
        oldFont = dc->SelectObject(codeFont);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    if (row.valueColor)
        dc->SetTextColor(*row.valueColor);

    // The width follows the clip passed in and the height the table's own rectangle: a clip from 0
    // to 200 gives an area from 4 to 196.
    CRect area(clip->left + kSideInset, m_rect.top, clip->right - kSideInset, m_rect.bottom);
    dc->FillSolidRect(&area, *SettingColor(kBackground));
    const UINT format = row.format | DT_SINGLELINE | DT_VCENTER;
    const std::string code = stock->code.GetCodeString().substr(0, 6);
    CRect codeRect = area;
    codeRect.right = codeRect.left + dc->GetTextExtent(code).cx + 1;
    dc->DrawText(code, &codeRect, format);

    if (CFont* tableFont = FontOf(m_fontItem))
        dc->SelectObject(tableFont);
    const std::string name = stock->GetName();
    CRect nameRect(codeRect.right + 4, area.top, area.right, area.bottom);
    dc->DrawText(name, &nameRect, format);

    // Emptied on each paint, so a status that is no longer shown leaves no clickable area behind.
    m_statusRect.SetRectEmpty();
    const std::string status = StatusText();
    if (m_status != 0 && MarketType::ClassOf(stock->code.marketType) == MarketType::Securities && !status.empty()) {
        const std::string shown = " " + status;
        const int textWidth = dc->GetTextExtent(shown).cx;
        CRect statusRect(nameRect.left + dc->GetTextExtent(name).cx, area.top, 0, area.bottom);
        statusRect.right = statusRect.left + textWidth + 8;
        dc->SetTextColor(kLinkColor);
        dc->DrawText(shown, &statusRect, format | DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        statusRect.DeflateRect(2, 2);
        m_statusRect = statusRect;
        // For a text 30 wide the box was 38 and is 34 after deflating, so v is 12 and the
        // underline runs from 6 inside the left edge to 3 inside the right one.
        const int v = statusRect.Width() - textWidth + 8;
        dc->Draw3dRect(CRect(statusRect.left + v / 2, statusRect.bottom, statusRect.right - (v / 2) / 2,
                             statusRect.bottom),
                       kLinkColor, kLinkColor);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

BOOL CDrawRStockTitle::OnLButtonDown(UINT flags, int x, int y, LPARAM)
{
    using namespace drawrstocktitle;
    if (IsPastDay())
        return FALSE;
    const POINT point{x, y};
    // The link is tested before the table kind, so it answers whatever table lies in the lower
    // cut; the buttons need the cost distribution.
    if (m_status != 0 && m_statusRect.PtInRect(point)) {
        char status[4];
        for (int position = 0; position < 4; ++position)
            status[position] = StatusChar(m_status, position);
        const std::string tip = BuildStatusTipText(status, GetSysPath(SysPathSetting) + "sjsxxn.ini");
        ShowTipMessage(x, y, "信息提示", tip, 0, kTipStyle);
        return TRUE;
    }
    if (flags != kCostDistributionKind || !m_rect.PtInRect(point))
        return FALSE;
    for (int button = 0; button < 4; ++button) {
        // Counted from the right edge: with right at 300, button 0 covers 284 to 299 and button 1
        // covers 268 to 283, so x = 270 sends parameter 59.
        const int right = m_rect.right - button * kButtonWidth;
        if (x >= right - kButtonWidth && x < right) {
            if (CMainDataManager* manager = GetMainDataManager(m_pView))
                manager->RunPageCommand(kPageCommand, kButtonParameters[button]);
            return TRUE;
        }
    }
    return FALSE;
}

void CDrawRStockTitle::OnCommData(const CommNotify* notify, CKxView* view)
{
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    const StockQuoteAnswer answer = LocateStockQuote(*this, packet, 0);
    switch (answer.kind) {
    case StockQuoteAnswer::kIgnore:
        return;
    case StockQuoteAnswer::kQuote:
        m_status = kx::ReadAt<uint32_t>(packet.Bytes(), answer.tradeOffset + offsetof(TradeStateRecord, status));
        // The status is already stored here, so a pushed quote that finds GetState() false skips
        // only the redraw.
        if (answer.pushed && !GetState())
            return;
        break;
    case StockQuoteAnswer::kHistoryDay:
        // A history answer matters only while a past day is shown, and only if it is for that same
        // day.
        if (!IsPastDay() || IsOtherHistoryDay(view, answer.day))
            return;
        break;
    case StockQuoteAnswer::kOtherType:
        break;
    }
    RedrawTable(view);
}
