// The result page of an optimising system test: one row per parameter
// combination, sorted by a clicked column, with the details of a row and a
// new optimisation.
#pragma once

#include "ExchPageBase.h"

class CListCtrl;
struct NMHDR;

class CExchOptResultPage : public CExchPageBase {
public:
    enum { IDD = 7121, kRuns = 7040, kOptimiseAgain = 7092, kSave = 7093 };

    explicit CExchOptResultPage(CWnd* parent) : CExchPageBase(IDD, parent) {}

    int OnInitPage() override;
    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;

    // Columns and rows of calc's runs; 0 without a calculation.
    int SetupColumns(CExchCalcMain* calc);
    int FillRows(CExchCalcMain* calc);
    // Descending by the criterion of a column; the same on every click.
    void SortByColumn(int column);
    // The selected row's run in the sheet's single-result window.
    void ShowDetails();
    CListCtrl& Runs() const;

protected:
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnRowDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnOptimiseAgain();
    afx_msg void OnDetails() { ShowDetails(); }
    DECLARE_MESSAGE_MAP()

private:
    CExchCalcMain* CalcOrAdopt(CExchCalcMain* calc) const;
};
