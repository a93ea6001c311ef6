// Dialog data exchange over the dialog-item messages.
#include "kxplat/DataExchange.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "ControlPeer.h"
#include "kxplat/MessageBox.h"

namespace {

// Moves values between dialog controls and variables, in the direction given by
// m_bSaveAndValidate: true reads the control into the variable, false shows the variable in the
// control. The DDX functions look up their control through CDataExchange and stop as soon as
// m_failed is set, so after one failure the later lookups do no more exchanging. Numbers are
// parsed into a local first, and the variable changes only when the whole text was accepted. The
// DDV functions check a value that has already been read, so they belong right after the DDX call
// for the same field; DDV_MaxChars also relies on m_idLastControl still naming that control.
const char kEnterInteger[] = "请输入一个整数。";
const char kEnterWholeNumber[] = "请输入一个不小于 0 的整数。";

std::string TextOf(HWND control)
{
    // The extra byte makes room for the terminator that GetWindowText writes. For "abc" the length
    // is 3, the buffer 4, and the second resize cuts it back to the 3 characters copied. The max
    // calls keep a negative result from turning into a huge size_t.
    std::string text(size_t(std::max(0, ::GetWindowTextLength(control))) + 1, '\0');
    text.resize(size_t(std::max(0, ::GetWindowText(control, text.data(), int(text.size())))));
    return text;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Text made only of blanks becomes empty, which both number parsers reject. Without this test,
    // npos would be used as a start position.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number in a control's text, or a failed exchange.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, const char* prompt)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_failed)
        return;
    if (!pDX->m_bSaveAndValidate) {
        const std::string text = std::to_string(value);
        ::SetWindowText(control, text.c_str());
        return;
    }
    const std::string text = Trimmed(TextOf(control));
    // Parsing goes into a local so that a rejected entry leaves the caller's variable as it was.
    T parsed{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character it can't use, so ptr has to reach the end: "12a"
    // stops at the "a" and is refused. Overflow is reported in ec. Blanks inside the number and a
    // leading "+" are refused as well.
    if (text.empty() || ec != std::errc() || ptr != end) {
        pDX->Fail(prompt);
        return;
    }
    value = parsed;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND control = ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : HWND(), nIDC);
    if (!control)
        m_failed = true;  // no such control: nothing sensible to exchange
    // Recorded even when null; DDV_MaxChars tests for that before it sends a limit to the control.
    m_idLastControl = control;
    return control;
}

void CDataExchange::Fail(const char* prompt)
{
    // Only the first failure of an exchange shows its message. The flag is set after this test,
    // because setting it earlier would suppress that first message too.
    if (prompt && !m_failed)
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    m_failed = true;
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_failed)
        return;
    if (pDX->m_bSaveAndValidate)
        value = TextOf(control);
    else
        ::SetWindowText(control, value.c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_failed || !value || nMaxLen <= 0)
        return;
    // nMaxLen is the size of the caller's buffer. When showing, strnlen bounds the read, so a
    // buffer filled to the end without a terminator is not read past nMaxLen.
    if (pDX->m_bSaveAndValidate)
        kx::controls::CopyText(TextOf(control), value, size_t(nMaxLen));
    else
        ::SetWindowText(control, std::string(value, strnlen(value, size_t(nMaxLen))).c_str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeNumber(pDX, nIDC, value, kEnterInteger); }
// For an unsigned type from_chars does not accept a minus sign, so "-1" fails here and the prompt
// asks for a number not below 0.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeNumber(pDX, nIDC, value, kEnterWholeNumber); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeNumber(pDX, nIDC, value, kEnterInteger); }

namespace {

// A floating-point field shown with the type's significant digits.
template <class T>
void ExchangeFloating(CDataExchange* pDX, int nIDC, T& value, const char* format)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_failed)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // The longest "%.15g" result for a finite value is about 22 characters, such as
        // "-1.23456789012345e+308".
        char text[64];
        std::snprintf(text, sizeof text, format, double(value));
        ::SetWindowText(control, text);
        return;
    }
    const std::string text = Trimmed(TextOf(control));
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod leaves end at the first character it did not use, so "1.5x" is refused. It would
    // count trailing blanks as unused too, which is why the text is trimmed first.
    if (text.empty() || end != text.c_str() + text.size()) {
        pDX->Fail("请输入一个数字。");
        return;
    }
    value = T(parsed);
}

}  // namespace

// Fifteen digits hide the binary rounding of a double: 0.1 is shown as "0.1", where 17 digits
// would give 0.10000000000000001.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeFloating(pDX, nIDC, value, "%.15g"); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeFloating(pDX, nIDC, value, "%.6g"); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    // The check state passes through as a number, so a three-state box can yield 2
    // (BST_INDETERMINATE) besides 0 and 1.
    if (pDX->m_bSaveAndValidate)
        value = int(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    // The group: the first button and the radio buttons after it up to the next WS_GROUP.
    std::vector<kx::controls::ControlPeer*> group;
    std::vector<kx::controls::ControlPeer*> siblings;
    for (HWND h = ::GetWindow(first, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* peer = kx::controls::ControlPeer::Of(h))
            siblings.push_back(peer);
    // The group follows the peers' sequence numbers, not the order in which GetWindow returns the
    // windows.
    std::sort(siblings.begin(), siblings.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto* p) { return p->hwnd == first; });
    // The first button normally carries WS_GROUP itself, so the style ends the loop only once the
    // group has a member. With radio A (WS_GROUP), radio B, a push button, radio C and then a box
    // with WS_GROUP, the group is A, B, C: the push button is skipped without ending it. If the
    // first control has no peer, the group stays empty.
    for (; it != siblings.end() && (group.empty() || !((*it)->style & WS_GROUP)); ++it) {
        const DWORD type = (*it)->style & BS_TYPEMASK;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            group.push_back(*it);
    }
    if (pDX->m_bSaveAndValidate) {
        // -1 means that no button is checked, and is also the result for an empty group.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (::SendMessage(group[i]->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = int(i);
    } else {
        // Each button gets an explicit state, because BM_SETCHECK does not clear the others. A
        // value of -1 therefore unchecks the whole group.
        for (size_t i = 0; i < group.size(); ++i)
            ::SendMessage(group[i]->hwnd, BM_SETCHECK, int(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    // With nothing selected the read gives CB_ERR, which is -1, and writing -1 back clears the
    // selection, so "no selection" survives a round trip.
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, CB_SETCURSEL, WPARAM(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    // The text is read, not the selected item, so an entry typed by the user comes back even if it
    // is not in the list.
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(control);
        return;
    }
    // Selects the first item that begins with the value; otherwise the text is shown as it is.
    if (::SendMessage(control, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR)
        ::SetWindowText(control, value.c_str());
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    // As with the combo box index, -1 stands for no selection in both directions.
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CControlWnd& rControl)
{
    if (rControl.m_hWnd)
        return;  // subclassed on an earlier exchange
    // Binding works the same way in both directions. Once the control is bound, the early return
    // above leaves m_idLastControl at the control of the previous exchange.
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_failed && !rControl.SubclassWindow(control))
        pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars)
{
    // On save this checks the length; on show it sets the typing limit on the control looked up
    // last, so another DDX call in between would send the limit to the wrong field.
    if (pDX->m_bSaveAndValidate && int(value.size()) > nChars)
        pDX->Fail(("此处最多只能输入 " + std::to_string(nChars) + " 个字符。").c_str());
    else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl)
        ::SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, WPARAM(nChars), 0);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both ends are allowed: for 1 to 10, the value 10 passes and 0 fails. The variable already
    // holds the refused value by now, so the caller has to go by m_failed.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        pDX->Fail(("请输入 " + std::to_string(minVal) + " 到 " + std::to_string(maxVal) + " 之间的整数。").c_str());
}
