// CDialogBar: a child dialog made from the template fills the bar; what its
// controls send goes on to the frame.
#include "kxplat/DialogBar.h"

#include "kxplat/Dialog.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

// The dialog on the bar's face: a child without caption that never closes
// itself (Enter and Esc do nothing) and passes commands to the frame.
class BarFace final : public CDialog {
public:
    explicit BarFace(CDialogBar& bar) : bar_(bar) {}

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (bar_.OnFaceCommand(wParam, lParam))
            return TRUE;
        CFrameWnd* frame = bar_.GetDockingFrame();
        if (!frame)
            return FALSE;
        frame->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        CFrameWnd* frame = bar_.GetDockingFrame();
        if (!frame)
            return FALSE;
        *pResult = frame->SendMessage(WM_NOTIFY, wParam, lParam);
        return TRUE;
    }
    void OnOK() override {}
    void OnCancel() override {}

private:
    CDialogBar& bar_;
};

}  // namespace

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    const KxDialogResource* dialog = KxFindDialog(nIDTemplate);
    if (!dialog)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    const SIZE size = KxDialogPixelSize(*dialog);
    m_sizeTemplate = CSize(size.cx, size.cy);
    const DWORD windowBits = nStyle & 0xFFFF0000u;
    if (!CreateBar(nullptr, windowBits | WS_CHILD | WS_VISIBLE, nStyle & 0x0000FFFFu, pParentWnd, nID,
                   m_sizeTemplate))
        return FALSE;
    return MakeFace();
}

BOOL CDialogBar::MakeFace()
{
    const KxDialogResource* dialog = KxFindDialog(m_nIDTemplate);
    if (!dialog)
        return FALSE;
    KxDialogResource face = *dialog;
    face.style = (face.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) |
                 WS_CHILD | WS_VISIBLE;
    face.exStyle = 0;
    face.x = face.y = 0;
    m_face = std::make_unique<BarFace>(*this);
    if (!m_face->CreateIndirect(face, this)) {
        m_face.reset();
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    m_face->MoveWindow(&client);
    return TRUE;
}

void CDialogBar::OnRecreated()
{
    m_face.reset();  // its window went with the bar's
    MakeFace();
}

void CDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (m_face && m_face->m_hWnd)
        m_face->MoveWindow(0, 0, cx, cy);
}

BOOL CDialogBar::OnFaceCommand(WPARAM, LPARAM) { return FALSE; }

CWnd* CDialogBar::GetDlgItem(int nID) const { return m_face ? m_face->GetDlgItem(nID) : nullptr; }

void CDialogBar::SetDlgItemText(int nID, LPCSTR lpszString)
{
    if (m_face)
        m_face->SetDlgItemText(nID, lpszString);
}

int CDialogBar::GetDlgItemText(int nID, std::string& rString) const
{
    rString.clear();
    return m_face ? m_face->GetDlgItemText(nID, rString) : 0;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bHorz)
        return CSize(bStretch ? 32767 : m_sizeTemplate.cx, m_sizeTemplate.cy);
    return CSize(m_sizeTemplate.cx, bStretch ? 32767 : m_sizeTemplate.cy);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // Controls whose ids have update handlers follow them; the others (most
    // of a dialog's controls have no command) are left as they are.
    if (!m_face || !m_face->m_hWnd)
        return;
    CCmdUI state;
    for (CWnd* control = m_face->GetTopWindow(); control; control = control->GetNextWindow()) {
        const int id = control->GetDlgCtrlID();
        if (id <= 0 || id == 0xFFFF)
            continue;
        state.m_pOther = control;
        state.m_nID = static_cast<UINT>(id);
        state.DoUpdate(pTarget, FALSE);
    }
}
