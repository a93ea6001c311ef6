#include "HtmlInfoDlg.h"

#include <HtmlLinks.h>
#include <PageFrame.h>
#include <KxHtmlView.h>
#include <SkinBitmap.h>

#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include "HtmlLinkCommands.h"

IMPLEMENT_DYNCREATE(CHtmlInfoDlg, CQuorBaseDialog)

namespace {

constexpr int kInfoWindowHeight = 1440;
constexpr int kSkinFace = 1;
constexpr char kLoadingBitmap[] = "快捷菜单下半部背景.bmp";

KxResourceTable MakeInfoWindowResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxDialogResource dialog;
    dialog.id = CHtmlInfoDlg::IDD;
    dialog.style = WS_CHILD;
    dialog.fontFace = "宋体";
    dialog.cx = 100;
    dialog.cy = 100;
    table.dialogs = {dialog};
    return table;
}

void RegisterInfoWindowResources()
{
    static const KxResourceTable table = MakeInfoWindowResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

void ReplaceEvery(std::string& text, const std::string& mark, const std::string& value)
{
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlInfoDlg, CQuorBaseDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(HtmlClickUrlMessage(), &CHtmlInfoDlg::OnClickUrl)
END_MESSAGE_MAP()

CHtmlInfoDlg::CHtmlInfoDlg() : CQuorBaseDialog(IDD, nullptr) { RegisterInfoWindowResources(); }

CHtmlInfoDlg::CHtmlInfoDlg(CWnd* parent, CHtmlInfoDlg** holder, const std::string& address)
    : CQuorBaseDialog(IDD, parent), m_ppHolder(holder)
{
    RegisterInfoWindowResources();
    SetAddress(address);
    if (holder)
        *holder = this;
    // Shown without the base dialog's nested loop: the panel lives in a bar.
    if (Create(IDD, parent))
        AnimateShowWindow(SW_SHOW);
}

CHtmlInfoDlg::~CHtmlInfoDlg() = default;

void CHtmlInfoDlg::SetAddress(const std::string& text)
{
    const std::string lower = kx::ToLowerAscii(text.substr(0, 8));
    const bool secure = lower.starts_with("https://");
    if (!secure && !lower.starts_with("http://") && !lower.starts_with("www.")) {
        m_strAddress = GetFaceFolder(kSkinFace) + text;
        return;
    }
    // The login goes only to a secure site, and only as text of its query.
    m_strAddress = text;
    ReplaceEvery(m_strAddress, "%username%", secure ? PercentEncodeText(GetKeptLoginUser()) : "");
    ReplaceEvery(m_strAddress, "%password%", secure ? PercentEncodeText(GetKeptLoginPassword()) : "");
}

void CHtmlInfoDlg::Navigate(const std::string& address)
{
    SetAddress(address);
    if (!m_pView || address.empty())
        return;
    m_pView->Refresh();
    m_pView->Navigate2(m_strAddress.c_str());
}

void CHtmlInfoDlg::Close()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CHtmlInfoDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), kInfoWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
    CreateView();
    return TRUE;
}

void CHtmlInfoDlg::CreateView()
{
    if (m_pView)
        return;
    auto* view = new CKxHtmlView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), this, kViewId)) {
        if (!view->GetSafeHwnd())
            delete view;
        return;
    }
    view->m_pOwner = this;
    view->m_strStartUrl = m_strAddress;
    m_pView = view;
    m_pView->MoveWindow(0, 0, 0, 0);
}

void CHtmlInfoDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFaceBitmap(&dc, 0, 0, client.Width(), client.Height(), kLoadingBitmap, kSkinFace);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.DrawText("数据装载中...", &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (m_pView && !m_bLoaded && m_pView->GetLocationURL().empty())
        m_pView->OnInitialUpdate();
}

void CHtmlInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (m_bLoaded && m_pView && m_pView->GetSafeHwnd())
        m_pView->MoveWindow(0, 0, cx, cy);
}

LRESULT CHtmlInfoDlg::OnClickUrl(WPARAM wParam, LPARAM lParam)
{
    const UINT message = HtmlClickUrlMessage();
    if (wParam == message && lParam == LPARAM(message)) {
        m_bLoaded = 1;
        CRect client;
        GetClientRect(&client);
        if (m_pView)
            m_pView->MoveWindow(client);
        return 0;
    }
    if (!lParam || !dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        return 0;
    // Pages from elsewhere may not command the program: their links are swallowed.
    if (m_pView && !IsTrustedPageOrigin(m_pView->GetNavigationSource()))
        return 1;
    return RunHtmlLinkCommand(reinterpret_cast<LPCSTR>(lParam));
}

BOOL CHtmlInfoDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CPageFrame* frame = GetActiveChildFrame(nullptr);
        if (CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr) {
            frame->ActivateView(dynamic_cast<CView*>(page), TRUE);
            page->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return FALSE;
        }
    }
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CHtmlInfoDlg::PostNcDestroy()
{
    m_pView = nullptr;  // went with its window
    if (!m_ppHolder)
        return;
    *m_ppHolder = nullptr;
    delete this;
}
