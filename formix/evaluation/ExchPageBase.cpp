/*
 * Gives the sheet's pages their common services: handing a record to a calculation, captions,
 * warnings and the Enter key. The current calculation is looked up on each call and not kept, so a
 * page follows a change of it. Methods that need the sheet test m_pSheet first.
 */
#include "ExchPageBase.h"

#include "ExchCalcMain.h"
#include "ExchSettings.h"

#include <kxplat/Window.h>

#include <Expression.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>

int CExchPageBase::Apply(CExchCalcMain* calc)
{
    if (!calc)
        calc = Calc();
    const ExchSettingsRecord* record = Record();
    // Gives 0 when either the calculation or the page's record is missing.
    return calc && record ? calc->SetSettings(record) : 0;
}

std::string CExchPageBase::CaptionFor(const CExchCalcMain* calc, const std::string& part)
{
    const CExpression* formula = calc ? calc->Settings().header.formula : nullptr;
    return formula ? "系统评测-" + formula->GetName() + "-" + part : "系统评测-" + part;
}

CExchCalcMain* CExchPageBase::Calc() const { return CurrentExchCalc(); }

BOOL CExchPageBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pSheet)
        return m_pSheet->PreTranslateMessage(pMsg);
    return CPageBaseDialog::PreTranslateMessage(pMsg);
}

void CExchPageBase::ShowCaption(const std::string& title)
{
    if (m_pSheet)
        m_pSheet->SetWindowText(CaptionFor(Calc(), title).c_str());
}

int CExchPageBase::Warn(const char* text)
{
    ::MessageBox(m_hWnd, text, "评测系统提示", MB_OK | MB_ICONWARNING);
    return 0;
}

void CExchPageBase::RefuseNumberField(UINT id)
{
    Warn("请输入有效的数值!");
    if (CWnd* edit = GetDlgItem(int(id))) {
        edit->SetFocus();
        // Selecting from 0 to -1 marks the whole text, so the next typed digit replaces it.
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}
