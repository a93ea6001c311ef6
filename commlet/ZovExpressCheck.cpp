#include "ZovExpressCheck.h"

#include "CommletResources.h"

#include <commlet/Commlet.h>

namespace commlet {

namespace {

const UINT g_checkCommMessage = RegisterWindowMessage(kCommDataMessageName);

} // namespace

IMPLEMENT_DYNAMIC(CZovExpressCheck, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CZovExpressCheck, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_checkCommMessage, &CZovExpressCheck::OnCommData)
END_MESSAGE_MAP()

CZovExpressCheck::CZovExpressCheck(const char* textA, const char* textB, int32_t value)
    : CQuorBaseDialog(kIdDialogExpressCheck, nullptr), m_textB(textB), m_value(value), m_textA(textA)
{
}

BOOL CZovExpressCheck::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText(m_textA.c_str());
    SetDlgItemText(1000, m_textB.c_str());
    return TRUE;
}

void CZovExpressCheck::OnOK()
{
    m_result = 1;
    m_outValue = m_value;
    CQuorBaseDialog::OnOK();
}

int CheckZovExpress(const char* textA, const char* textB, int32_t value, int32_t* out)
{
    if (!textA || !textB)
        return 0;
    CommletResourceScope resources;
    CZovExpressCheck check(textA, textB, value);
    check.DoModal();
    if (out)
        *out = check.OutValue();
    return check.Result();
}

} // namespace commlet
