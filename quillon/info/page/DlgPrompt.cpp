/*
 * Shows a notice in a small window beside the pointer, as a web page inside an HTML view. The
 * constructor parses the notice into size, text and address, then creates the window, whose
 * OnInitDialog places it, makes the view and opens the content. An address is opened directly;
 * plain text is first written to a page on disk.
 */
#include "DlgPrompt.h"

#include <InfoItemFiles.h>
#include <KxHtmlManView.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HtmlDocument.h>
#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDlgPrompt, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDlgPrompt, CQuorBaseDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr char kCaption[] = "提示：";
constexpr char kNoticePage[] = "PromptTip.htm";
constexpr const char* kAddressSchemes[] = {"http://", "https://"};
// The window keeps clear of the pointer, as a tip does.
constexpr int kCursorGap = 16;

KxResourceTable MakeNoticeResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxDialogResource dialog;
    dialog.id = CDlgPrompt::IDD;
    dialog.caption = kCaption;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 200;
    dialog.cy = 150;
    table.dialogs = {dialog};
    return table;
}

void RegisterNoticeResources()
{
    // The table is declared before the flag because registration takes its address.
    static const KxResourceTable table = MakeNoticeResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

size_t FindAddress(const std::string& text)
{
    // npos is the largest size_t, so std::min lets a position found replace it and keeps the
    // earlier of two.
    size_t first = std::string::npos;
    for (const char* scheme : kAddressSchemes)
        first = std::min(first, FindText(text, scheme));
    return first;
}

std::string NoticePage(const std::string& text)
{
    // The page declares GBK, so the text's bytes must be in that encoding. Escaping makes markup
    // in a notice show as text.
    return "<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"><TITLE>" +
           std::string(kCaption) + "</TITLE></HEAD><BODY>" + kx::html::EscapeMarkup(text) + "</BODY></HTML>";
}

}  // namespace

NoticeText ParseNoticeText(const std::string& notice)
{
    NoticeText parsed;
    std::string body = notice;
    // An optional size prefix: ";300;200;Hello" gives width 300, height 200 and body "Hello". With
    // fewer than three semicolons the whole notice, leading one included, is the body. Negative or
    // non-numeric sizes become 0, which keeps the window's own size.
    if (!notice.empty() && notice[0] == ';') {
        const size_t widthEnd = notice.find(';', 1);
        const size_t heightEnd = widthEnd == std::string::npos ? widthEnd : notice.find(';', widthEnd + 1);
        if (heightEnd != std::string::npos) {
            parsed.width = std::max(0, std::atoi(notice.substr(1, widthEnd - 1).c_str()));
            parsed.height = std::max(0, std::atoi(notice.substr(widthEnd + 1, heightEnd - widthEnd - 1).c_str()));
            body = notice.substr(heightEnd + 1);
        }
    }
    const size_t address = FindAddress(body);
    parsed.text = body.substr(0, address);
    if (address != std::string::npos)
        parsed.address = TrimBlanks(body.substr(address));
    return parsed;
}

CDlgPrompt::CDlgPrompt(CWnd* owner, const std::string& notice)
    : CQuorBaseDialog(IDD, owner), m_notice(ParseNoticeText(notice))
{
    // Create runs OnInitDialog before it returns, so the template must be registered and m_notice
    // parsed by then.
    RegisterNoticeResources();
    Create(IDD, owner);
}

std::string CDlgPrompt::NoticePagePath() { return GetSysPath(SysPathHtml) + kNoticePage; }

BOOL CDlgPrompt::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // With an address the view shows that page, so the text goes into the caption.
    if (!m_notice.address.empty() && !m_notice.text.empty())
        SetWindowText((kCaption + m_notice.text).c_str());
    // Comes before GetClientRect so that the view is created at the final size.
    PlaceBesideCursor();
    auto* view = new CKxHtmlManView;
    CRect client;
    GetClientRect(&client);
    if (view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, this, kViewId, nullptr)) {
        m_pView = view;
        m_pView->ShowAddressBar(0);
        OpenNotice();
    } else if (!view->GetSafeHwnd()) {
        delete view;
    }
    return TRUE;
}

// The given size, on the screen, below and right of the pointer where it fits.
void CDlgPrompt::PlaceBesideCursor()
{
    CRect window;
    GetWindowRect(&window);
    const int screenWidth = std::max(GetSystemMetrics(SM_CXSCREEN), 1);
    const int screenHeight = std::max(GetSystemMetrics(SM_CYSCREEN), 1);
    const int width = std::min(m_notice.width > 0 ? m_notice.width : window.Width(), screenWidth);
    const int height = std::min(m_notice.height > 0 ? m_notice.height : window.Height(), screenHeight);
    CPoint cursor;
    GetCursorPos(&cursor);
    // Width is at most screenWidth, so the upper bound never drops below 0, as std::clamp
    // requires. On a 1920 wide screen, a 400 wide window with the pointer at 1800 moves from 1816
    // to 1520.
    const int x = std::clamp(int(cursor.x) + kCursorGap, 0, screenWidth - width);
    const int y = std::clamp(int(cursor.y) + kCursorGap, 0, screenHeight - height);
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgPrompt::OpenNotice()
{
    if (!m_notice.address.empty()) {
        m_pView->OpenUrl(m_notice.address);
        return;
    }
    const std::string page = NoticePagePath();
    kx::CreateFolderChain(GetSysPath(SysPathHtml));
    // One fixed file serves all text notices, each overwriting the last. If writing fails, nothing
    // is opened.
    if (WriteWholeFile(page, NoticePage(m_notice.text)))
        m_pView->OpenUrl(page);
}

void CDlgPrompt::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    // Size messages also arrive before the view exists, as when PlaceBesideCursor resizes the
    // window.
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->MoveWindow(0, 0, cx, cy);
}
