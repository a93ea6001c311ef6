// The tool-bar customise dialog: the available buttons (list 201) and the
// bar's current buttons (list 203), owner-drawn by whoever owns the entries,
// a reset button that notifies the owner, and an extension object that sees
// every message of the dialog before the dialog itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kxplat/Dialog.h"

#pragma GCC visibility push(default)

inline constexpr UINT IDC_CUSTOMIZE_AVAILABLE = 201;
inline constexpr UINT IDC_CUSTOMIZE_CURRENT = 203;
inline constexpr UINT IDC_CUSTOMIZE_RESET = 1004;

// One line of a button list: its item data and its text.
struct KxCustomizeEntry {
    DWORD data = 0;
    std::string text;
};

// Extends a dialog while it runs (attached before the window is made).
class KxDialogExtension {
public:
    virtual ~KxDialogExtension() = default;
    // True with *result takes the message from the dialog; WM_INITDIALOG
    // arrives here before the dialog's own initialisation.
    virtual bool ExtendMessage(CDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

class CToolBarCustomizeDlg : public CDialog {
public:
    CToolBarCustomizeDlg(std::vector<KxCustomizeEntry> available, std::vector<KxCustomizeEntry> current,
                         CWnd* pParentWnd = nullptr);

    void AttachExtension(KxDialogExtension* extension) { m_extension = extension; }
    // Called when the user resets the bar, after the lists are refilled.
    void SetResetNotice(std::function<void()> notice) { m_resetNotice = std::move(notice); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void FillLists();

    std::vector<KxCustomizeEntry> m_available;
    std::vector<KxCustomizeEntry> m_current;
    KxDialogExtension* m_extension = nullptr;
    std::function<void()> m_resetNotice;
};

#pragma GCC visibility pop
