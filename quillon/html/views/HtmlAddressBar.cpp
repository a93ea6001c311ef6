#include "HtmlAddressBar.h"

#include <kxplat/Frame.h>
#include <kxplat/Messages.h>
#include <kxplat/Resources.h>

#include "BrowserResources.h"
#include "KxHtmlManView.h"

namespace {

constexpr DWORD kAddressBarStyle = CBRS_ALIGN_TOP | CBRS_FLYBY | CBRS_SIZE_FIXED | CBRS_TOOLTIPS;
constexpr int kComboGap = 10;

}  // namespace

BOOL CHtmlAddressCombo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN)
        return CComboBox::PreTranslateMessage(pMsg);
    m_bar.OpenTypedAddress();
    return TRUE;
}

// The bar goes with its window, as the view's children do.
CHtmlAddressBar::CHtmlAddressBar() { m_bAutoDelete = TRUE; }
CHtmlAddressBar::~CHtmlAddressBar() = default;

BOOL CHtmlAddressBar::CreateInView(CWnd* parent)
{
    // The shell's empty dock bar has the same template number.
    const KxResourceScope ownTemplates(BrowserResourceTable());
    if (!Create(parent, IDD, kAddressBarStyle, IDD))
        return FALSE;
    CWnd* button = GetDlgItem(kGoButtonId);
    CWnd* face = button ? button->GetParent() : nullptr;
    auto combo = std::make_unique<CHtmlAddressCombo>(*this);
    if (!face || !combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 10, 120), face,
                                kComboId))
        return TRUE;
    m_combo = std::move(combo);
    PlaceCombo();
    return TRUE;
}

std::string CHtmlAddressBar::GetAddressText() const
{
    std::string text;
    if (m_combo && m_combo->GetSafeHwnd())
        m_combo->GetWindowText(text);
    return text;
}

void CHtmlAddressBar::OpenTypedAddress()
{
    auto* manager = dynamic_cast<CKxHtmlManView*>(GetParent());
    const std::string address = GetAddressText();
    if (manager && !address.empty())
        manager->OpenInCurrentPage(address);
}

BOOL CHtmlAddressBar::OnFaceCommand(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) != kGoButtonId || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    OpenTypedAddress();
    return TRUE;
}

void CHtmlAddressBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBarBase::OnSize(nType, cx, cy);
    PlaceCombo();
}

void CHtmlAddressBar::PlaceCombo()
{
    CWnd* button = GetDlgItem(kGoButtonId);
    if (!m_combo || !m_combo->GetSafeHwnd() || !button)
        return;
    CRect buttonRect;
    button->GetWindowRect(&buttonRect);
    ScreenToClient(&buttonRect);
    CRect client;
    GetClientRect(&client);
    const int left = buttonRect.right + kComboGap;
    m_combo->MoveWindow(left, buttonRect.top, std::max(0, client.right - 1 - left), buttonRect.Height());
}
