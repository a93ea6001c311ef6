#include "ChatRichEd.h"

#include <cstring>

#include "DateTools.h"
#include "kxplat/Picture.h"
#include "kxplat/ShellOpen.h"
#include "kxplat/Text.h"

IMPLEMENT_DYNAMIC(CChatRichEd, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CChatRichEd, CRichEditCtrl)
    ON_NOTIFY_REFLECT(EN_LINK, &CChatRichEd::OnLink)
END_MESSAGE_MAP()

namespace chatrich {

constexpr LONG kTwips10pt = 200;
constexpr BYTE kGb2312Charset = 134;
constexpr BYTE kPitchAndFamily = 0x31;

}  // namespace chatrich

std::string ChatLogLine(int hhmmss, const std::string& text, bool timeStamp)
{
    if (!timeStamp)
        return text;
    return kx::Format("%02d:%02d:%02d %s", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100, text.c_str());
}

CChatRichEd::CChatRichEd()
{
    m_cf.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_LINK | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    m_cf.yHeight = chatrich::kTwips10pt;
    m_cf.bCharSet = chatrich::kGb2312Charset;
    m_cf.bPitchAndFamily = chatrich::kPitchAndFamily;
    std::strcpy(m_cf.szFaceName, "宋体");
}

CChatRichEd::~CChatRichEd() = default;

BOOL CChatRichEd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

void CChatRichEd::AddLine(LPCSTR text, COLORREF colour)
{
    if (m_bHold)
        m_listHeld.emplace_back(text ? text : "");
    else
        AddText(text, colour);
}

void CChatRichEd::AddText(LPCSTR text, COLORREF colour)
{
    const std::string line = ChatLogLine(GetNowTime(), text ? text : "", m_bTimeStamp != 0);
    const long n = GetTextLength();
    const HWND focus = ::GetFocus();
    HideSelection(TRUE, FALSE);
    CRichEditCtrl::SetSel(n, n);
    CHARFORMAT cf = m_cf;
    cf.dwEffects &= ~DWORD(CFE_AUTOCOLOR);
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = colour;
    SetSelectionCharFormat(cf);
    ReplaceSel(line.c_str());
    CRichEditCtrl::SetSel(-1, -1);
    if (n > kChatTrimAbove) {
        CRichEditCtrl::SetSel(0, kChatTrimCount);
        ReplaceSel("");
        CRichEditCtrl::SetSel(n, n);
    }
    HideSelection(FALSE, FALSE);
    SendMessage(EM_SCROLLCARET);
    if (focus)
        ::SetFocus(focus);
}

void CChatRichEd::ClearAll()
{
    CRichEditCtrl::SetSel(0, -1);
    ReplaceSel("");
}

void CChatRichEd::SetSel(CHARRANGE* range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(range)); }

void CChatRichEd::OnLink(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* link = reinterpret_cast<const ENLINK*>(pNotify);
    *pResult = 0;
    if (link->msg == WM_LBUTTONDOWN) {
        long start = 0, end = 0;
        GetSel(start, end);
        CRichEditCtrl::SetSel(link->chrg.cpMin, link->chrg.cpMax);
        const std::string target = GetSelText();
        CRichEditCtrl::SetSel(start, end);
        const HCURSOR previous = ::SetCursor(KxLoadStandardCursor(IDC_WAIT));
        ::ShellExecute(m_hWnd, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        ::SetCursor(previous);
        *pResult = 1;
    } else if (link->msg == WM_LBUTTONUP) {
        *pResult = 1;
    }
}
