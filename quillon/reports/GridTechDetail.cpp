#include "GridTechDetail.h"

#include "DetailPackets.h"

#include <KindNames.h>
#include <RecordSort.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <vector>

using namespace detail_packets;

namespace {
constexpr int kHistoryStateFlags = 0x100000;
constexpr int kWriteDay = kWriteByField | kWritePaint | kWriteMeasure;
constexpr size_t kAnswerRecordSize = 32;
constexpr size_t kHistoryRequestSize = 44;
constexpr int kFewestWanted = 24;
constexpr int kDefaultWanted = 50;
// A later record of the same date does not replace the earlier one.
constexpr uint8_t kKeepEarlierBit = 0x08;

bool IsValidDay(const DayRecord& r) { return r.date > 0 && r.open > 0 && r.high > 0 && r.low > 0 && r.close > 0; }
}  // namespace

IMPLEMENT_DYNCREATE(CGridTechDetail, CGridTableDetailBase)

CGridTechDetail::CGridTechDetail()
{
    SetName("[F1日线成交明细]");
    if (IsNarrowScreen()) {
        SetSideBySideParts(1);
        m_nGridStyle |= kDetailStretchColumns;
    }
}

CGridTechDetail::~CGridTechDetail() = default;

int CGridTechDetail::OnCreate(LPCREATESTRUCT create) { return CGridTableDetailBase::OnCreate(create); }

void CGridTechDetail::SetLinkRecord(const PageItem& item)
{
    CGridTableDetailBase::SetLinkRecord(item);
    m_Block.receivedServer = -1;
    m_Block.receivedLocal = 0;
    m_bMoreHistory = 1;
    m_nPageAnchor = -1;
    m_nPeriod = item.value1 & 0xFF;
}

PacketBuffer CGridTechDetail::BuildDataRequest(int*, int serial, int* length, int, std::vector<StockCodeInfo*>* keep,
                                               PacketArray*, LengthArray*)
{
    if (length)
        *length = 0;
    if (!m_pFocusStock)
        return nullptr;
    m_Block.multiple = 1;
    GetPeriodInfo(m_nPeriod, &m_Block.multiple, &m_Block.baseKind, &m_strPeriodName, nullptr);
    int wanted = 0;
    if (m_Block.receivedServer > 0) {
        wanted = m_nRows - m_nFixedRows;
    } else {
        m_Block.receivedServer = 0;
        RECT rect{};
        GetGridClientRect(&rect);
        wanted = (rect.bottom - rect.top) * m_nParts * 3 / std::max(1, GetDefaultRowHeight(0));
        if (wanted < kFewestWanted)
            wanted = kDefaultWanted;
    }
    m_Block.wanted = static_cast<uint16_t>(wanted);
    m_Block.code = m_pFocusStock->code;
    if (keep)
        keep->push_back(m_pFocusStock.get());
    PacketBuffer packet(new uint8_t[kHistoryRequestSize]());
    PacketHeader header{};
    header.type = kHistoryAnswer;
    header.index = static_cast<uint8_t>(serial);
    header.requester = GetRequesterKey();
    header.code = m_pFocusStock->code;
    std::memcpy(packet.get(), &header, sizeof header);
    const uint16_t three = 3;
    std::memcpy(packet.get() + 16, &three, sizeof three);
    std::memcpy(packet.get() + 20, &m_Block, sizeof m_Block);
    if (length)
        *length = static_cast<int>(kHistoryRequestSize);
    return packet;
}

void CGridTechDetail::HandleCommData(const CommNotify* notify)
{
    if (!m_pFocusStock)
        return;
    const Answer answer = AcceptedAnswer(notify);
    const uint16_t type = answer.Type();
    if (!answer.data || (type != kHistoryAnswer && type != kHistoryAnswerOld) || !IsOwnerOf(answer.data, answer.length) ||
        !(ReadAt<StockCode>(answer.data, 8) == m_pFocusStock->code) || !answer.Fits(16, 4))
        return;
    const int32_t count = ReadAt<int32_t>(answer.data, 16);
    if (!CountFits(answer, count, kAnswerDataOffset, kAnswerRecordSize, "GridTechDetail", __LINE__))
        return;
    m_bMoreHistory = 0;
    std::vector<DayRecord> records(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(&records[static_cast<size_t>(i)], answer.data + kAnswerDataOffset + i * kAnswerRecordSize,
                    kAnswerRecordSize);
    const auto& isLocal = GetDetailFrameHooks().isLocalDataAnswer;
    if (isLocal && isLocal(GetParentChildFrame(), notify))
        m_Block.receivedLocal = static_cast<int16_t>(m_Block.receivedLocal + count);
    else
        m_Block.receivedServer += count;
    if (count > 0)
        MergeRecords(records.data(), count);
}

void CGridTechDetail::MergeRecords(const DayRecord* records, int count)
{
    if (m_nRawCount == 0) {
        if (!m_pRawBlock->Alloc(sizeof(DayRecord) * static_cast<size_t>(count)))
            return;
        std::memcpy(m_pRawBlock->Data(), records, sizeof(DayRecord) * static_cast<size_t>(count));
        m_nRawCount = count;
        m_nPageAnchor = -1;
    } else {
        std::vector<DayRecord> joined(RawRecords(), RawRecords() + m_nRawCount);
        joined.insert(joined.end(), records, records + count);
        RecordSortDesc desc;
        desc.base = joined.data();
        desc.recordSize = sizeof(DayRecord);
        desc.keyOffset = 0;
        desc.keyType = SortKeyInt32;
        desc.first = 0;
        desc.last = static_cast<int32_t>(joined.size()) - 1;
        SortRecordsAscending(&desc);
        std::vector<DayRecord> merged;
        for (const DayRecord& record : joined) {
            if (!IsValidDay(record))
                continue;
            if (merged.empty() || merged.back().date != record.date)
                merged.push_back(record);
            else if (!(reinterpret_cast<const uint8_t*>(&record)[33] & kKeepEarlierBit))
                merged.back() = record;
        }
        if (merged.empty())
            return;
        auto next = std::make_unique<GlobalBlock>();
        void* block = next->Alloc(sizeof(DayRecord) * merged.size());
        if (!block)
            return;
        std::memcpy(block, merged.data(), sizeof(DayRecord) * merged.size());
        m_pRawBlock = std::move(next);
        m_nRawCount = static_cast<int>(merged.size());
    }
    const int oldDisplay = m_nDisplayCount;
    BuildDisplayRecords();
    if (m_nPageAnchor != -1)
        m_nPageAnchor += m_nDisplayCount - oldDisplay - 1;
    RebuildPages();
}

void CGridTechDetail::BuildDisplayRecords()
{
    auto next = std::make_unique<GlobalBlock>();
    auto* display = static_cast<DayDisplayRecord*>(next->Alloc(sizeof(DayDisplayRecord) * m_nRawCount));
    if (!display)
        return;
    m_pDisplayBlock = std::move(next);
    m_nDisplayCount = m_nRawCount;
    const DayRecord* raw = RawRecords();
    int64_t closes = 0;
    int64_t volumes = 0;
    for (int i = 0; i < m_nDisplayCount; ++i) {
        display[i].day = raw[i];
        closes += raw[i].close;
        volumes += raw[i].volume;
        if (i >= 5) {
            closes -= raw[i - 5].close;
            volumes -= raw[i - 5].volume;
        }
        display[i].averageClose = i >= 4 ? static_cast<int32_t>(closes / 5) : raw[i].close;
        display[i].averageVolume = i >= 4 ? static_cast<int32_t>(volumes / 5) : static_cast<int32_t>(raw[i].volume);
    }
}

void CGridTechDetail::RebuildPages()
{
    TableStateInfo state;
    state.flags = kHistoryStateFlags;
    state.rows = m_nDisplayCount;
    ApplyTableState(state);
    if (m_nPageAnchor <= 0)
        return;
    const int page = FindPageOfRow(m_nPageAnchor);
    if (page < 0 || page == m_nCurPage)
        return;
    m_nCurPage = page;
    RefillCurrentPage();
    SetScrollPos32(SB_VERT, page);
}

void CGridTechDetail::OnPageKey(UINT key)
{
    const GridPageRecord* current = GetCurrentPageRange();
    m_nPageAnchor = current ? current->firstRow : -1;
    if (m_arPages.empty())
        return;
    const int last = static_cast<int>(m_arPages.size()) - 1;
    int page = m_nCurPage;
    switch (key) {
    case VK_PRIOR:
        page = std::max(0, page - 1);
        if (page <= 1)
            m_bMoreHistory = 1;
        break;
    case VK_NEXT: page = std::min(last, page + 1); break;
    case VK_END: page = last; break;
    case VK_HOME:
        page = 0;
        m_bMoreHistory = 1;
        break;
    default: return;
    }
    m_nCurPage = page;
    RefillCurrentPage();
    SetScrollPos32(SB_VERT, page);
    RefreshData(0, 0);
}

void CGridTechDetail::RefreshData(int, int)
{
    if (m_bMoreHistory)
        RequestData(0, 0, 0, 0);
}

int CGridTechDetail::FillDetailRow(int row, int recordNumber, CWnd*, int unit, int decimals, int prevClose)
{
    const int index = recordNumber - m_nFixedRows;
    const DayDisplayRecord* records = DisplayRecords();
    if (index < 0 || index >= m_nDisplayCount || !records)
        return 0;
    const DayDisplayRecord& record = records[index];
    const int32_t date = record.day.date;
    std::string time;
    if (m_nPeriod >= 1 && m_nPeriod <= 5)
        time = kx::Format("%02d/%02d %02d:%02d", date / 1000000, date / 10000 % 100, date / 100 % 100, date % 100);
    else if (m_nPeriod >= 6 && m_nPeriod <= 9)
        time = kx::Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
    const auto dec = static_cast<int16_t>(decimals);
    SetCellString(row, 11020, time, kWriteDay);
    SetCellString(row, 11021, FormatIntValueText(record.day.close - record.day.open, 0, unit, dec, 0), kWriteDay);
    const std::pair<int, int32_t> prices[] = {
        {11022, record.day.open}, {11023, record.day.high}, {11024, record.day.low}, {11025, record.day.close}};
    for (const auto& [field, price] : prices)
        SetCellString(row, field, FormatIntValueText(price, prevClose, unit, dec, 0), kWriteDay);
    SetCellString(row, 11026, FormatUIntValueText(record.day.volume, 0, 1, 0, 0), kWriteDay);
    SetCellString(row, 11027, FormatIntValueText(record.averageClose, 0, unit, dec, 0), kWriteDay);
    SetCellString(row, 11028, FormatIntValueText(record.averageVolume, 0, 1, 0, 0), kWriteDay);
    return 1;
}

void CGridTechDetail::SetupColumns(const std::string& setName)
{
    SetupFieldColumns({11020, 11021, 11022, 11023, 11024, 11025, 11026, 11027, 11028}, setName);
}

void CGridTechDetail::SortRecords(int field)
{
    if (m_nDisplayCount < 1)
        return;
    std::vector<DayDisplayRecord> copy(DisplayRecords(), DisplayRecords() + m_nDisplayCount);
    std::vector<DayDisplayRecord*> order;
    for (auto& record : copy)
        order.push_back(&record);
    const auto key = [field](const DayDisplayRecord& r) -> double {
        switch (field) {
        case 11020: return r.day.date;
        case 11021: return r.day.close - r.day.open;
        case 11022: return r.day.open;
        case 11023: return r.day.high;
        case 11024: return r.day.low;
        case 11025: return r.day.close;
        case 11026: return static_cast<int32_t>(r.day.volume);
        case 11027: return r.averageClose;
        case 11028: return r.averageVolume;
        default: return 0;
        }
    };
    SortByKey(order, [&](size_t i) { return key(*order[i]); });
    auto next = std::make_unique<GlobalBlock>();
    auto* block = static_cast<DayDisplayRecord*>(next->Alloc(sizeof(DayDisplayRecord) * copy.size()));
    if (!block)
        return;
    for (size_t i = 0; i < order.size(); ++i)
        block[i] = *order[i];
    m_pDisplayBlock = std::move(next);
    RefillCurrentPage();
}
