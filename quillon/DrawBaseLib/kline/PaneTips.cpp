// The tips of a K-line pane: the data tip of the indicator line under the
// mouse and the tips of the marks drawn along the main chart's bars.
#include "DrawTechKLine.h"

#include "BarMarks.h"
#include "KLineCut.h"
#include "OverlayStock.h"
#include "RangeStatistics.h"

#include <ExRights.h>
#include <FigurePainter.h>
#include <FormulaLine.h>
#include <ObjectGroup.h>
#include <TechAnalysisObj.h>

#include <algorithm>
#include <cstdio>

namespace kxpanetips {

constexpr uint32_t kAllLinesFlag = 0x10000000;
constexpr uint32_t kVisibleBarsHit = 0x4000;
constexpr int kStripHalfWidth = 8;
constexpr int kStripHeight = 17;
constexpr int kTopStripHeight = 16;
// FindMarkedBar uses an exclusive end, so for bar 10 this reach covers bars 7 to 12.
constexpr int kNeighbourReach = 3;

// One call yields at most 511 bytes and cuts the rest. Longer bodies are built by appending the
// results of several calls.
std::string Printf(const char* format, auto... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// "%s:%-10.2lf " with the decimals filled in.
std::string LineValueFormat(int decimals, const char* tail)
{
    // Two decimals and the tail " " give "%s:%-10.2lf ". The tail becomes part of a format, so a
    // percent sign in it would be read as a conversion.
    return Printf("%%s:%%-10.%dlf%s", decimals, tail);
}

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made up of blanks has to leave here, because substr throws when its start is npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "%04d年%02d月%02d日除权(每十股:" and each value of the entry that is set.
std::string ExRightsTipBody(const ExRightRecord& entry)
{
    std::string body = Printf("%04d年%02d月%02d日除权(每十股:", entry.date / 10000, entry.date / 100 % 100,
                              entry.date % 100);
    struct Part {
        float value;
        double scale;
        const char* format;
    };
    // Ratios and the dividend are scaled to ten shares while the price is not: a bonus ratio of
    // 0.3 reads "送3.000股,". Values of 0 are skipped.
    const Part parts[] = {{entry.bonusRatio, 10, "送%.3f股,"},
                          {entry.rightsRatio, 10, "配%.3f股,"},
                          {entry.rightsPrice, 1, "配股价%.3f,"},
                          {entry.dividend, 10, "红利%.3f元"}};
    for (const Part& part : parts)
        if (part.value != 0)
            body += Printf(part.format, part.value * part.scale);
    // The dividend part alone ends without a comma, so when it is absent the comma of the last
    // part written is dropped before the bracket closes.
    if (!body.empty() && body.back() == ',')
        body.pop_back();
    return body + ")";
}

bool InRect(const RECT& rect, POINT point)
{
    // Right and bottom edges are excluded, so a point on the edge shared by two stacked strips
    // belongs to just one of them.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace kxpanetips

// Gives the 16 pixel wide area around the bar's x position in which a kind of mark is hit. With a
// plot bottom of 500 the bottom strip covers y 483 to 499 and the memo strip 466 to 482.
RECT CDrawTechKLine::MarkStripRect(int index, MarkStrip strip) const
{
    using namespace kxpanetips;
    const int32_t x = GetIndexX(index);
    RECT rect{x - kStripHalfWidth, 0, x + kStripHalfWidth, 0};
    switch (strip) {
    case MarkStrip::Bottom:
        rect.top = m_rcPlot.bottom - kStripHeight;
        rect.bottom = m_rcPlot.bottom;
        break;
    case MarkStrip::Memo:
        rect.top = m_rcPlot.bottom - 2 * kStripHeight;
        rect.bottom = m_rcPlot.bottom - kStripHeight;
        break;
    case MarkStrip::Top:
        rect.top = m_rcPlot.top;
        rect.bottom = m_rcPlot.top + kTopStripHeight;
        break;
    }
    return rect;
}

std::optional<CDrawTechKLine::MarkStrip> CDrawTechKLine::MarkStripAt(int index, POINT point) const
{
    // The order decides when a low pane makes the strips overlap: bottom wins over memo, and memo
    // over top.
    for (MarkStrip strip : {MarkStrip::Bottom, MarkStrip::Memo, MarkStrip::Top})
        if (kxpanetips::InRect(MarkStripRect(index, strip), point))
            return strip;
    return std::nullopt;
}

// Prefers the bar itself, then the leftmost marked bar nearby, and returns -1 if there is none.
// The index must be a valid record, which HasMarkedRecords establishes for GetMarkTip.
int32_t CDrawTechKLine::FindMarkedBar(int index, uint16_t marks) const
{
    const DayRecord* days = m_pDataList->records.get();
    // A bar counts when its reserved36 is set and at least one of the requested mark bits is
    // present.
    const auto marked = [&](int i) { return days[i].reserved36 != 0 && (days[i].flags & marks) != 0; };
    if (marked(index))
        return index;
    const int end = std::min(index + kxpanetips::kNeighbourReach, m_pDataList->count);
    for (int i = std::max(index - kxpanetips::kNeighbourReach, 0); i < end; ++i)
        if (marked(i))
            return i;
    return -1;
}

const LinkedItemArray* CDrawTechKLine::MarkHolders() const
{
    const IKLineCut* cut = GetCut();
    return cut ? cut->GetMarkHolders() : nullptr;
}

// Checks that the pane is a main chart and index one of its records. Whether the bar carries a
// mark is left to the methods for the strips.
bool CDrawTechKLine::HasMarkedRecords(int index) const
{
    return m_pIndicator && m_pIndicator->IsMainChart() && m_pDataList && m_pDataList->records && index >= 0 &&
           index < m_pDataList->count;
}

// Finds the strip under the mouse and hands over to the method for its marks. Title and body are
// emptied first on a main chart; the footer is left as it was.
bool CDrawTechKLine::GetMarkTip(PaneTipTexts& texts, int index, POINT point) const
{
    using namespace kxpanetips;
    if (!m_pIndicator || !m_pIndicator->IsMainChart())
        return false;
    texts.title.clear();
    texts.body.clear();
    if (!HasMarkedRecords(index))
        return false;
    const std::optional<MarkStrip> strip = MarkStripAt(index, point);
    if (!strip)
        return false;
    switch (*strip) {
    case MarkStrip::Bottom:
        return BottomMarkTip(texts, index);
    case MarkStrip::Memo:
        return MemoMarkTip(texts, index);
    case MarkStrip::Top:
        return InformationMarkTip(texts, index);
    }
    return false;
}

bool CDrawTechKLine::BottomMarkTip(PaneTipTexts& texts, int index) const
{
    using namespace kxpanetips;
    // Both kinds of mark share this strip, so the search accepts either and the bits of the bar
    // found decide which tip is built.
    const int32_t found = FindMarkedBar(index, kMarkExRights | kMarkSelection);
    if (found < 0)
        return false;
    const DayRecord& bar = m_pDataList->records[found];
    const LinkedItemArray* holders = MarkHolders();
    if (bar.flags & kMarkSelection) {
        // The note is untyped, and the kind passed must agree with the type it is cast to. If a
        // selection mark has no note, control falls through to the ex-rights mark.
        if (const auto* selection = static_cast<const int32_t*>(BarNoteValue(bar, holders, kNoteSelection))) {
            const int32_t date = *selection;
            texts.body = Printf("%04d年%02d月%02d日 %s", date / 10000, date / 100 % 100, date % 100,
                                LastSelectionRunText().c_str());
            texts.title = "选股提示";
            return true;
        }
    }
    if (bar.flags & kMarkExRights) {
        if (const auto* entry = static_cast<const ExRightRecord*>(BarNoteValue(bar, holders, kNoteExRights))) {
            texts.body = ExRightsTipBody(*entry);
            texts.title = "除权日提示";
            return true;
        }
    }
    return false;
}

// Unlike the other strips, this one looks at the bar itself and not at its neighbours. It lists
// the memos whose date equals the bar's date.
bool CDrawTechKLine::MemoMarkTip(PaneTipTexts& texts, int index) const
{
    const IKLineCut* cut = GetCut();
    const DayRecord& bar = m_pDataList->records[index];
    const std::vector<MemoRecord>* memos = cut ? cut->GetMemoEntries() : nullptr;
    if (!memos || !(bar.flags & kMarkMemo))
        return false;
    int number = 0;
    for (const MemoRecord& memo : *memos)
        if (MemoDate(memo) == bar.date)
            texts.body += kxpanetips::Printf("%i、%s\r\n", ++number, MemoTitle(memo).c_str());
    // The mark bit may be set while no memo has this date; no tip is shown then, and the body has
    // not been touched.
    if (number == 0)
        return false;
    texts.title = "备忘录提示";
    return true;
}

// Looks up the information group of the bar or a marked neighbour. An empty group counts as none.
// The optional found receives the bar really used, and is written on success alone.
const InfoDateGroup* CDrawTechKLine::InformationAt(int index, int32_t* found) const
{
    const int32_t bar = FindMarkedBar(index, kMarkInformation);
    if (bar < 0)
        return nullptr;
    const auto* group =
        static_cast<const InfoDateGroup*>(BarNoteValue(m_pDataList->records[bar], MarkHolders(), kNoteInformation));
    if (!group || group->records.empty())
        return nullptr;
    if (found)
        *found = bar;
    return group;
}

bool CDrawTechKLine::InformationMarkTip(PaneTipTexts& texts, int index) const
{
    const InfoDateGroup* group = InformationAt(index, nullptr);
    if (!group)
        return false;
    int number = 0;
    for (const InfoRecord& entry : group->records) {
        // The break goes in front of every entry but the first, so the text does not end in an
        // empty line.
        if (number > 0)
            texts.body += "\r\n";
        texts.body += kxpanetips::Printf("%i、%s", ++number, kxpanetips::TrimBlanks(entry.Title()).c_str());
    }
    texts.title.clear();
    return true;
}

// Collects the K-line figures that share this figure's group, so that a line of any of them can
// supply the tip. Without such figures the result is this figure alone.
std::vector<CDrawTechKLine*> CDrawTechKLine::TitleLineFigures()
{
    std::vector<CDrawTechKLine*> figures;
    CObjectGroup* group = m_pPainter ? m_pPainter->FindGroupOf(this) : nullptr;
    if (group) {
        for (int32_t id : group->Members())
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(m_pPainter->FindContextObject(id)))
                figures.push_back(figure);
    }
    if (figures.empty())
        figures.push_back(this);
    return figures;
}

// Asks the figures in turn and stops at the first whose line is under the mouse. BuildLineTip
// writes no text before it has a hit, so figures that miss leave nothing behind.
bool CDrawTechKLine::GetTipText(PaneTipTexts& texts, int index, POINT point)
{
    texts = {};
    if (index < 0 || IsMinuteAxis())
        return false;
    for (CDrawTechKLine* figure : TitleLineFigures()) {
        if (figure->BuildLineTip(texts, index, point)) {
            // Reading the record needs no further check, since BuildLineTip returns true only
            // after testing that figure's data and the index.
            texts.footer = kxpanetips::Printf("%i", figure->m_pDataList->records[index].date);
            return true;
        }
    }
    return false;
}

bool CDrawTechKLine::BuildLineTip(PaneTipTexts& texts, int index, POINT point)
{
    using namespace kxpanetips;
    if (!m_pIndicator || !m_pDataList || !m_pDataList->records || m_pDataList->count <= index)
        return false;
    const int first = m_nFirstVisible;
    // Keeps the hit test within the data when fewer bars remain after the first visible one than
    // the pane has room for.
    const int count = std::min(m_nBarCount, m_pDataList->count - first);
    const FormulaLine* hit = m_pIndicator->HitTestOutputLine(this, point, first, count, kVisibleBarsHit);
    // Comes before the test for a hit, so the link state follows the mouse even where no line is
    // under it.
    m_nLinkState = m_pIndicator->GetLinkAt(this, point, m_strLinkTarget);
    if (!hit)
        return false;

    const std::string name = m_pIndicator->GetName();
    const int kind = m_pIndicator->GetKind();
    if (m_pIndicator->IsMainChart()) {
        // In simple mode the texts stay empty but the result is still true, so GetTipText adds
        // just the date as footer.
        if (!IsSimpleMode())
            BuildMainChartTip(index, texts);
    } else if (m_pIndicator->GetTechFlags() & kAllLinesFlag) {
        texts.title = Printf("%s 指标", name.c_str());
        texts.body = Printf("日   期:  %i \r\n", m_pDataList->records[index].date);
        const std::string format = LineValueFormat(m_nDecimals, " \r\n");
        // The hit line merely triggers this tip; it lists the value of every drawn, non-empty line
        // at the bar.
        for (int i = 0; i < m_pIndicator->GetOutputLineCount(); ++i) {
            const FormulaLine* line = m_pIndicator->GetOutputLine(i);
            if (line && !line->IsEmpty() && line->HasStyle(kLineDrawn))
                texts.body += Printf(format.c_str(), line->name.c_str(), line->GetValue(index));
        }
    } else if (kind & kFormulaTrading) {
        for (int i = 0; i < m_pIndicator->GetOutputLineCount(); ++i) {
            const FormulaLine* line = m_pIndicator->GetOutputLine(i);
            // A nonzero value marks a signal at this bar. A line may hold fewer values than there
            // are bars, so the index is checked first. If several lines signal, the last one sets
            // the text.
            if (line && line->HasStyle(kLineDrawn) && index < line->count && line->GetValue(index) != 0) {
                texts.body = TradingSignalText(line->name);
                texts.title = name + "交易系统";
            }
        }
    } else if (kind & (kFormulaCondition | kFormulaColourKLine)) {
        texts.body = m_pIndicator->GetDescription();
        texts.title = name + ((kind & kFormulaCondition) ? "条件选股" : "五彩K线");
    } else {
        texts.title = Printf("%s 指标", name.c_str());
        // For other indicators the tip names just the line that was hit, with its value at the
        // bar.
        texts.body = Printf(LineValueFormat(m_nDecimals, " ").c_str(), hit->name.c_str(), hit->GetValue(index));
    }
    return true;
}
