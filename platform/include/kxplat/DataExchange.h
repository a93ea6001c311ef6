// Dialog data exchange: moving member values to and from a dialog's
// controls in DoDataExchange. A value that fails to convert or validate is
// reported to the user in a message box; the exchange stops there, the
// control takes the focus and UpdateData returns FALSE.
#pragma once

#include <string>

#include "kxplat/Dialog.h"

#pragma GCC visibility push(default)

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // The control of the id (and the one to focus should validation fail).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    // Stops the exchange: the dialog's UpdateData returns FALSE. With a
    // prompt, tells the user what was wrong first.
    void Fail(const char* prompt = nullptr);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    bool m_failed = false;
    HWND m_idLastControl;
};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A fixed character buffer: text longer than nMaxLen - 1 bytes is cut on a
// whole GBK character.
void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen);
template <size_t N>
void DDX_Text(CDataExchange* pDX, int nIDC, char (&value)[N]) { DDX_Text(pDX, nIDC, value, int(N)); }
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group that starts at nIDC (-1: none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Makes the control object speak for the dialog's control (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CControlWnd& rControl);

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

#pragma GCC visibility pop
