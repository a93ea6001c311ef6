// The marks of the main stock's bars (information groups, ex-rights entries,
// memo entries and finance dates), rebuilt with the records, and the
// after-close information index that arrives for them.
#include "CutTechAnalysis.h"

#include "BarMarks.h"
#include "RangeStatistics.h"

#include <KxView.h>
#include <PublicData.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>

namespace kxklinemarks {

constexpr uint16_t kMarkedByInformation = kMarkInformation | kMarkAny;
constexpr uint16_t kMarkedByMemo = kMarkMemo | kMarkAny;
constexpr uint16_t kMarkedByFinance = kMarkFinance | kMarkInformation;
constexpr uint16_t kIndexAnswerKind = 0x0100;

// Information-index answers: type xx2 with 0x100 among its 0xF00 bits.
bool IsIndexAnswerType(uint16_t type)
{
    return (type & 0x000F) == 2 && (type & 0x0F00 & kIndexAnswerKind) != 0;
}

}  // namespace kxklinemarks

LinkedItem* CCutTechAnalysis::NotesChainOf(DayRecord& record)
{
    if (LinkedItem* chain = ExtensionChainOf(record, *m_markHolders))
        return chain;
    LinkedItem* chain = m_markHolders->AddChain();
    record.reserved36 = m_markHolders->GetCount();  // the chain's index + 1
    return chain;
}

int CCutTechAnalysis::MarkDays(std::unique_ptr<InfoIndexList> list, DayRecord* records, int count)
{
    if (list)
        m_infoIndex = std::move(list);
    m_markHolders = std::make_unique<LinkedItemArray>();
    const int mode = GetPublicData()->m_dataSource.GetRootFlags(CKxDataSource::kFetchExRights);
    const int unit = m_mainStock ? GetStockPriceUnit(&m_mainStock->code) : m_priceUnit;
    for (int i = 0; records && i < count; ++i) {
        DayRecord& record = records[i];
        record.reserved36 = 0;
        MarkFromInformation(record);
        AdjustRecord(&record, m_exRights, mode, unit, m_markHolders.get(), m_period);
        MarkFromStockFile(record);
        MarkFromFinance(record);
    }
    return 0;
}

int CCutTechAnalysis::MarkFromInformation(DayRecord& record)
{
    using namespace kxklinemarks;
    if (!m_infoIndex || !m_markHolders)
        return 0;
    for (InfoDateGroup& group : *m_infoIndex) {
        if (group.date == record.date) {
            record.flags |= kMarkedByInformation;
            NotesChainOf(record)->value = &group;
            return 1;
        }
    }
    record.flags &= ~kMarkInformation;
    if (LinkedItem* chain = BarNote(record, m_markHolders.get(), kNoteInformation))
        chain->value = nullptr;
    return 1;
}

void CCutTechAnalysis::MarkFromStockFile(DayRecord& record)
{
    record.flags &= ~kMarkMemo;
    for (const MemoRecord& memo : m_memoEntries)
        if (MemoDate(memo) == record.date)
            record.flags |= kxklinemarks::kMarkedByMemo;
}

int CCutTechAnalysis::MarkFromFinance(DayRecord& record)
{
    if (m_financeMarks.empty() || !m_markHolders)
        return 0;
    for (std::vector<int32_t>& entry : m_financeMarks) {
        if (!entry.empty() && entry.front() == record.date) {
            record.flags |= kxklinemarks::kMarkedByFinance;
            NotesChainOf(record);
            BarNote(record, m_markHolders.get(), kNoteFinance)->value = &entry;
            return 1;
        }
    }
    // The information bit keeps what the information marks gave it.
    if (LinkedItem* item = BarNote(record, m_markHolders.get(), kNoteFinance))
        item->value = nullptr;
    return 1;
}

void CCutTechAnalysis::OnCommDataAlt(const CommNotify* notify, CKxView* view)
{
    using namespace kxklinemarks;
    if (!notify || notify->event != kEventComplete || !notify->data || notify->totalLength < 4)
        return;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const uint16_t type = uint16_t(packet[0] | packet[1] << 8);
    // The index request goes out with the chart objects' serial: an answer
    // with another one belongs to an older request.
    if (packet[2] != uint8_t(GetRequestSerial()) || (view && view->IsLinked()) || !IsIndexAnswerType(type))
        return;
    auto list = std::make_unique<InfoIndexList>();
    ParseInfoIndexAnswer(notify->data, notify->totalLength, *list);
    InstallInfoIndex(std::move(list), view);
}

void CCutTechAnalysis::InstallInfoIndex(std::unique_ptr<InfoIndexList> list, CKxView* view)
{
    if (!m_mainStock || !list)
        return;
    const bool hasGroups = !list->empty();
    m_mainStock->RestoreBackup();
    MarkDays(std::move(list), m_mainStock->records.get(), m_mainStock->count);
    // Restored bars are merged again, as every rebuild of the records does.
    if (m_mainStyle == kMainStyleMerged && m_mainStock->records)
        m_mainStock->count = MergeBarsByDirection(m_mainStock->records.get(), m_mainStock->count);
    // The backup holds the prices as received: shown inverted, they are
    // inverted again as every load inverts them.
    if (m_inverseRate)
        m_mainStock->InvertPrices(m_priceUnit);
    HandToDataSource(*m_mainStock);
    HandRecordsToPanes(*m_mainStock, view, nullptr);
    CKxBase* mainFigure = m_mainStock->figure;
    if (m_cursorMode == 0 && !(mainFigure && mainFigure->TestFlags(kFigureOverlay))) {
        m_cursorIndex = m_mainStock->count - 1;
        SetFigureCursors(view);
    }
    if (hasGroups) {
        m_previousRect = m_rect;
        if (view)
            view->RedrawObject(this);
    }
}

void CCutTechAnalysis::AddPaneTipTexts(CDrawTechKLine& figure, int bar, POINT point)
{
    PaneTipTexts texts;
    if (figure.GetTipText(texts, bar, point)) {
        m_tipRecord.title = texts.title;
        m_tipRecord.address = texts.body;
    }
    if (m_tipRecord.title.empty() && figure.GetMarkTip(texts, bar, point)) {
        m_tipRecord.title = texts.title;
        m_tipRecord.address = texts.body;
    }
}

void CCutTechAnalysis::SetFinanceMarks(std::vector<std::vector<int32_t>> marks)
{
    m_financeMarks = std::move(marks);
    // The bars' finance notes point into the marks just replaced: clear
    // them all, then mark the main stock's bars from the new ones.
    if (!m_markHolders)
        return;
    for (int i = 0; i < m_markHolders->GetCount(); ++i)
        if (LinkedItem* chain = m_markHolders->GetAt(i))
            if (LinkedItem* note = chain->GetNext(kNoteFinance - 1))
                note->value = nullptr;
    if (m_mainStock && m_mainStock->records)
        for (int i = 0; i < m_mainStock->count; ++i)
            MarkFromFinance(m_mainStock->records[i]);
}
