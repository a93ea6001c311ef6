#include "ParamSpinEdit.h"

#include <RegisteredMessages.h>
#include <Value.h>

#include <cstdio>
#include <cstdlib>

BOOL CParamSpinEdit::Create(CWnd* parent, int width, int height, UINT id)
{
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, CRect(0, 0, width, height), parent, id))
        return FALSE;
    SetDecimals();
    SetRangeAndValue(0, 100, 0, 1);
    SetStep(1.0);
    const BYTE red[3] = {255, 0, 0};
    SetTextColor(red);
    return TRUE;
}

void CParamSpinEdit::Bind(CValue* value)
{
    auto* numeric = dynamic_cast<CNumericValue*>(value);
    if (!numeric || !value->TestFlag(CValue::kNumericValue)) {
        m_pValue = nullptr;
        return;
    }
    m_pValue = numeric;
    SetRangeAndValue(numeric->GetMin(), numeric->GetMax(), numeric->GetValue(), 1);
}

void CParamSpinEdit::MoveTo(int x, int y)
{
    CRect rect;
    GetWindowRect(&rect);
    MoveControl(x, y, rect.Width(), rect.Height(), TRUE);
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

LRESULT CParamSpinEdit::OnValueChanged(WPARAM, LPARAM)
{
    if (!m_pValue)
        return 0;
    // The value as the field shows it, to three decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", GetValue());
    m_pValue->SetValue(std::atof(text));
    if (CWnd* parent = GetParent())
        parent->SendMessage(g_msgCompileUpdateData, 0, 0);
    return 0;
}
