// The WYSIWYG HTML editor: a view of the engine's design mode that a dialog
// creates in place of a placeholder control. It loads and returns GBK text,
// switches between design, browse and source, cleans the document after
// every load and paste, and tells its owner about its state with
// message 0x363 (codes 5000 to 5004).
#pragma once

#include <kxplat/Window.h>

#include "DomDocument.h"

inline constexpr UINT WM_EDITOR_NOTIFY = 0x363;
enum EditorNotify : int {
    kEditorLoaded = 5000,
    kEditorUpdateUi = 5001,
    kEditorFocusLost = 5002,
    kEditorCleaned = 5003,
    kEditorReady = 5004,
};

class CHtmlEditor {
public:
    CWnd* GetMessageParent() const { return m_messageParent; }
    // Sends (or posts) the code to the owner.
    void NotifyOwner(int code, bool post) const;
    // Cleans the document at the next readiness check.
    void ScheduleCheck();

private:
    CWnd* m_owner = nullptr;
    CWnd* m_messageParent = nullptr;
    int m_cleanUpPending = 0;
};
