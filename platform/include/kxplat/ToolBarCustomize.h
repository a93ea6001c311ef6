// The tool-bar customise dialog: the available buttons (list 201) and the
// bar's current buttons (list 203), owner-drawn by whoever owns the entries;
// add, remove, move up and move down edit the current list, reset brings
// back the lists the dialog opened with, and after each edit the owner gets
// the current list and answers with both lists as they now stand. An
// extension object sees every message of the dialog before the dialog itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kxplat/Dialog.h"

#pragma GCC visibility push(default)

inline constexpr UINT IDC_CUSTOMIZE_AVAILABLE = 201;
inline constexpr UINT IDC_CUSTOMIZE_CURRENT = 203;
inline constexpr UINT IDC_CUSTOMIZE_RESET = 1004;
inline constexpr UINT IDC_CUSTOMIZE_ADD = 1005;
inline constexpr UINT IDC_CUSTOMIZE_REMOVE = 1006;
inline constexpr UINT IDC_CUSTOMIZE_MOVE_UP = 1007;
inline constexpr UINT IDC_CUSTOMIZE_MOVE_DOWN = 1008;

// One line of a button list: its item data and its text.
struct KxCustomizeEntry {
    DWORD data = 0;
    std::string text;
};

struct KxCustomizeLists {
    std::vector<KxCustomizeEntry> available;
    std::vector<KxCustomizeEntry> current;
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
    // Called with the edited current list; the answer is what both lists show.
    // Without one the lists stay as edited.
    using ChangeNotice = std::function<KxCustomizeLists(const std::vector<KxCustomizeEntry>& current)>;
    void SetChangeNotice(ChangeNotice notice) { m_changeNotice = std::move(notice); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    void FillLists();
    bool RunButton(UINT id);
    void Add();
    void Remove();
    void Move(int step);
    void Reset();
    // The edited current list goes to the owner; the current list's line
    // `selected` is chosen afterwards.
    void Change(std::vector<KxCustomizeEntry> current, int selected);
    int Selected(UINT listId) const;
    void Select(UINT listId, int line) const;

    std::vector<KxCustomizeEntry> m_available;
    std::vector<KxCustomizeEntry> m_current;
    const KxCustomizeLists m_opened;
    KxDialogExtension* m_extension = nullptr;
    std::function<void()> m_resetNotice;
    ChangeNotice m_changeNotice;
};

#pragma GCC visibility pop
