/*
 * Shows compile results as rows of a list and marks the first faulty stretch in the source view.
 * The constructor makes the window and registers it with the compiler, whose notifier sends each
 * error here as a message; OnCompileError turns it into a row. The same message with a null error
 * reports success. The list is emptied by the view before each compile, not here.
 */
#include "CompileErrorDlg.h"

#include <CompileError.h>
#include <TextScan.h>

#include <kxplat/ScrollBar.h>

#include "ScriptEditViewFormula.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CCompileErrorDlg, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_MESSAGE(kCompileErrorMessage, &CCompileErrorDlg::OnCompileError)
END_MESSAGE_MAP()

CCompileErrorDlg::CCompileErrorDlg(CWnd* parent, CCompileEditView* editorView)
    : CQuorBaseDialog(IDD, parent), m_pEditorView(editorView)
{
    Create(IDD, parent);
    SetErrorWindow(m_hWnd);
    // SendMessage returns only after the row is made, so the error has to live no longer than the
    // call.
    SetCompileErrorNotifier([](HWND window, CompileError* error) {
        ::SendMessage(window, kCompileErrorMessage, 0, reinterpret_cast<LPARAM>(error));
    });
}

CCompileErrorDlg::~CCompileErrorDlg()
{
    // Clears the registration only if it is still this window's, so one made by another window
    // stays in place.
    if (GetErrorWindow() == m_hWnd)
        SetErrorWindow(HWND());
    if (GetSafeHwnd())
        DestroyWindow();
}

std::string CCompileErrorDlg::FormatErrorRow(const CompileError& error)
{
    // The faulty source may span lines; the row shows it on one.
    const std::string detail = JoinTokens(error.GetMessage(), "\r\n");
    char row[1024];
    // A row longer than 1023 bytes is cut. The two closing numbers are the start and end of the
    // fault: 4 and 7 print as "4-7".
    std::snprintf(row, sizeof row, "错误号:%i;错误信息:%s (%s)错误行列:%i-%i", error.code, detail.c_str(),
                  GetCompileErrorText(error.code).c_str(), error.position, error.endPosition);
    return row;
}

BOOL CCompileErrorDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_images.Create(134, 16, 1, RGB(128, 128, 0));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    char title[16];
    std::snprintf(title, sizeof title, "aa%i", 0);
    m_list.InsertColumn(0, title, LVCFMT_CENTER, 10000);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The one wide column only keeps long rows whole; no sideways scrolling.
    ShowScrollBar(m_list.m_hWnd, SB_HORZ, FALSE);
    ShowScrollBar(m_list.m_hWnd, SB_VERT, TRUE);
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(0, 0, client.Width(), client.Height());
    return TRUE;
}

void CCompileErrorDlg::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has attached the list.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, 0, cx, cy);
}

LRESULT CCompileErrorDlg::OnCompileError(WPARAM, LPARAM lParam)
{
    if (!m_list.GetSafeHwnd())
        return 0;
    const int row = m_list.GetItemCount();
    const auto* error = reinterpret_cast<const CompileError*>(lParam);
    if (!error) {
        m_list.InsertItem(row, "公式编译（测试）通过!", kSuccessImage);
        return 0;
    }
    // Later errors leave the selection alone, so it stays on the first one. A negative position
    // means there is no place to show.
    if (row == 0 && error->position >= 0 && error->endPosition >= 0 && m_pEditorView) {
        // The compiler counts bytes of the text; the view counts characters.
        std::string text;
        m_pEditorView->GetWindowText(text);
        // After two double-byte characters, byte 4 is position 2; unconverted bytes would select
        // too far right.
        m_pEditorView->SetSel(CCompileEditView::PositionOfByte(text, error->position),
                              CCompileEditView::PositionOfByte(text, error->endPosition));
    }
    m_list.InsertItem(row, FormatErrorRow(*error).c_str(), kErrorImage);
    return 0;
}
