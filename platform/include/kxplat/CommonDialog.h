// The system's common dialogs (file open and save, colour, font, folder,
// print, print preview) and message boxes run modally: the owner window is
// disabled and the thread's message loop keeps running (timers and posted
// messages of other windows go on) until the dialog closes.
//
// Programs that run unattended (tests, tools) install an answer hook: every
// common dialog and message box then asks the hook instead of showing
// anything, with a request the hook reads and fills in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kxplat/CommCtrl.h"  // IDOK, IDCANCEL and the other answers
#include "kxplat/GdiObjects.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

enum class KxCommonDialogKind { FileOpen, FileSave, Color, Font, Folder, Print, PrintPreview, MessageBox };

// What a dialog asks and, for an answer hook, what it answers. Texts are GBK.
struct KxCommonDialogRequest {
    KxCommonDialogKind kind = KxCommonDialogKind::MessageBox;
    HWND owner;
    std::string title;
    std::string text;                // a message box's message
    UINT style = 0;                  // a message box's MB_ type
    std::string filter;              // file dialogs: "描述|*.txt;*.csv|..." form
    std::string defaultExtension;    // file dialogs, without the dot
    std::string path;                // in: the initial file or folder; out: the choice
    std::vector<std::string> paths;  // out: the files of a multiple selection
    COLORREF color = 0;              // colour and font dialogs, in and out
    LOGFONT font{};                  // font dialog, in and out
    int pageCount = 0;               // print and preview: the pages the document has
    std::string outputFile;          // print: answered with a file, the pages go there as PDF
};

// The hook returns the dialog's result: IDOK or IDCANCEL, or a message box's
// answer (IDYES, IDNO, ...). Installing null removes it. Returns the old hook.
using KxCommonDialogHook = std::function<int(KxCommonDialogRequest& request)>;
KxCommonDialogHook KxSetCommonDialogHook(KxCommonDialogHook hook);

// Installs a hook while it lives.
class KxCommonDialogHookScope {
public:
    explicit KxCommonDialogHookScope(KxCommonDialogHook hook) : m_previous(KxSetCommonDialogHook(std::move(hook))) {}
    ~KxCommonDialogHookScope() { KxSetCommonDialogHook(std::move(m_previous)); }
    KxCommonDialogHookScope(const KxCommonDialogHookScope&) = delete;
    KxCommonDialogHookScope& operator=(const KxCommonDialogHookScope&) = delete;

private:
    KxCommonDialogHook m_previous;
};

// Base of the common dialog classes: DoModal returns IDOK or IDCANCEL.
class CCommonDialog {
public:
    explicit CCommonDialog(CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {}
    virtual ~CCommonDialog() = default;
    CCommonDialog(const CCommonDialog&) = delete;
    CCommonDialog& operator=(const CCommonDialog&) = delete;

    virtual INT_PTR DoModal() = 0;

protected:
    // The owner: the parent given, else the application's main window.
    HWND OwnerHwnd() const;
    CWnd* m_pParentWnd;
};

#pragma GCC visibility pop
