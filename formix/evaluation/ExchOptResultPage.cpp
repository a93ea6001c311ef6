/*
 * Shows the runs of the current calculation in a list and lets the user sort them, open one or
 * optimise again. Each row carries its run index as item data; that index, not the row number,
 * links a row to the calculation, so rows can change places freely. Columns are set up once on
 * init, while the rows are filled again on activation and after a new optimisation. Methods given
 * a null calculation work on the current one.
 */
#include "ExchOptResultPage.h"

#include "DlgExchParamSet.h"
#include "ExchCalcMain.h"
#include "SheetExchMain.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/ListCtrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace exch_opt_result_page {

// One row as the list shows it, to put back in another order.
struct Row {
    // The run index from the row's item data; it has to travel with the cells, or a sorted row
    // would open another run's details.
    DWORD_PTR run;
    int image;
    std::vector<std::string> cells;
};

}  // namespace exch_opt_result_page

// The sheet's kRun command ends in ShowDetails here, the same as a double click on a row.
BEGIN_MESSAGE_MAP(CExchOptResultPage, CExchPageBase)
    ON_NOTIFY(LVN_COLUMNCLICK, CExchOptResultPage::kRuns, &CExchOptResultPage::OnColumnClick)
    ON_NOTIFY(NM_DBLCLK, CExchOptResultPage::kRuns, &CExchOptResultPage::OnRowDoubleClick)
    ON_COMMAND(CExchOptResultPage::kOptimiseAgain, &CExchOptResultPage::OnOptimiseAgain)
    ON_COMMAND(CSheetBaseDialog::kRun, &CExchOptResultPage::OnDetails)
END_MESSAGE_MAP()

CListCtrl& CExchOptResultPage::Runs() const { return *static_cast<CListCtrl*>(GetDlgItem(kRuns)); }

// A given calc becomes the current one only while there is none. If another is already current,
// that one stays, yet the caller still works on the calc it passed.
CExchCalcMain* CExchOptResultPage::CalcOrAdopt(CExchCalcMain* calc) const
{
    if (calc && !CurrentExchCalc())
        CurrentExchCalc() = calc;
    return calc ? calc : Calc();
}

int CExchOptResultPage::SetupColumns(CExchCalcMain* calc)
{
    calc = CalcOrAdopt(calc);
    if (!calc)
        return 0;
    calc->SetupRunListColumns(Runs(), nullptr);
    return 1;
}

int CExchOptResultPage::FillRows(CExchCalcMain* calc)
{
    calc = CalcOrAdopt(calc);
    if (!calc)
        return 0;
    // The old rows go first, and with them the order of an earlier sort.
    Runs().DeleteAllItems();
    calc->FillRunList(Runs());
    return 1;
}

int CExchOptResultPage::OnInitPage()
{
    // The columns come before the rows, whose cells need them.
    if (CExchCalcMain* calc = Calc()) {
        SetupColumns(calc);
        FillRows(calc);
    }
    return 1;
}

void CExchOptResultPage::OnSetActive(CPageBaseDialog*, int)
{
    ShowCaption("参数优化");
    FillRows(nullptr);
}

int CExchOptResultPage::OnKillActive(int direction)
{
    if (direction >= 0 && m_pSheet)
        m_pSheet->SetRunText("执行");
    return 1;
}

void CExchOptResultPage::SortByColumn(int column)
{
    CExchCalcMain* calc = Calc();
    if (!calc)
        return;
    CListCtrl& list = Runs();
    int columns = 1;
    while (list.GetColumnWidth(columns) > 0)
        ++columns;
    std::vector<exch_opt_result_page::Row> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        list.GetItem(&item);
        exch_opt_result_page::Row row{list.GetItemData(i), item.iImage, {}};
        for (int c = 0; c < columns; ++c)
            row.cells.push_back(list.GetItemText(i, c));
        rows.push_back(std::move(row));
    }
    // Being stable, the sort leaves runs that compare equal in the order shown before, so sorting
    // by one column and then by another keeps the first order among ties.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return calc->CompareRuns(int32_t(a.run), int32_t(b.run), column) > 0;
    });
    list.DeleteAllItems();
    for (const auto& row : rows) {
        // Column 0 goes in as the item itself and the others as subitems of the index InsertItem
        // returns.
        const int at = list.InsertItem(list.GetItemCount(), row.cells[0].c_str(), row.image);
        for (int c = 1; c < int(row.cells.size()); ++c)
            list.SetItemText(at, c, row.cells[size_t(c)].c_str());
        list.SetItemData(at, row.run);
    }
}

void CExchOptResultPage::OnColumnClick(NMHDR* header, LRESULT* result)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

void CExchOptResultPage::OnRowDoubleClick(NMHDR*, LRESULT* result)
{
    ShowDetails();
    *result = 0;
}

void CExchOptResultPage::ShowDetails()
{
    CExchCalcMain* calc = Calc();
    const int row = Runs().GetSelectionMark();
    auto* sheet = dynamic_cast<CSheetExchMain*>(m_pSheet);
    // The selection mark is -1 when nothing was selected, and it can lie past the end once the
    // list has become shorter.
    if (!calc || !sheet || !IsWindowVisible() || row < 0 || row >= Runs().GetItemCount())
        return;
    const auto run = int32_t(Runs().GetItemData(row));
    if (calc->FindRun(run))
        sheet->ShowSingleResult(run);
}

void CExchOptResultPage::OnOptimiseAgain()
{
    CExchCalcMain* calc = Calc();
    if (!calc) {
        Warn("内部数据设置错误!");
        return;
    }
    // The dialog gets a pointer to the calculation's own params, so nothing is copied back here.
    CDlgExchParamSet ranges(&calc->Settings().params, this);
    if (ranges.DoModal() != IDOK || !ranges.changed)
        return;
    auto* sheet = dynamic_cast<CSheetExchMain*>(m_pSheet);
    if (!sheet) {
        Warn("重新优化错误!");
        return;
    }
    // A nonzero result means that the start failed; the rows are then left as they were.
    if (sheet->StartSheetCalc()) {
        Warn("重新开始交易评测计算失败!");
        return;
    }
    FillRows(nullptr);
}
