#include "UpDownTipDlg.h"

#include "MsgCenterResources.h"
#include "MyMsgPop.h"
#include "NewMessageDlg.h"

#include <SkinBitmap.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/Profile.h>
#include <kxplat/Static.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

namespace updowntip {

constexpr const char* kAnswerTitle = "@ANS";
constexpr const char* kCutMark = "...more";
constexpr int kTitlePoints = 150;
constexpr int kBodyPoints = 90;
constexpr int kLineGap = 6;
constexpr COLORREF kTitleColour = RGB(255, 0, 0);
// The face of the popup's background picture, behind every text.
constexpr COLORREF kPictureFace = RGB(236, 243, 255);
constexpr int kSkinFace = 3;
constexpr DWORD kValueBytes = 1024;

CRect WorkArea()
{
    CRect area;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace updowntip

using namespace updowntip;

NoticeFields SplitNoticeText(const std::string& text)
{
    std::vector<std::string> parts;
    SplitString(text, "|", parts);
    NoticeFields fields;
    fields.title = parts.size() > 0 ? parts[0] : std::string();
    fields.second = parts.size() > 1 ? parts[1] : std::string();
    fields.body = parts.size() > 2 ? parts[2] : std::string();
    const std::u16string wide = kx::GbkToUtf16(fields.body);
    if (wide.size() > kNoticeBodyLimit)
        fields.body = kx::Utf16ToGbk(wide.substr(0, kNoticeBodyLimit)) + kCutMark;
    return fields;
}

NoticeBodyLines BreakNoticeBody(const std::u16string& body)
{
    NoticeBodyLines broken;
    size_t at = 0;
    while (at < body.size() && broken.lines.size() < kNoticeBodyLines) {
        std::u16string line;
        size_t bytes = 0;
        while (at < body.size()) {
            const char16_t c = body[at++];
            line += c;
            bytes += c < 0x80 ? 1 : 2;
            if (bytes > kNoticeLineBytes || c == u'\n')
                break;
        }
        broken.lines.push_back(line);
    }
    broken.rest = body.substr(at);
    return broken;
}

// ------------------------------------------------------------------ the body

BEGIN_MESSAGE_MAP(CUpDownTipStatic, CQuorStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CUpDownTipStatic::SetBody(const std::u16string& body, HWND popup)
{
    m_body = body;
    m_popup = popup;
    if (m_hWnd)
        Invalidate();
}

void CUpDownTipStatic::OnPaint()
{
    CPaintDC dc(this);
    if (!m_font.GetSafeHandle())
        m_font.CreatePointFont(kBodyPoints, "宋体", &dc);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    if (!m_body.empty()) {
        const std::string whole = kx::Utf16ToGbk(m_body);
        const int height = dc.GetTextExtent(whole.c_str(), int(whole.size())).cy;
        const NoticeBodyLines broken = BreakNoticeBody(m_body);
        for (size_t i = 0; i < broken.lines.size(); ++i) {
            std::string line = kx::Utf16ToGbk(broken.lines[i]);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            dc.TextOut(0, (height + kLineGap) * int(i), line.c_str(), int(line.size()));
        }
        const std::string rest = kx::Utf16ToGbk(broken.rest);
        if (m_popup)
            ::SendMessage(m_popup, kNoticeRestMessage, reinterpret_cast<WPARAM>(rest.c_str()), 0);
    }
    dc.SelectObject(oldFont);
}

// ------------------------------------------------------------------ the popup

BEGIN_MESSAGE_MAP(CUpDownTipDlg, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(kNoticeRestMessage, &CUpDownTipDlg::OnRestText)
END_MESSAGE_MAP()

CUpDownTipDlg::CUpDownTipDlg(CUpDownTipDlg** owner) : CQuorBaseDialog(IDD_NOTICE_POPUP, nullptr)
{
    RegisterMsgCenterResources();
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(owner);
}

BOOL CUpDownTipDlg::ShowNotice(const std::string& text)
{
    m_text = text;
    if (!Create(IDD_NOTICE_POPUP, nullptr))
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CUpDownTipDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_fields = SplitNoticeText(m_text);
    m_titleFont.CreatePointFont(kTitlePoints, "宋体");
    if (CWnd* title = GetDlgItem(IDC_NOTICE_TITLE)) {
        title->SetFont(&m_titleFont);
        title->SetWindowText(m_fields.title == kAnswerTitle ? "" : m_fields.title.c_str());
    }
    auto* hint = static_cast<CStatic*>(GetDlgItem(IDC_HINT_PICTURE));
    if (hint && m_hintPicture.LoadBitmap(IDB_NOTICE_HINT))
        hint->SetBitmap(HBITMAP(m_hintPicture));
    m_bodyControl.SubclassDlgItem(IDC_NOTICE_BODY, this);
    m_bodyControl.SetBody(kx::GbkToUtf16(m_fields.body), m_hWnd);
    const CRect area = WorkArea();
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, area.right - window.Width(), area.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bCaption = TRUE;
    SetTimer(kTimerSlideUp, 1);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void CUpDownTipDlg::OnTimer(UINT_PTR nIDEvent)
{
    const int height = WorkArea().Height();
    CRect window;
    GetWindowRect(&window);
    switch (nIDEvent) {
    case kTimerSlideUp:
        if (window.bottom > height) {
            SetWindowPos(nullptr, window.left, window.top - kSlideStep, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
        KillTimer(kTimerSlideUp);
        SetTimer(kTimerWait, kWaitMs);
        return;
    case kTimerWait:
        KillTimer(kTimerWait);
        SetTimer(kTimerSlideDown, 1);
        return;
    case kTimerSlideDown: {
        if (window.top > height) {
            KillTimer(kTimerSlideDown);
            PostMessage(WM_CLOSE);
            return;
        }
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // The pointer over the popup holds it; so does a notice not yet clicked.
        if (!window.PtInRect(cursor) && m_clicked)
            SetWindowPos(nullptr, window.left, window.top + kSlideStep, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    default: CQuorBaseDialog::OnTimer(nIDEvent);
    }
}

void CUpDownTipDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_text == m_handledText) {
        CQuorBaseDialog::OnLButtonDown(nFlags, point);
        return;
    }
    OpenTarget();
    m_handledText = m_text;
    m_clicked = 1;
}

void CUpDownTipDlg::OpenTarget()
{
    CWnd* main = AfxGetMainWnd();
    if (m_fields.title == kAnswerTitle) {
        if (main)
            main->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        ShowAnsweredQuestions();
        return;
    }
    auto* message = new CNewMessageDlg;
    message->SetNoticeText(m_text);
    if (!message->Create(IDD_LATEST_MESSAGE, nullptr)) {
        delete message;
        return;
    }
    LatestMessageWindow() = message;
    if (main)
        main->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    message->ShowWindow(SW_SHOW);
}

void CUpDownTipDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd* hint = GetDlgItem(IDC_NOTICE_HINT);
    CRect place;
    if (hint) {
        hint->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    if (hint && place.PtInRect(point))
        ::SetCursor(KxLoadStandardCursor(IDC_HAND));
    CQuorBaseDialog::OnMouseMove(nFlags, point);
}

BOOL CUpDownTipDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (!DrawFaceBitmap(pDC, 0, 0, client.Width(), client.Height(), "PopWindow.bmp", kSkinFace))
        pDC->FillSolidRect(&client, kPictureFace);
    return TRUE;
}

HBRUSH CUpDownTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor != CTLCOLOR_STATIC)
        return brush;
    if (pWnd && pWnd->GetDlgCtrlID() == int(IDC_NOTICE_TITLE))
        pDC->SetTextColor(kTitleColour);
    pDC->SetBkMode(TRANSPARENT);
    // The body paints itself: nothing may cover it.
    if (pWnd && pWnd->GetDlgCtrlID() == int(IDC_NOTICE_BODY))
        return brush;
    // The layer's statics fill with the brush: the picture's own face.
    if (!m_textBackground.GetSafeHandle())
        m_textBackground.CreateSolidBrush(kPictureFace);
    return HBRUSH(m_textBackground);
}

LRESULT CUpDownTipDlg::OnRestText(WPARAM wParam, LPARAM)
{
    if (CWnd* more = GetDlgItem(IDC_NOTICE_MORE))
        more->SetWindowText(wParam ? reinterpret_cast<const char*>(wParam) : "");
    return 0;
}

// ------------------------------------------------------------------ settings-file listings

int ListIniSections(const std::string& file, std::vector<std::string>& names)
{
    std::vector<std::string> found;
    if (!ReadProfileSectionNames(nullptr, found, file.c_str()))
        return 0;
    names.insert(names.end(), found.begin(), found.end());
    return int(found.size());
}

int ListIniKeys(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values)
{
    std::vector<std::string> found;
    if (!ReadProfileSectionNames(section.c_str(), found, file.c_str()))
        return 0;
    for (const std::string& key : found) {
        keys.push_back(key);
        if (!values)
            continue;
        char value[kValueBytes] = {};
        GetPrivateProfileString(section.c_str(), key.c_str(), "", value, kValueBytes, file.c_str());
        values->push_back(value);
    }
    return int(found.size());
}
