// The index's information marks: taken from the day's information index,
// marked on their minutes, shown as a tip near the plot's top and opened in
// the information browser on a double click.
#include "CutMajorIndexTrend.h"

#include "CutStockTrend.h"
#include "MajorIndexTrend.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <TradingSessions.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace majorindexinfo {

constexpr int kIndexInfoListKind = 96;
// The marks sit in this band under the price plot's top.
constexpr int kInfoBandHeight = 17;
// Items within this many minutes of the mouse count as under it.
constexpr int32_t kInfoSearchReach = 3;
constexpr int kIndexInfoEvent = 4;

std::string TrimmedTitle(const std::string& text)
{
    // Text of blanks alone gives an empty string. For "  ab " the first character is at 2 and the
    // last at 3, so two characters are kept.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace majorindexinfo

using namespace majorindexinfo;

bool CCutMajorIndexTrend::TakeInfoIndex(const uint8_t* packet, int length)
{
    if (!m_stock || length < int(sizeof(PacketHeader)))
        return false;
    const auto code = kx::ReadAt<StockCode>(packet, 8);
    // The answer may name the index by the stock's code or by the exchange's; one of them must
    // match in every byte, so an answer for another index is dropped.
    if (std::memcmp(&code, &m_stock->code, sizeof code) != 0 && std::memcmp(&code, &m_indexCode, sizeof code) != 0)
        return false;
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kIndexInfoEvent;
    notify.data = const_cast<uint8_t*>(packet);
    // Both lengths are the same, which presents the packet as complete in one piece.
    notify.currentLength = length;
    notify.totalLength = length;
    // The answer is read into a new list, so one that fails leaves the current list and its marks
    // alone.
    auto groups = std::make_unique<InfoIndexList>();
    if (!OnInfoPathAnswer(kIndexInfoListKind, &notify, nullptr, groups.get()))
        return false;
    // The new list must be in place before MarkInfoMinutes, which numbers the marks by it.
    m_infoList = std::move(groups);
    m_infoReceived = true;
    MarkInfoMinutes();
    return true;
}

int32_t CCutMajorIndexTrend::InfoSlotOf(const InfoRecord& item) const
{
    if (!m_stock)
        return 0;
    // Dividing by 100 drops the last two digits, so a key of 93015 is looked up as 930. A negative
    // index counts as minute 0.
    return std::max(0, TimeToMinuteIndex(m_stock->code.marketType, item.SecondKey() / 100));
}

void CCutMajorIndexTrend::MarkInfoMinutes()
{
    MinuteRecord* records = m_series.Records();
    if (!m_infoList || !records || m_series.SlotCount() <= 0)
        return;
    for (size_t group = 0; group < m_infoList->size(); ++group)
        for (const InfoRecord& item : (*m_infoList)[group].records) {
            const int32_t slot = InfoSlotOf(item);
            // The limit is the slot count and not the filled minutes, so minutes still to come are
            // marked as well.
            if (slot >= m_series.SlotCount())
                continue;
            records[slot].flags |= kMinuteHasInfo;
            // Group numbers are stored from 1 up: group 0 is stored as 1, and InfoGroupAt takes
            // the 1 off again. If two groups share a minute, the later one stays.
            records[slot].info = int32_t(group) + 1;
        }
    if (m_pView)
        m_pView->RedrawObject(this);
}

const InfoDateGroup* CCutMajorIndexTrend::InfoGroupAt(int32_t slot) const
{
    if (!m_infoList || slot < 0 || slot >= m_series.Filled())
        return nullptr;
    const MinuteRecord& record = m_series.Records()[slot];
    const int32_t group = record.info - 1;
    // The stored number is checked against the current list, and an empty group is refused, so
    // callers may take records.front() without a test of their own.
    if (!(record.flags & kMinuteHasInfo) || group < 0 || size_t(group) >= m_infoList->size() ||
        (*m_infoList)[size_t(group)].records.empty())
        return nullptr;
    return &(*m_infoList)[size_t(group)];
}

int32_t CCutMajorIndexTrend::InfoSlotNear(int32_t slot) const
{
    // The end is exclusive: for slot 10 the search covers minutes 7 to 12, and the earliest one
    // with information wins.
    const int32_t end = std::min(slot + kInfoSearchReach, m_series.Filled());
    for (int32_t each = std::max(slot - kInfoSearchReach, 0); each < end; ++each)
        if (InfoGroupAt(each))
            return each;
    return InfoGroupAt(slot) ? slot : -1;
}

int32_t CCutMajorIndexTrend::InfoSlotUnder(int x, int y) const
{
    const CFigurePainter* painter = m_priceFigure->GetPainter();
    if (!painter || !m_infoList)
        return -1;
    RECT band = painter->GetPlotRect();
    // On a plot lower than the band, the band ends with the plot.
    band.bottom = std::min<LONG>(band.bottom, band.top + kInfoBandHeight);
    if (!PtInRect(&band, POINT{x, y}))
        return -1;
    // A negative index from the figure is taken as minute 0.
    return InfoSlotNear(std::max(0, m_priceFigure->PointToIndex(x, y, false)));
}

std::string CCutMajorIndexTrend::InfoTipText(int32_t slot) const
{
    const InfoDateGroup* group = InfoGroupAt(slot);
    if (!group)
        return {};
    std::string text;
    int number = 0;
    for (const InfoRecord& item : group->records) {
        // A group can hold items of several minutes; the numbering counts only those listed for
        // this one.
        if (InfoSlotOf(item) != slot)
            continue;
        char line[96];
        // At most 95 bytes and the terminator are written, so a long title is cut short.
        std::snprintf(line, sizeof line, "%i、%s", ++number, TrimmedTitle(item.Title()).c_str());
        text += (text.empty() ? "" : "\r\n") + std::string(line);
    }
    return text;
}

int CCutMajorIndexTrend::OnMouseHover(UINT, int x, int y, CKxView* view, LPARAM)
{
    CKxView* target = view ? view : m_pView;
    const int32_t slot = InfoSlotUnder(x, y);
    // No minute and no view both give an empty text, so one test below ends all cases without a
    // tip.
    const std::string text = slot < 0 || !target ? std::string() : InfoTipText(slot);
    if (text.empty())
        return 0;
    OpenPageRequest tip;
    tip.title = "大盘信息地雷";
    tip.address = text;
    return target->ExecuteCommand(kViewCommandShowTip, this, &tip);
}

int CCutMajorIndexTrend::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    int32_t slot = InfoSlotUnder(x, y);
    // Over the band, the cursor's minute comes first when it has items.
    if (slot >= 0 && InfoGroupAt(m_cursorMinute))
        slot = m_cursorMinute;
    // The slot can still be -1 here; InfoGroupAt answers that with null, and the double click goes
    // to the base class.
    const InfoDateGroup* group = InfoGroupAt(slot);
    if (!group)
        return CCutBase::OnLButtonDblClk(flags, x, y, extra);
    TrendInfoOpen open{"infopath.ini", "%s分时资讯路径", m_stock.get(), m_infoList.get(), &group->records.front(),
                       kIndexInfoListKind};
    return OpenTrendInfoBrowser(open) ? 1 : 0;
}
