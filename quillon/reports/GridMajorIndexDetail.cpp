#include "GridMajorIndexDetail.h"

#include "DetailPackets.h"

#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Text.h>

using namespace detail_packets;

namespace {
constexpr int kIndexStateFlags = 0x200000;
constexpr int kWriteMinute = kWriteByField | kWritePaint | kWriteMeasure;
constexpr size_t kAnswerMinuteSize = 16;
constexpr int kFiveMinutes = 5;

// Index push entry offsets from the entry's code.
constexpr size_t kIndexPushMinute = 8;
constexpr size_t kIndexPushValue = 44;
constexpr size_t kIndexPushVolume = 48;
constexpr size_t kIndexPushAmount = 52;
constexpr size_t kIndexPushRising = 56;
constexpr size_t kIndexPushFalling = 58;
}  // namespace

IMPLEMENT_DYNCREATE(CGridMajorIndexDetail, CGridTableDetailBase)

CGridMajorIndexDetail::CGridMajorIndexDetail()
{
    if (IsNarrowScreen()) {
        SetSideBySideParts(1);
        m_nGridStyle |= kDetailStretchColumns;
    }
}

CGridMajorIndexDetail::~CGridMajorIndexDetail() = default;

int CGridMajorIndexDetail::OnCreate(LPCREATESTRUCT create)
{
    if (CGridTableDetailBase::OnCreate(create) == -1)
        return -1;
    SetSideBySideParts(1);
    m_nGridStyle |= kDetailStretchColumns;
    return 0;
}

PacketBuffer CGridMajorIndexDetail::BuildDataRequest(int*, int serial, int* length, int,
                                                     std::vector<StockCodeInfo*>* keep, PacketArray*, LengthArray*)
{
    if (length)
        *length = 0;
    if (!m_pFocusStock)
        return nullptr;
    if (keep)
        keep->push_back(m_pFocusStock.get());
    if (length)
        *length = sizeof(RequestPacket);
    return BuildSingleCodeRequest(kIndexMinuteAnswer, serial, GetRequesterKey(), m_pFocusStock->code);
}

void CGridMajorIndexDetail::HandleCommData(const CommNotify* notify)
{
    const Answer answer = AcceptedAnswer(notify);
    if (!answer.data || !m_pFocusStock)
        return;
    const StockCode& code = m_pFocusStock->code;
    if (answer.Type() == kRealtimePush) {
        if (const uint8_t* entry = FindRealtimeEntry(answer, code, "GridMajorIndexDetail"))
            AppendPushedMinute(entry);
        return;
    }
    if (answer.Type() != kIndexMinuteAnswer || !(ReadAt<StockCode>(answer.data, 8) == code) ||
        !IsOwnerOf(answer.data, answer.length) || !answer.Fits(16, 2))
        return;
    const int16_t count = ReadAt<int16_t>(answer.data, 16);
    if (!CountFits(answer, count, kAnswerDataOffset, kAnswerMinuteSize, "GridMajorIndexDetail", __LINE__))
        return;
    TakeAnswer(answer.data + kAnswerDataOffset, count);
    ApplyInitialState();
}

void CGridMajorIndexDetail::TakeAnswer(const uint8_t* records, int count)
{
    ClearRecords();
    const IndexMinuteRecord* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        if (IsFiveMinuteDetail() && i % kFiveMinutes != 0 && i != count - 1)
            continue;
        const uint8_t* at = records + static_cast<size_t>(i) * kAnswerMinuteSize;
        auto record = std::make_unique<IndexMinuteRecord>();
        record->value = ReadAt<int32_t>(at, 0);
        record->totalVolume = ReadAt<uint32_t>(at, 4);
        record->totalAmount = ReadAt<float>(at, 8);
        record->rising = ReadAt<int16_t>(at, 12);
        record->falling = ReadAt<int16_t>(at, 14);
        if (record->totalVolume == 0 || record->totalAmount == 0)
            continue;
        record->minuteIndex = static_cast<int16_t>(i);
        record->intervalVolume = record->totalVolume - (previous ? previous->totalVolume : 0);
        record->intervalAmount = record->totalAmount - (previous ? previous->totalAmount : 0);
        previous = record.get();
        m_arRecords.push_back(std::move(record));
    }
    if (previous) {
        m_nLastValue = previous->value;
        m_nLastVolume = previous->totalVolume;
        m_fLastAmount = previous->totalAmount;
        m_nLastRising = previous->rising;
        m_nLastFalling = previous->falling;
    }
}

void CGridMajorIndexDetail::ApplyInitialState()
{
    TableStateInfo state;
    state.flags = kIndexStateFlags;
    state.rows = static_cast<int>(m_arRecords.size());
    ApplyTableState(state);
}

void CGridMajorIndexDetail::AppendPushedMinute(const uint8_t* entry)
{
    if (!m_pFocusStock || !entry)
        return;
    const auto minute = ReadAt<int16_t>(entry, kIndexPushMinute);
    const auto volume = ReadAt<uint32_t>(entry, kIndexPushVolume);
    if (volume == m_nLastVolume || (!m_arRecords.empty() && minute == m_arRecords.back()->minuteIndex) ||
        (IsFiveMinuteDetail() && minute % kFiveMinutes != 0))
        return;
    auto record = std::make_unique<IndexMinuteRecord>();
    record->minuteIndex = minute;
    record->value = ReadAt<int32_t>(entry, kIndexPushValue);
    record->totalVolume = volume;
    record->totalAmount = ReadAt<float>(entry, kIndexPushAmount);
    record->rising = ReadAt<int16_t>(entry, kIndexPushRising);
    record->falling = ReadAt<int16_t>(entry, kIndexPushFalling);
    record->intervalVolume = volume - m_nLastVolume;
    record->intervalAmount = record->totalAmount - m_fLastAmount;
    m_nLastValue = record->value;
    m_nLastVolume = volume;
    m_fLastAmount = record->totalAmount;
    m_nLastRising = record->rising;
    m_nLastFalling = record->falling;
    m_arRecords.push_back(std::move(record));
    AppendRecordRow(static_cast<int>(m_arRecords.size()));
}

int CGridMajorIndexDetail::FillDetailRow(int row, int recordNumber, CWnd*, int unit, int decimals, int prevClose)
{
    const int index = recordNumber - m_nFixedRows;
    if (!m_pFocusStock || index < 0 || index >= static_cast<int>(m_arRecords.size()))
        return 0;
    IndexMinuteRecord& record = *m_arRecords[static_cast<size_t>(index)];
    const IndexMinuteRecord* previous = index > 0 ? m_arRecords[static_cast<size_t>(index) - 1].get() : nullptr;
    const int clock = MapTradeMinute(m_pFocusStock->code.marketType, record.minuteIndex, nullptr);
    const auto dec = static_cast<int16_t>(decimals);
    SetCellString(row, 11040, kx::Format("%02d:%02d", clock / 60, clock % 60), kWriteMinute);
    if (record.value == 0)
        record.value = previous ? previous->value : prevClose;
    SetCellString(row, 11041, FormatIntValueText(record.value, prevClose, unit, dec, 0), kWriteMinute);
    const int32_t change = record.value ? record.value - prevClose : 0;
    SetCellString(row, 11042, FormatIntValueText(change, 0, unit, dec, 0), kWriteMinute);
    const bool hasRate = record.value != 0 && prevClose != 0;
    SetCellString(row, 11043,
                  hasRate ? FormatValueText(static_cast<double>(change) * 100, 0, prevClose, dec, 0)
                          : GetEmptyValueText(),
                  kWriteMinute);
    SetCellString(row, 11044, FormatIntValueText(record.rising, 0, 1, 0, 0), kWriteMinute);
    SetCellString(row, 11045, FormatIntValueText(record.falling, 0, 1, 0, 0), kWriteMinute);
    // The two amount columns keep the scales the quote server's units ask for.
    SetCellString(row, 11046, FormatValueText(record.totalAmount * 100.0, 0, 10000, dec, 0), kWriteMinute);
    SetCellString(row, 11047, FormatValueText(record.intervalAmount, 0, 10000, dec, 0), kWriteMinute);
    SetCellString(row, 11048, FormatUIntValueText(record.totalVolume, 0, 100, 0, 0), kWriteMinute);
    SetCellString(row, 11049, FormatUIntValueText(record.intervalVolume, 0, 100, 0, 0), kWriteMinute);
    return 1;
}

void CGridMajorIndexDetail::SetupColumns(const std::string& setName)
{
    SetupFieldColumns({11040, 11041, 11042, 11043, 11044, 11045, 11046, 11047, 11048, 11049}, setName);
}

double CGridMajorIndexDetail::GetSortValue(const IndexMinuteRecord& r, int field) const
{
    const double change = static_cast<double>(r.value) - (m_pFocusStock ? m_pFocusStock->prevClose : 0);
    switch (field) {
    case 11040: return r.minuteIndex;
    case 11041: return r.value;
    case 11042: return change;
    case 11043: return change * 100;
    case 11044: return r.rising;
    case 11045: return r.falling;
    case 11046: return r.totalAmount;
    case 11047: return r.intervalAmount;
    case 11048: return r.totalVolume;
    case 11049: return r.intervalVolume;
    default: return 0;
    }
}

void CGridMajorIndexDetail::SortRecords(int field)
{
    if (m_arRecords.empty())
        return;
    std::vector<IndexMinuteRecord*> order;
    for (auto& record : m_arRecords)
        order.push_back(record.release());
    SortByKey(order, [&](size_t i) { return GetSortValue(*order[i], field); });
    for (size_t i = 0; i < order.size(); ++i)
        m_arRecords[i].reset(order[i]);
    RefillCurrentPage();
}
