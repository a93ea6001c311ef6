// CDialog: creation from templates, the modal loop, the dialog keys and the
// dialog-item helpers.
#include "kxplat/Dialog.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <charconv>

#include "ControlPeer.h"
#include "ModalStacking.h"
#include "WidgetBackend.h"
#include "kxplat/Button.h"
#include "kxplat/DataExchange.h"
#include "kxplat/Dc.h"
#include "kxplat/Edit.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WinApp.h"

using kx::controls::ControlPeer;

// Runs dialog boxes built from templates. Modeless and modal creation both go through
// CreateFromTemplate, which makes a hidden window, adds its font and controls, sends WM_INITDIALOG
// and only then shows it. DoModal puts a disabled owner and a message loop around this; EndDialog
// stops the loop and hides the window, and DestroyModal undoes the rest. Enter, Esc and closing
// the window are turned into WM_COMMAND messages, so they reach the same handlers as the buttons.
// Controls are reached through their ControlPeer, whose sequence number gives the tab order.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

LPCSTR DialogClass()
{
    static const LPCSTR name =
        AfxRegisterWndClass(CS_DBLCLKS, KxLoadStandardCursor(IDC_ARROW), GetSysColorBrush(COLOR_3DFACE));
    return name;
}

// The controls of a dialog in creation order (the order of its template).
std::vector<ControlPeer*> ControlsOf(HWND dialog)
{
    std::vector<ControlPeer*> controls;
    for (HWND h = ::GetWindow(dialog, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (ControlPeer* peer = ControlPeer::Of(h))
            controls.push_back(peer);
    // The window list follows the stacking order, which CreateItems changes by sending group boxes
    // to the bottom. Sorting by sequence gets the creation order back, and MoveFocus relies on
    // that.
    std::sort(controls.begin(), controls.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    return controls;
}

// The control whose widget has the keyboard focus.
ControlPeer* FocusedControl(HWND dialog)
{
    const QWidget* focus = QApplication::focusWidget();
    for (ControlPeer* peer : ControlsOf(dialog))
        if (peer->view() && focus && (peer->view() == focus || peer->view()->isAncestorOf(focus)))
            return peer;
    return nullptr;
}

bool IsPushButton(const ControlPeer* peer)
{
    // Style bits mean other things in other control classes, and BS_PUSHBUTTON is 0, so the type
    // bits alone would also match controls that are not buttons. The CButton cast rules those out.
    const DWORD type = peer->style & BS_TYPEMASK;
    return CWnd::FromHandle(peer->hwnd) && dynamic_cast<CButton*>(CWnd::FromHandle(peer->hwnd))
           && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

const KxDialogResource* CDialog::FindTemplate() const
{
    return m_ownTemplate ? m_ownTemplate.get() : KxFindDialog(m_nIDTemplate);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    const KxDialogResource* dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateFromTemplate(*dialogTemplate, pParentWnd, false) : FALSE;
}

BOOL CDialog::CreateIndirect(const KxDialogResource& dialogTemplate, CWnd* pParentWnd)
{
    m_ownTemplate = std::make_unique<KxDialogResource>(dialogTemplate);
    return CreateFromTemplate(*m_ownTemplate, pParentWnd, false);
}

// Creates no window yet: it keeps a copy of the template, so the caller's may go away, and the
// parent for a later DoModal.
BOOL CDialog::InitModalIndirect(const KxDialogResource& dialogTemplate, CWnd* pParentWnd)
{
    m_ownTemplate = std::make_unique<KxDialogResource>(dialogTemplate);
    m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::CreateFromTemplate(const KxDialogResource& dialogTemplate, CWnd* pParentWnd, bool modal)
{
    m_pParentWnd = pParentWnd;
    const SIZE client = KxDialogPixelSize(dialogTemplate);
    // The window stays hidden while it is filled and initialized; WS_VISIBLE is read from the
    // template again at the end.
    DWORD style = dialogTemplate.style & ~DWORD(WS_VISIBLE);
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    CRect rect(0, 0, client.cx, client.cy);
    ::AdjustWindowRectEx(&rect, style, FALSE, dialogTemplate.exStyle);
    const RECT units{dialogTemplate.x, dialogTemplate.y, 0, 0};
    const RECT origin = KxDialogUnitsToPixels(units, KxDialogBaseUnits(dialogTemplate.fontFace.c_str(), dialogTemplate.pointSize));
    if (!CWnd::CreateEx(dialogTemplate.exStyle, DialogClass(), dialogTemplate.caption.c_str(), style, origin.left,
                        origin.top, rect.Width(), rect.Height(), KxSafeHwnd(pParentWnd), 0))
        return FALSE;
    // The font has to exist before CreateItems, which hands it to each control, and it is a member
    // because the controls go on using it.
    m_font = std::make_unique<CFont>();
    // A negative height asks for the character height in pixels, here at 96 dpi: 9 points give
    // -12.
    m_font->CreateFont(-MulDiv(dialogTemplate.pointSize, 96, 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                       dialogTemplate.fontFace.c_str());
    CreateItems(dialogTemplate);
    // A top-level dialog whose template gives no place opens over its owner.
    const bool unplaced = dialogTemplate.x == 0 && dialogTemplate.y == 0;
    if (!(style & WS_CHILD) && (modal || unplaced || (dialogTemplate.style & DS_CENTER)))
        CenterWindow(pParentWnd);
    // TRUE from the handler leaves the focus to the dialog; a handler that has placed it itself
    // returns FALSE. The handler may also destroy the window, hence the checks of m_hWnd from here
    // on.
    if (::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0) && m_hWnd)
        MoveFocus(true);
    if (m_hWnd && (dialogTemplate.style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return m_hWnd ? TRUE : FALSE;
}

void CDialog::CreateItems(const KxDialogResource& dialogTemplate)
{
    for (const KxDialogItem& item : dialogTemplate.items) {
        const RECT rect = KxDialogItemPixels(dialogTemplate, item);
        CControlWnd* control = CControlWnd::CreateByClass(item.className.c_str(), item.text.c_str(), item.style,
                                                          rect, this, item.id, item.exStyle);
        if (!control)
            continue;  // a class this layer does not provide
        control->SetFont(m_font.get(), FALSE);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className == "Button" && !m_defaultId)
            m_defaultId = item.id;
    }
    // Group boxes frame the controls after them, so they lie under all of them.
    for (const KxDialogItem& item : dialogTemplate.items)
        if (item.className == "Button" && (item.style & BS_TYPEMASK) == BS_GROUPBOX)
            ::SetWindowPos(::GetDlgItem(m_hWnd, int(item.id)), HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CDialog::CreateModal()
{
    const KxDialogResource* dialogTemplate = FindTemplate();
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_modalOwner = parent ? KxSafeHwnd(parent->GetTopLevelParent()) : HWND();
    // Under a nested dialog the owner may already be disabled. It is then left alone here, and
    // DestroyModal does not enable it either.
    m_ownerDisabled = m_modalOwner && ::IsWindowEnabled(m_modalOwner);
    if (m_ownerDisabled)
        ::EnableWindow(m_modalOwner, FALSE);
    m_modal = true;
    m_ended = false;
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;  // EndDialog in OnInitDialog clears it again
    // On failure the owner is still disabled and m_modal still set; DoModal calls DestroyModal in
    // every case, which undoes both.
    if (!CreateFromTemplate(*dialogTemplate, parent, true))
        return FALSE;
    // The dialog is a window of its own, enabled while its owner is not.
    if (QWidget* widget = KxWidgetOf(m_hWnd))
        widget->setEnabled(true);
    return TRUE;
}

void CDialog::DestroyModal()
{
    if (!m_modal)
        return;  // CreateModal refused: a window made otherwise stays
    m_nFlags &= ~UINT(WF_MODALLOOP | WF_CONTINUEMODAL);
    // The owner is enabled before the dialog is destroyed, because a disabled window cannot take
    // the activation and it could pass to a window of another application.
    if (m_ownerDisabled)
        ::EnableWindow(m_modalOwner, TRUE);
    if (m_hWnd)
        DestroyWindow();
    if (m_ownerDisabled)
        ::SetActiveWindow(m_modalOwner);
    m_ownerDisabled = false;
    m_modal = false;
}

INT_PTR CDialog::DoModal()
{
    // ContinueModal is already false when OnInitDialog has ended the dialog. The loop is then
    // skipped, and the result set there is still returned.
    if (CreateModal() && ContinueModal()) {
        const kx::gui::KeepModalAbove keepAbove(KxWidgetOf(m_hWnd));
        ShowWindow(SW_SHOW);
        m_nFlags |= WF_MODALLOOP;
        // A handler may destroy the window while the loop runs and m_hWnd may change with it, so
        // the loop tests a copy of the handle.
        const HWND self = m_hWnd;
        KxPumpMessagesUntil([&] { return m_ended || !ContinueModal() || !::IsWindow(self); }, INFINITE);
    }
    DestroyModal();
    return m_nModalResult;
}

// Ends the dialog without destroying it: DoModal does that once its loop returns, while a modeless
// dialog is just hidden and keeps its window.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_ended = true;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ShowWindow(SW_HIDE);
}

BOOL CDialog::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

void CDialog::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~UINT(WF_CONTINUEMODAL);
        PostMessage(WM_NULL);  // a loop waiting for a message wakes and sees the flag
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open, and UpdateData has moved the focus to the
    // control that was exchanged last.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

HBRUSH CDialog::OnCtlColor(CDC*, CWnd*, UINT) { return HBRUSH(uint32_t(Default())); }

void CDialog::OnClose() { SendMessage(WM_COMMAND, IDCANCEL, 0); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    if (exchange.m_failed && exchange.m_idLastControl)
        if (ControlPeer* peer = ControlPeer::Of(exchange.m_idLastControl); peer && peer->view())
            peer->view()->setFocus();
    return exchange.m_failed ? FALSE : TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case DM_GETDEFID: return GetDefID();
    case DM_SETDEFID: m_defaultId = UINT(wParam); return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
        // Dialogs show their labels and buttons on the 3D face, not white.
        if (CDC* dc = CDC::FromHandle(HDC(uint32_t(wParam)))) {
            dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
            dc->SetBkColor(::GetSysColor(COLOR_3DFACE));
        }
        return LRESULT(GetSysColorBrush(COLOR_3DFACE).id);
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// ------------------------------------------------------------------ keys and focus

UINT CDialog::DefaultButton() const { return m_defaultId ? m_defaultId : UINT(IDOK); }

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

DWORD CDialog::GetDefID() const { return MAKELONG(WORD(DefaultButton()), DC_HASDEFID); }

void CDialog::MoveFocus(bool forward) const
{
    std::vector<ControlPeer*> stops;
    for (ControlPeer* peer : ControlsOf(m_hWnd))
        if ((peer->style & WS_TABSTOP) && peer->view() && ::IsWindowEnabled(peer->hwnd))
            stops.push_back(peer);
    if (stops.empty())
        return;
    // FocusedControl may give null or a control that is no tab stop. Neither is found in stops,
    // and the focus then goes to the first stop, or to the last when moving backward.
    const auto current = std::find(stops.begin(), stops.end(), FocusedControl(m_hWnd));
    size_t next = 0;
    if (current != stops.end()) {
        const size_t at = size_t(current - stops.begin());
        // Adding the size before subtracting keeps the unsigned index from wrapping: with 3 stops,
        // going back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    } else if (!forward) {
        next = stops.size() - 1;
    }
    stops[next]->view()->setFocus(Qt::TabFocusReason);
}

void CDialog::NextDlgCtrl() const { MoveFocus(true); }
void CDialog::PrevDlgCtrl() const { MoveFocus(false); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (ControlPeer* peer = pWndCtrl ? ControlPeer::Of(pWndCtrl->m_hWnd) : nullptr; peer && peer->view())
        peer->view()->setFocus(Qt::OtherFocusReason);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only key presses for the dialog or a window inside it are handled here. TRUE means the key
    // is used up and is not dispatched.
    if (pMsg->message != WM_KEYDOWN || !(pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return CWnd::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    case VK_ESCAPE:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(::GetDlgItem(m_hWnd, IDCANCEL).id));
        return TRUE;
    case VK_RETURN: {
        const ControlPeer* focus = FocusedControl(m_hWnd);
        // A multi-line edit that wants Enter keeps it: FALSE lets the key go on to the control.
        // The cast is needed because other classes use these style bits differently.
        if (focus && (focus->style & ES_MULTILINE) && (focus->style & ES_WANTRETURN)
            && dynamic_cast<CEdit*>(CWnd::FromHandle(focus->hwnd)))
            return FALSE;
        const UINT id = focus && IsPushButton(focus) ? ::GetDlgCtrlID(focus->hwnd) : DefaultButton();
        const HWND button = ::GetDlgItem(m_hWnd, int(id));
        // A disabled button blocks its command, but a missing one does not: in a dialog without an
        // OK button Enter can still send IDOK.
        if (button && !::IsWindowEnabled(button))
            return TRUE;
        SendMessage(WM_COMMAND, MAKEWPARAM(int(id), BN_CLICKED), LPARAM(button.id));
        return TRUE;
    }
    case VK_TAB:
        MoveFocus(!(::GetKeyState(VK_SHIFT) & 0x8000));
        return TRUE;
    default:
        return CWnd::PreTranslateMessage(pMsg);
    }
}

// ------------------------------------------------------------------ dialog items

LRESULT CDialog::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

void CDialog::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetWindowText(::GetDlgItem(m_hWnd, nID), lpszString); }

int CDialog::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
{
    return ::GetWindowText(::GetDlgItem(m_hWnd, nID), lpStr, nMaxCount);
}

int CDialog::GetDlgItemText(int nID, std::string& rString) const
{
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    // The extra byte takes the terminator: "abc" needs 4, and the resize after reading cuts the
    // string back to 3.
    rString.assign(size_t(std::max(0, ::GetWindowTextLength(item))) + 1, '\0');
    rString.resize(size_t(std::max(0, ::GetWindowText(item, rString.data(), int(rString.size())))));
    return int(rString.size());
}

void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    const std::string text = bSigned ? std::to_string(int(nValue)) : std::to_string(nValue);
    SetDlgItemText(nID, text.c_str());
}

UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    std::string text;
    GetDlgItemText(nID, text);
    // Only spaces are trimmed. For blank text both pointers land at the end, and the empty range
    // counts as a failure below.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + (first == std::string::npos ? text.size() : first);
    const char* end = text.data() + (last == std::string::npos ? text.size() : last + 1);
    UINT value = 0;
    bool ok = false;
    if (bSigned) {
        int signedValue = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, signedValue);
        // The number has to fill the whole trimmed range and fit the type: " 42 " reads as 42,
        // while "42a", "+5" and an overflowing value fail.
        ok = ec == std::errc() && ptr == end && begin != end;
        // Negative values travel in the unsigned result: -5 comes back as 4294967291, and a cast
        // to int restores it.
        value = UINT(signedValue);
    } else {
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        ok = ec == std::errc() && ptr == end && begin != end;
    }
    if (lpTrans)
        *lpTrans = ok ? TRUE : FALSE;
    // A failure gives 0 just as a real 0 does; lpTrans is what tells them apart.
    return ok ? value : 0;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck); }

UINT CDialog::IsDlgButtonChecked(int nIDButton) const { return UINT(SendDlgItemMessage(nIDButton, BM_GETCHECK)); }

void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Both ends belong to the group, whose ids are taken to be consecutive. An nIDCheckButton
    // outside the range leaves the whole group unchecked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CDialog::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // The lowest checked id wins, an indeterminate state does not count, and 0 means that no
    // button is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}
