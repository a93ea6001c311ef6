/*
 * Turns the kind bits of a chart region into an ordered list of items and shows each as a title
 * row with a value row below it. SetupLayout builds the rows from ItemsOf and keeps the bits and
 * titles; ShowValues then takes values in that same order, so the layout has to come first.
 * Without a main data window ShowValues fits the width to the values and paints. With one it sends
 * the title and value pairs there as a single string. Start-up hands MakeCursorTable to the chart
 * regions as their factory.
 */
#include "DrawRCursorTable.h"
#include "CutRMainManager.h"

#include <ChartDC.h>
#include <CutBase.h>
#include <KxView.h>

#include <PublicData.h>
#include <RegisteredMessages.h>

#include <kxplat/Messages.h>

#include <algorithm>

namespace drawrcursortable {

constexpr uint32_t kStyle = 0x9F42;
constexpr int kTitleColor = 7, kVolumeRatioColor = 35;
constexpr int kWidthMargin = 8;
constexpr uint32_t kLeftGrowthOption = 0x100000;
constexpr uint16_t kValueFlags = CellDefinition::kEqualShare | CellDefinition::kValueCell;

// A value colour of 0 stands for no colour setting: SetupLayout then passes a null pointer instead
// of looking one up.
struct Item {
    const char* title;
    uint16_t valueFlags;
    int valueColor;
};

// The items of the kind bits, in order.
std::vector<Item> ItemsOf(int32_t bits)
{
    // Set for the kinds that show open, high, low and close; most choices below branch on it. The
    // order in which items are pushed is the order ShowValues expects its values in, so an item
    // added or moved here must be matched by the callers. Day bars alone give eleven items, from
    // 日期 to 数值, and so 22 table rows.
    const bool k = (bits & (kCursorTableDayBars | kCursorTableNetValue | kCursorTableRate)) != 0;
    const auto has = [bits](int32_t mask) { return (bits & mask) != 0; };
    std::vector<Item> items = {{"日期", kValueFlags, kTitleColor}};
    const char* second = k ? "开盘"
                         : has(kCursorTableMarketValue)                  ? "市值"
                         : has(kCursorTableTicks | kCursorTableLatest) ? "最新"
                                                                         : "指数";
    items.push_back({second, kValueFlags, 0});
    const char* third = k ? "最高" : has(kCursorTableMarketValue) ? "净值" : !has(kCursorTableTicks) ? "涨跌" : "涨跌    ";
    // This compares the whole word, not one bit: day bars combined with any other bit take the
    // leading arrow flag.
    const uint16_t thirdFlags =
        bits == kCursorTableDayBars ? kValueFlags : uint16_t(kValueFlags | CellDefinition::kLeadingArrow);
    items.push_back({third, thirdFlags, 0});
    if (k) {
        items.push_back({"最低", kValueFlags, 0});
        items.push_back({"收盘", kValueFlags, 0});
    } else if (has(kCursorTableMarketValue)) {
        items.push_back({"成本", kValueFlags, 0});
    } else if (has(kCursorTableLatest)) {
        items.push_back({"均价", kValueFlags, 0});
    }
    // The volume item is left out only when the day bar and tick bits are both set; either of them
    // alone keeps it.
    if (!(has(kCursorTableDayBars) && has(kCursorTableTicks))) {
        const char* volume = k ? "成交"
                             : has(kCursorTableMarketValue) ? "利率"
                             : has(kCursorTableTicks)       ? "跳动量"
                             : has(kCursorTableTrades)      ? "成交"
                                                            : "手数";
        items.push_back({volume, kValueFlags, kTitleColor});
    }
    if (has(kCursorTableLatest) && has(kCursorTableOpenInterest))
        items.push_back({"总持", kValueFlags, kVolumeRatioColor});
    if (k && !has(kCursorTableTicks))
        items.push_back({has(kCursorTableOpenInterest) ? "总持" : "金额", kValueFlags, 0});
    if (k)
        items.push_back({"涨跌", kValueFlags, 0});
    if (k && !has(kCursorTableOpenInterest | kCursorTableTicks | kCursorTableNoTurnover))
        items.push_back({"换手", kValueFlags, 0});
    if (k && has(kCursorTableNetValue))
        items.push_back({"净值", kValueFlags, 0});
    if (k && has(kCursorTableRate))
        items.push_back({"利率", kValueFlags, 0});
    if (k) {
        items.push_back({"振幅", kValueFlags, 0});
        items.push_back({"数值", kValueFlags, 0});
    }
    return items;
}

}  // namespace drawrcursortable

CDrawRCursorTable::CDrawRCursorTable(const RECT& rect) : CDrawRTable(rect)
{
    // With a state of 0 Draw paints nothing, so a new table stays invisible until the state
    // changes.
    AddFlags(drawrcursortable::kStyle);
    m_state = 0;
}

CDrawRCursorTable::~CDrawRCursorTable() = default;

int CDrawRCursorTable::SetupLayout(CKxView* view, int32_t kindBits)
{
    using namespace drawrcursortable;
    AddFlags(kStyle);
    const COLORREF* titleColor = SettingColor(kTitleColor);
    CellDefinitions columns(1);
    columns[0].Init(0, "", CellDefinition::kFill, DT_CENTER, titleColor, nullptr, 0);
    CellDefinitions rows;
    // Cleared so that a second layout does not append to the old titles, which ShowValues pairs
    // with values by index.
    m_rowNames.clear();
    for (const Item& item : ItemsOf(kindBits)) {
        CellDefinition title, value;
        title.Init(0, item.title, CellDefinition::kEqualShare, DT_RIGHT, titleColor, nullptr, 0);
        value.Init(0, "", item.valueFlags, DT_RIGHT, titleColor, item.valueColor ? SettingColor(item.valueColor) : nullptr,
                   0);
        rows.push_back(title);
        rows.push_back(value);
        m_rowNames.push_back(item.title);
    }
    // Kept for ShowValues, which reads the day bar bit to choose the side the table grows to.
    m_layoutFlags = kindBits;
    m_rowsInUse = int(rows.size());
    return SetTableLayout(0, 1, int(rows.size()), 1, SettingFont(2011), 6, 1, 1, SettingColor(17), SettingColor(18),
                          columns, rows, view);
}

void CDrawRCursorTable::ShowValues(const std::vector<std::string>& values, CKxView* view, CDC* dc)
{
    using namespace drawrcursortable;
    if (!view)
        return;
    // Value i belongs in row 2 * i + 1, below its title in row 2 * i; values[3] goes to row 7.
    // Only values are measured, not titles. The inner block ends the life of the measuring context
    // before the table is moved or painted.
    int widest = 0;
    {
        const TableDC measure(view, m_fontItem);
        for (size_t i = 0; i < values.size(); ++i) {
            SetCellText(0, int(2 * i + 1), values[i]);
            widest = std::max<int>(widest, measure->GetTextExtent(values[i]).cx);
        }
    }
    const HWND mainDataWindow = GetMainDataWindow();
    const int width = widest + kWidthMargin;
    // A widest value of 52 asks for a width of 60. A table from 100 to 150 then becomes 100 to
    // 160, or 90 to 150 when day bars are shown and the option bit asks for growth to the left.
    if (m_rect.Width() != width) {
        CRect moved = m_rect;
        const bool growLeft = (m_layoutFlags & kCursorTableDayBars) &&
                              (GetPublicData()->m_dwOptions & kLeftGrowthOption);
        if (growLeft)
            moved.left = moved.right - width;
        else
            moved.right = moved.left + width;
        if (!mainDataWindow)
            MoveTo(&moved, view);
    }
    // Assigned after MoveTo, so that the area to repaint is the rectangle the table has after the
    // move.
    m_invalidRect = m_rect;
    if (!mainDataWindow) {
        // A chart context is drawn on directly and a plain one is wrapped for the call. A null dc
        // fails the cast as well and leaves the redraw to the view.
        if (auto* chartDC = dynamic_cast<CChartDC*>(dc))
            Draw(chartDC, &m_rect);
        else if (dc) {
            CChartDC wrapped(dc);
            Draw(&wrapped, &m_rect);
        } else {
            view->RedrawObject(this);
        }
        return;
    }
    // Builds text such as "|日期=0105|开盘=12.30". Empty values are skipped with their titles, and the
    // shorter of the two lists sets the end.
    std::string text;
    for (size_t i = 0; i < std::min(values.size(), m_rowNames.size()); ++i)
        if (!values[i].empty())
            text += "|" + m_rowNames[i] + "=" + values[i];
    // SendMessage returns only after the window has handled the message, so the pointer into the
    // local string stays valid for the receiver during the call. It must not become a posted
    // message. The length leaves out the terminating zero.
    if (!text.empty())
        ::SendMessage(mainDataWindow, g_msgCompileData, WPARAM(text.size()), reinterpret_cast<LPARAM>(text.c_str()));
}

void CDrawRCursorTable::Draw(CChartDC* dc, const RECT* clip)
{
    if (m_state != 0)
        CDrawRTable::Draw(dc, clip);
}

int CDrawRCursorTable::OnKeyDown(UINT, UINT, UINT, CKxView*)
{
    return 0;
}

CKxDrawObj* MakeCursorTable(int kindBits)
{
    // The table starts with an empty rectangle; its width comes with the first ShowValues that has
    // no main data window. No pointer to it is kept here.
    auto* table = new CDrawRCursorTable(CRect());
    table->SetupLayout(GetCurrentChartView(), kindBits);
    return table;
}

void InitRightPanelTables()
{
    SetCursorTableFactory(&MakeCursorTable);
    RegisterRightPanelManager();
}
