/*
 * Shows the test's settings as a report and keeps a private copy of the optimisation parameters
 * for the range dialog to edit. The copy is reloaded from the calculation on initialisation and on
 * every activation, and Apply is called when the page is left with a direction of 0 or more.
 */
#include "ExchSettingsPage.h"

#include "DlgExchParamSet.h"
#include "ExchCalcMain.h"
#include "SheetExchMain.h"

BEGIN_MESSAGE_MAP(CExchSettingsPage, CExchPageBase)
    ON_COMMAND(CExchSettingsPage::kOptimise, &CExchSettingsPage::OnOptimise)
END_MESSAGE_MAP()

int CExchSettingsPage::SetRecord(const ExchSettingsRecord* record)
{
    const auto* params = dynamic_cast<const ExchOptParams*>(record);
    // The cast also yields null for a null record, so that case and a record of another kind both
    // return 0 with m_record unchanged.
    if (!params)
        return 0;
    m_record = *params;
    return 1;
}

CExchCalcMain* CExchSettingsPage::TakeCalc() const
{
    // A calculation that is already current wins; the sheet's own is made current only when there
    // is none.
    if (!CurrentExchCalc())
        if (auto* sheet = dynamic_cast<CSheetExchMain*>(m_pSheet))
            CurrentExchCalc() = &sheet->Calc();
    return CurrentExchCalc();
}

int CExchSettingsPage::OnInitPage()
{
    CExchCalcMain* calc = TakeCalc();
    if (!calc)
        return 1;
    m_record = calc->Settings().params;
    CRect place;
    if (CWnd* frame = GetDlgItem(kReportFrame)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    } else {
        GetClientRect(&place);
        place.DeflateRect(2, 2);
    }
    m_report.Create(this, kReport);
    m_report.MoveWindow(place);
    m_report.ShowWindow(SW_SHOW);
    WriteReport();
    return 1;
}

void CExchSettingsPage::WriteReport()
{
    CExchCalcMain* calc = Calc();
    if (!calc || !m_report.m_hWnd)
        return;
    m_report.SetWindowText("");
    m_report.WriteSettings(calc, true, 0, &m_record);
}

void CExchSettingsPage::OnSetActive(CPageBaseDialog*, int)
{
    if (CExchCalcMain* calc = Calc())
        m_record = calc->Settings().params;
    ShowCaption("测试设置");
    WriteReport();
}

int CExchSettingsPage::OnKillActive(int direction)
{
    // A negative direction skips Apply, and the next OnSetActive overwrites any ranges not applied
    // by then.
    if (direction >= 0)
        Apply();
    return 1;
}

void CExchSettingsPage::OnOptimise()
{
    if (!Calc()) {
        Warn("内部数据设置错误!");
        return;
    }
    CDlgExchParamSet ranges(&m_record, this);
    if (ranges.DoModal() == IDOK)
        WriteReport();
}
