// News items of the day marked on their minutes, their titles on hover and
// the browser on a double click; the time texts of slots.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <StockManager.h>

#include <algorithm>
#include <cstdio>

namespace trendinfo {

constexpr UINT kInfoTipCommand = 30220;
constexpr int32_t kLookBehind = 3;
constexpr int32_t kLookAhead = 2;
constexpr int kInfoListKind = 45;

TrendInfoBrowser g_infoBrowser;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace trendinfo

using namespace trendinfo;

void SetTrendInfoBrowser(TrendInfoBrowser browser)
{
    g_infoBrowser = std::move(browser);
}

bool OpenTrendInfoBrowser(const TrendInfoOpen& open)
{
    return g_infoBrowser && g_infoBrowser(open);
}

int32_t CCutStockTrend::InfoSlotOf(const InfoRecord& item) const
{
    if (!m_stock)
        return 0;
    return SessionSlotOf(MarketType(), item.SecondKey() / 100);
}

void CCutStockTrend::MarkInfoMines(MinuteRecord* records, int32_t count)
{
    if (!m_infoList || !records)
        return;
    for (int32_t slot = 0; slot < count; ++slot) {
        records[slot].flags = 0;
        records[slot].info = 0;
    }
    for (size_t group = 0; group < m_infoList->size(); ++group)
        for (const InfoRecord& item : (*m_infoList)[group].records) {
            const int32_t slot = InfoSlotOf(item);
            if (slot < 0 || slot >= count)
                continue;
            records[slot].flags |= kMinuteHasInfo;
            records[slot].info = int32_t(group) + 1;
        }
    if (m_pView)
        m_pView->RedrawObject(this);
}

int32_t CCutStockTrend::InfoSlotNear(int32_t slot) const
{
    const MinuteRecord* records = m_series.Records();
    const int32_t last = std::min(slot + kLookAhead, m_series.filled - 1);
    for (int32_t each = std::max(0, slot - kLookBehind); each <= last; ++each)
        if (records[each].info != 0 && (records[each].flags & kMinuteHasInfo))
            return each;
    return -1;
}

const InfoDateGroup* CCutStockTrend::InfoGroupAt(int32_t slot) const
{
    if (!m_infoList || slot < 0)
        return nullptr;
    const int32_t group = m_series.Records()[slot].info - 1;
    if (group < 0 || size_t(group) >= m_infoList->size() || (*m_infoList)[size_t(group)].records.empty())
        return nullptr;
    return &(*m_infoList)[size_t(group)];
}

int32_t CCutStockTrend::InfoSlotUnder(int x, int y) const
{
    CKxMinuteFigure* price = m_figures[kPriceFigure];
    const CFigurePainter* painter = price ? price->GetPainter() : nullptr;
    if (!m_pView || !painter || !m_series.HasArrays())
        return -1;
    const RECT plot = painter->GetPlotRect();
    if (!PtInRect(&plot, POINT{x, y}))
        return -1;
    const int32_t slot = std::max(0, price->PointToIndex(x, y, false));
    return InfoSlotNear(slot);
}

std::string CCutStockTrend::InfoTipText(int32_t slot) const
{
    const InfoDateGroup* group = InfoGroupAt(slot);
    if (!group)
        return {};
    const int32_t shown = TestFlags(kTrendMultiDay) ? slot % (m_dayMinutes + 1) : slot;
    std::string text;
    int number = 0;
    for (const InfoRecord& item : group->records) {
        if (InfoSlotOf(item) != shown)
            continue;
        char line[96];
        std::snprintf(line, sizeof line, "%i、%s", ++number, Trimmed(item.Title()).c_str());
        text += (text.empty() ? "" : "\r\n") + std::string(line);
    }
    return text;
}

int CCutStockTrend::OnMouseHover(UINT, int x, int y, CKxView* view, LPARAM)
{
    const int32_t slot = InfoSlotUnder(x, y);
    const std::string text = slot < 0 ? std::string() : InfoTipText(slot);
    if (text.empty())
        return 0;
    TrendInfoTip tip{"个股信息地雷", text};
    (view ? view : m_pView)->ExecuteCommand(kInfoTipCommand, this, &tip);
    return 1;
}

int CCutStockTrend::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    const int32_t slot = InfoSlotUnder(x, y);
    const InfoDateGroup* group = InfoGroupAt(slot);
    if (!group || !g_infoBrowser)
        return CCutBase::OnLButtonDblClk(flags, x, y, extra);
    TrendInfoOpen open{"infopath.ini", "%s分时资讯路径", m_stock.get(), m_infoList.get(), &group->records.front(),
                       kInfoListKind};
    return g_infoBrowser(open) ? 1 : 0;
}

std::string CCutStockTrend::FormatTimeAt(int slot, int type)
{
    if (slot < 0)
        return {};
    if (TestFlags(kTrendHistoryDay | kTrendSingleDate) && m_stock) {
        const int32_t hhmm = SlotClockTime(MarketType(), slot);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", hhmm / 100, hhmm % 100);
        return text;
    }
    if (TestFlags(kTrendMultiDay) && m_stock)
        return MultiDayTimeText(slot, type);
    return CCutBase::FormatTimeAt(slot, type);
}

std::string CCutStockTrend::MultiDayTimeText(int32_t slot, int type) const
{
    const int32_t perDay = std::max(1, m_dayMinutes);
    if (type != 0 && type != 1)
        slot += slot / perDay;
    const size_t day = size_t(slot / perDay);
    const int32_t minute = slot % perDay;
    const MarketRecord* market = GetMarketInfoOfType(MarketType());
    const int32_t date = day < m_days.size() ? m_days[day]->date : (market ? market->date : 0);
    const int32_t hhmm = SlotClockTime(MarketType(), minute);
    const int month = date / 100 % 100;
    const int dayOfMonth = date % 100;
    char text[32];
    if (type == 0) {
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d", month, dayOfMonth, hhmm / 100, hhmm % 100);
    } else if (type == 1) {
        std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", month, dayOfMonth, hhmm / 100, hhmm % 100);
    } else {
        // Axis labels: the date near either edge of an earlier day, the
        // time near today's.
        const int32_t tenth = perDay / 10;
        const bool nearEdge = minute < tenth || minute >= perDay - tenth;
        if (!nearEdge)
            return {};
        if (day < m_days.size())
            std::snprintf(text, sizeof text, "%02d/%02d", month, dayOfMonth);
        else
            std::snprintf(text, sizeof text, "%02d:%02d", hhmm / 100, hhmm % 100);
    }
    return text;
}
