/*
 * Shows alarm hits in a list, narrows them by condition, stock and day range, and writes the
 * listed ones to a text file. Changes in the combos and pickers all end in Filter, which rebuilds
 * the visible rows together with m_shown, the indexes of the listed hits. Export works from those
 * indexes, so it writes what the last Filter call left on screen. The hits belong to the caller
 * and are held by reference: they must outlive the dialog and must not be removed or reordered
 * while it is open.
 */
#include "DlgAlarmAnalysis.h"

#include "AlarmBlockResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>

namespace alarm_analysis {

// The column order is fixed in Filter too: averages start at column 3 and the description is
// column 6. OnInitDialog indexes kWidths by heading, so both arrays need the same length.
constexpr const char* kHeadings[] = {"股票代码", "预警名称", "预警时间(月-日 时:分)", "五日平均",
                                     "十日平均", "二十日平均", "预警描述"};
constexpr int kWidths[] = {70, 70, 140, 70, 70, 70, 280};
constexpr size_t kShownAverages = 3;
// Export lines by the number of averages; other counts use the last.
constexpr const char* kExportLines[] = {
    "%s\t\t%s\t%s\t\t\t\t\t\t\t\t%s\r\n",
    "%s\t\t%s\t%s\t\t%.2f\t\t\t\t\t\t%s\r\n",
    "%s\t\t%s\t%s\t\t%.2f\t\t%.2f\t\t\t\t%s\r\n",
    "%s\t\t%s\t%s\t\t%.2f\t\t%.2f\t\t%.2f\t\t%s\r\n",
};

SYSTEMTIME Today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

void AddDistinct(CComboBox& combo, std::vector<std::string>& seen, const std::string& text)
{
    if (std::find(seen.begin(), seen.end(), text) != seen.end())
        return;
    seen.push_back(text);
    combo.AddString(text.c_str());
}

}  // namespace alarm_analysis

bool AlarmHitPasses(const AlarmHit& hit, const std::string& condition, const std::string& stock, int32_t from,
                    int32_t to)
{
    // Both bounds are inclusive: a hit at 3150930 passes the bounds 3150000 and 3152359.
    return (condition == kAllConditions || kx::EqualsNoCase(condition, hit.conditionName)) &&
           (stock == kAllStocks || kx::EqualsNoCase(stock, hit.stock.GetCodeString())) &&
           (from == -1 || hit.time >= from) && (to == -1 || hit.time <= to);
}

std::string AlarmListDescription(const std::string& description)
{
    std::string text = description;
    // Characters are replaced one for one, so a "\r\n" pair turns into " ;" and the text keeps its
    // length.
    for (char& c : text)
        c = c == '\n' ? ';' : c == '\r' ? ' ' : c;
    return text;
}

std::string FormatAlarmExport(const std::vector<const AlarmHit*>& hits)
{
    const auto& h = alarm_analysis::kHeadings;
    std::string text = kx::Format("%s\t%s\t%s\t%s\t%s\t%s\t%s\r\n", h[0], h[1], h[2], h[3], h[4], h[5], h[6]);
    for (const AlarmHit* hit : hits) {
        const std::string code = hit->stock.GetCodeString(), time = hit->FormatTime();
        const std::vector<double>& a = hit->averages;
        const char* d = hit->description.c_str();
        // Each branch must pass exactly as many averages as its format has "%.2f" places, since
        // the format text and its arguments are matched only by position.
        switch (a.size()) {
        case 1: text += kx::Format(alarm_analysis::kExportLines[1], code.c_str(), hit->conditionName.c_str(), time.c_str(), a[0], d); break;
        case 2: text += kx::Format(alarm_analysis::kExportLines[2], code.c_str(), hit->conditionName.c_str(), time.c_str(), a[0], a[1], d); break;
        case 3: text += kx::Format(alarm_analysis::kExportLines[3], code.c_str(), hit->conditionName.c_str(), time.c_str(), a[0], a[1], a[2], d); break;
        default: text += kx::Format(alarm_analysis::kExportLines[0], code.c_str(), hit->conditionName.c_str(), time.c_str(), d); break;
        }
    }
    return text;
}

// The form is month, day, hour and minute in decimal digits: month 3, day 15 starts at 3150000 and
// ends at 3152359. With the month in front, plain integer comparison orders times within a year.
int32_t AlarmDayStart(const SYSTEMTIME& day) { return day.wMonth * 1000000 + day.wDay * 10000; }
int32_t AlarmDayEnd(const SYSTEMTIME& day) { return AlarmDayStart(day) + 2359; }

BEGIN_MESSAGE_MAP(CDlgAlarmAnalysis, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, CDlgAlarmAnalysis::kConditions, &CDlgAlarmAnalysis::OnConditionChange)
    ON_CONTROL(CBN_SELCHANGE, CDlgAlarmAnalysis::kStocks, &CDlgAlarmAnalysis::OnStockChange)
    ON_NOTIFY(DTN_CLOSEUP, CDlgAlarmAnalysis::kFrom, &CDlgAlarmAnalysis::OnFromClosed)
    ON_NOTIFY(DTN_CLOSEUP, CDlgAlarmAnalysis::kTo, &CDlgAlarmAnalysis::OnToClosed)
    ON_COMMAND(CDlgAlarmAnalysis::kExport, &CDlgAlarmAnalysis::OnExport)
END_MESSAGE_MAP()

CDlgAlarmAnalysis::CDlgAlarmAnalysis(const AlarmHitList& hits, CWnd* parent, std::string condition)
    : CQuorBaseDialog(IDD, parent), m_hits(hits), m_conditionFilter(condition.empty() ? kAllConditions : condition)
{
    RegisterAlarmBlockResources();
}

BOOL CDlgAlarmAnalysis::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_conditions.SubclassDlgItem(kConditions, this);
    m_stocks.SubclassDlgItem(kStocks, this);
    m_from.SubclassDlgItem(kFrom, this);
    m_to.SubclassDlgItem(kTo, this);
    m_list.SubclassDlgItem(kList, this);
    // The third SYSTEMTIME field is the day of the week, left at 0; the pickers run from the first
    // day of 1978 to the first day of 2038.
    const SYSTEMTIME first{1978, 1, 0, 1, 0, 0, 0, 0}, last{2038, 1, 0, 1, 0, 0, 0, 0};
    const SYSTEMTIME today = alarm_analysis::Today();
    for (CDateTimeCtrl* picker : {&m_from, &m_to}) {
        picker->SetFormat("yyyy年MM月dd日 dddd");
        picker->SetRange(&first, &last);
        picker->SetTime(&today);
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < std::size(alarm_analysis::kHeadings); ++i)
        m_list.InsertColumn(int(i), alarm_analysis::kHeadings[i], LVCFMT_CENTER, alarm_analysis::kWidths[i]);
    Filter(kAllConditions, kAllStocks, -1, -1);
    FillCombos();
    // These give OnRangeChosen an accepted range to return to if the very first pick is refused.
    // They do not narrow the opening list, which is filtered without day bounds.
    m_rangeFrom = AlarmDayStart(today);
    m_rangeTo = AlarmDayEnd(today);
    return TRUE;
}

void CDlgAlarmAnalysis::FillCombos()
{
    std::vector<std::string> conditions, stocks;
    m_conditions.AddString(kAllConditions);
    m_stocks.AddString(kAllStocks);
    // The choices come from the hits themselves, so a condition or stock without hits has no
    // entry.
    for (const auto& hit : m_hits) {
        alarm_analysis::AddDistinct(m_conditions, conditions, hit->conditionName);
        alarm_analysis::AddDistinct(m_stocks, stocks, hit->stock.GetCodeString());
    }
    m_conditions.SetCurSel(0);
    m_stocks.SetCurSel(0);
}

void CDlgAlarmAnalysis::Filter(const std::string& condition, const std::string& stock, int32_t from, int32_t to)
{
    m_list.DeleteAllItems();
    m_shown.clear();
    for (size_t i = 0; i < m_hits.size(); ++i) {
        const AlarmHit& hit = *m_hits[i];
        if (!AlarmHitPasses(hit, condition, stock, from, to))
            continue;
        // The row number is the size of m_shown before the push, which keeps list row n and
        // m_shown[n] on the same hit.
        const int row = int(m_shown.size());
        m_shown.push_back(i);
        m_list.InsertItem(row, hit.stock.GetCodeString().c_str());
        m_list.SetItemText(row, 1, hit.conditionName.c_str());
        m_list.SetItemText(row, 2, hit.FormatTime().c_str());
        // Averages fill columns 3 to 5; a hit with fewer leaves the remaining cells blank.
        for (size_t a = 0; a < std::min(hit.averages.size(), alarm_analysis::kShownAverages); ++a)
            m_list.SetItemText(row, int(3 + a), kx::Format("%.2f", hit.averages[a]).c_str());
        m_list.SetItemText(row, 6, AlarmListDescription(hit.description).c_str());
    }
}

void CDlgAlarmAnalysis::OnConditionChange()
{
    // With nothing selected the previous filter text stays in force. The -1 bounds below then list
    // hits of all days.
    if (const int selected = m_conditions.GetCurSel(); selected >= 0)
        m_conditions.GetLBText(selected, m_conditionFilter);
    Filter(m_conditionFilter, m_stockFilter, -1, -1);
}

void CDlgAlarmAnalysis::OnStockChange()
{
    if (const int selected = m_stocks.GetCurSel(); selected >= 0)
        m_stocks.GetLBText(selected, m_stockFilter);
    Filter(m_conditionFilter, m_stockFilter, -1, -1);
}

void CDlgAlarmAnalysis::SetPicker(UINT id, int32_t bound)
{
    // A bound carries no year, so today's is used. For 3152359 the divisions give month 3, and 315
    // % 100 gives day 15.
    SYSTEMTIME day = alarm_analysis::Today();
    day.wMonth = WORD(bound / 1000000);
    day.wDay = WORD(bound / 10000 % 100);
    (id == kFrom ? m_from : m_to).SetTime(&day);
}

void CDlgAlarmAnalysis::OnRangeChosen(bool endPicker)
{
    SYSTEMTIME fromDay{}, toDay{};
    m_from.GetTime(&fromDay);
    m_to.GetTime(&toDay);
    const int32_t from = AlarmDayStart(fromDay), to = AlarmDayEnd(toDay);
    // Without an earlier range, the days just picked become the fallback as well.
    if (m_rangeFrom == -1 || m_rangeTo == -1) {
        m_rangeFrom = from;
        m_rangeTo = to;
    }
    // The end picker refuses an end before the start or after today, while the start picker
    // refuses only a start after the end. A single day passes, because its start, such as 3150000,
    // is below its end, 3152359.
    const bool refused = endPicker ? (from >= to || to > AlarmDayEnd(alarm_analysis::Today())) : to < from;
    if (refused) {
        // A refused pick puts both pickers back to the last accepted range, and the list is then
        // filtered by that range.
        SetPicker(kFrom, m_rangeFrom);
        SetPicker(kTo, m_rangeTo);
    } else {
        m_rangeFrom = from;
        m_rangeTo = to;
    }
    Filter(m_conditionFilter, m_stockFilter, m_rangeFrom, m_rangeTo);
}

void CDlgAlarmAnalysis::OnFromClosed(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnRangeChosen(false);
}

void CDlgAlarmAnalysis::OnToClosed(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnRangeChosen(true);
}

bool CDlgAlarmAnalysis::Export(const std::string& path)
{
    // The pointers are borrowed from the hit list and used only within this call.
    std::vector<const AlarmHit*> listed;
    for (size_t index : m_shown)
        listed.push_back(m_hits[index].get());
    if (kx::ReplaceFileAtomically(path, FormatAlarmExport(listed)))
        return true;
    ::MessageBox(m_hWnd, "无法创建文件,文件是否打开?", "提示...", MB_ICONWARNING);
    return false;
}

void CDlgAlarmAnalysis::OnExport()
{
    CFileDialog dialog(FALSE, "txt", "alarmamalyse.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "文本文件(*.txt)|*.txt|所有文件|*.*||", this);
    // Export reports a failure to the user itself, so its result is not needed here.
    if (dialog.DoModal() == IDOK)
        Export(dialog.GetPathName());
}
