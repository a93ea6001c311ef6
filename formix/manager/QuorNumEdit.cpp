#include "QuorNumEdit.h"

#include <CharClass.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CQuorNumEdit, CEdit)
IMPLEMENT_DYNAMIC(CQuorNumRangeEdit, CQuorNumEdit)
IMPLEMENT_DYNAMIC(CQuorSpin, CSpinButtonCtrl)
IMPLEMENT_DYNAMIC(CQuorNumSpinEdit, CWnd)

namespace numedit {
constexpr int kSpinWidth = 15;
constexpr int kPageStep = 10;
constexpr UINT kEditId = 1;
constexpr UINT kSpinId = 2;

double TextValue(const CWnd& wnd)
{
    std::string text;
    wnd.GetWindowText(text);
    return std::atof(text.c_str());
}
}  // namespace numedit

const UINT g_msgNumEditUpdate = RegisterWindowMessage("QUOR NumEdit EditUpdate");

// --- CQuorNumEdit ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuorNumEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_CHANGE, &CQuorNumEdit::OnEditChange)
END_MESSAGE_MAP()

bool CQuorNumEdit::IsValidNumber(const std::string& text)
{
    if (text.empty())
        return true;
    const char first = text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '+' || first == '-' || first == '.'))
        return false;
    bool seenPoint = false;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' || c == '-' || (c == '.' && seenPoint))
            return false;
        seenPoint = seenPoint || c == '.';
    }
    return true;
}

std::string CQuorNumEdit::FormatValue(double value, int decimals)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%0.%df", decimals);
    char text[64];
    std::snprintf(text, sizeof text, format, value + 0.5 / std::pow(10.0, decimals + 1));
    return DisplayText(text);
}

std::string CQuorNumEdit::DisplayText(const std::string& formatted)
{
    const std::string trimmed = TrimNumberText(formatted);
    return trimmed == "0" ? std::string() : trimmed;
}

double CQuorNumEdit::GetValue()
{
    const double value = numedit::TextValue(*this);
    switch (CheckRange(value)) {
    case -1: return GetLower();
    case 1: return GetUpper();
    default: return value;
    }
}

void CQuorNumEdit::SetValue(double value) { SetWindowText(FormatValue(value, m_nDecimals).c_str()); }

bool CQuorNumEdit::IsNumberCharacter(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

void CQuorNumEdit::OnEditChange()
{
    // Typing reaches the text directly, so a change that leaves something
    // other than a number is undone here, after the fact.
    std::string text;
    GetWindowText(text);
    const bool accepted = IsValidNumber(text) && std::all_of(text.begin(), text.end(), IsNumberCharacter);
    if (!accepted) {
        SetWindowText(m_strLastValid.c_str());
        const int end = static_cast<int>(m_strLastValid.size());
        SetSel(end, end);
        return;
    }
    m_strLastValid = text;
    if (auto* owner = dynamic_cast<CQuorNumSpinEdit*>(GetParent()))
        owner->OnValueChanged(0, 0);
}

void CQuorNumEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    const double limited = GetValue();
    if (numedit::TextValue(*this) != limited)
        SetValue(limited);
}

// --- CQuorNumRangeEdit -----------------------------------------------------

void CQuorNumRangeEdit::SetValue(double value)
{
    if (value > m_dUpper)
        value = m_bWrap ? m_dLower : m_dUpper;
    else if (value < m_dLower)
        value = m_bWrap ? m_dUpper : m_dLower;
    CQuorNumEdit::SetValue(value);
}

// --- CQuorSpin -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuorSpin, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, &CQuorSpin::OnDeltaPos)
END_MESSAGE_MAP()

void CQuorSpin::Step(int n)
{
    CWnd* buddy = GetBuddy();
    if (!buddy || !buddy->IsKindOf(RUNTIME_CLASS(CQuorNumEdit)))
        return;
    auto* edit = static_cast<CQuorNumEdit*>(buddy);
    const double delta = n * m_dStep;
    const double value = edit->GetValue();
    // Stepping onto zero writes an exact zero rather than rounding noise.
    edit->SetValue(value == -delta ? 0.0 : value + delta);
}

void CQuorSpin::OnDeltaPos(NMHDR* hdr, LRESULT* result)
{
    // The arrows only step the buddy; the position is kept mid-range so that
    // it never reaches an end and stops the arrows.
    auto* updown = reinterpret_cast<NMUPDOWN*>(hdr);
    if (updown->iPos <= updown->iDelta || updown->iPos >= 1000 - updown->iDelta)
        updown->iPos = 500;
    Step(updown->iDelta);
    *result = 0;
}

// --- CQuorNumSpinEdit ------------------------------------------------------

BEGIN_MESSAGE_MAP(CQuorNumSpinEdit, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SETFONT, &CQuorNumSpinEdit::OnSetFontMessage)
    ON_REGISTERED_MESSAGE(g_msgNumEditUpdate, &CQuorNumSpinEdit::OnEditUpdateMessage)
END_MESSAGE_MAP()

CQuorNumSpinEdit::CQuorNumSpinEdit() : m_pSpin(new CQuorSpin), m_pEdit(new CQuorNumRangeEdit) {}

CQuorNumSpinEdit::~CQuorNumSpinEdit()
{
    delete m_pSpin;
    delete m_pEdit;
}

int CQuorNumSpinEdit::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    const CRect none(0, 0, 0, 0);
    m_pEdit->CreateControl("EDIT", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL | ES_RIGHT, none, this,
                           numedit::kEditId, WS_EX_CLIENTEDGE);
    m_pSpin->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ALIGNRIGHT | UDS_ARROWKEYS, none, this,
                    numedit::kSpinId);
    m_pSpin->SetBuddy(m_pEdit);
    CRect client;
    GetClientRect(&client);
    PlaceChildren(client.Width(), client.Height(), 60, TRUE);
    return 0;
}

void CQuorNumSpinEdit::PlaceChildren(int width, int height, int narrowest, BOOL repaint)
{
    const bool withSpin = width >= narrowest;
    if (m_pEdit->GetSafeHwnd())
        m_pEdit->MoveWindow(0, 0, withSpin ? width - numedit::kSpinWidth : width, height, repaint);
    if (m_pSpin->GetSafeHwnd())
        m_pSpin->MoveWindow(width - numedit::kSpinWidth, 0, withSpin ? numedit::kSpinWidth : 0, height, repaint);
}

void CQuorNumSpinEdit::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    PlaceChildren(cx, cy, 60, TRUE);
}

void CQuorNumSpinEdit::MoveControl(int x, int y, int width, int height, BOOL repaint)
{
    MoveWindow(x, y, width, height, repaint);
    PlaceChildren(width, height, 20, TRUE);
}

void CQuorNumSpinEdit::SetRangeAndValue(double lower, double upper, double value, BYTE wrap)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    m_pEdit->SetRange(lower, upper);
    m_pEdit->SetWrap(wrap);
    m_pSpin->SetRange(short(int(lower) - 1), short(int(upper) + 1));
    m_pEdit->SetWindowText(CQuorNumEdit::DisplayText(text).c_str());
}

void CQuorNumSpinEdit::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    m_pEdit->SetFocus();
}

LRESULT CQuorNumSpinEdit::OnSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    return m_pEdit->SendMessage(WM_SETFONT, wParam, lParam);
}

LRESULT CQuorNumSpinEdit::OnEditUpdateMessage(WPARAM wParam, LPARAM lParam) { return OnValueChanged(wParam, lParam); }

HBRUSH CQuorNumSpinEdit::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd != m_pEdit || nCtlColor != CTLCOLOR_EDIT)
        return HBRUSH();
    // The edit's default background with the composite's text colour.
    pDC->SetTextColor(m_crText);
    return GetSysColorBrush(COLOR_WINDOW);
}

bool CQuorNumSpinEdit::StepByPageKey(UINT key)
{
    if (key != VK_PRIOR && key != VK_NEXT)
        return false;
    m_pSpin->Step(key == VK_PRIOR ? numedit::kPageStep : -numedit::kPageStep);
    return true;
}

void CQuorNumSpinEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!StepByPageKey(nChar))
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CQuorNumSpinEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && StepByPageKey(UINT(msg->wParam)))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}
