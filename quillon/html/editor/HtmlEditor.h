// The WYSIWYG HTML editor: a view of the engine's design mode that a dialog
// creates in place of a placeholder control. It loads and returns GBK text,
// switches between design, browse and source, cleans the document after
// every load and paste, and tells its owner about its state with message
// 0x363 (codes 5000 to 5004).
#pragma once

#include <kxplat/DynamicLibrary.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/HtmlEditView.h>
#include <kxplat/RichEdit.h>

#include <string>

#include "DomDocument.h"

inline constexpr UINT WM_EDITOR_NOTIFY = 0x363;
enum EditorNotify : int {
    kEditorLoaded = 5000,
    kEditorUpdateUi = 5001,
    kEditorFocusLost = 5002,
    kEditorCleaned = 5003,
    kEditorReady = 5004,
};
// The engine's command ids of the three modes.
enum EditorMode : int { kModeBrowse = 2126, kModeDesign = 2127, kModeSource = 2139 };

class CHtmlEditor;

// A read-only stream over a private copy of a text; the stream load reads it.
class CHtmlTextStream {
public:
    void SetData(std::string_view text);
    // Copies up to size bytes; S_FALSE with a count of 0 once nothing remains.
    HRESULT Read(void* buffer, ULONG size, ULONG* read);

private:
    std::string m_buffer;
    size_t m_position = 0;
};

// The source mode's text window, a rich edit control.
class CSourceEditWnd : public CRichEditCtrl {
public:
    BOOL Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

private:
    kx::DynamicLibrary m_richEdit20;
    kx::DynamicLibrary m_richEdit32;
};

// Sees the edit surface's messages first: the editor's shortcuts, the
// context menu, focus loss and pastes.
class CEditorHookWnd : public CWnd, public KxEditSurfaceHook {
public:
    explicit CEditorHookWnd(CHtmlEditor& editor) : m_editor(editor) {}
    ~CEditorHookWnd() override;
    BOOL Hook(HWND surface);
    HWND GetSurface() const { return m_surface; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreTranslateSurfaceMessage(MSG* pMsg) override { return PreTranslateMessage(pMsg); }
    LRESULT SurfaceWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return WindowProc(message, wParam, lParam);
    }
    void OnSurfaceDestroyed() override { m_surface = HWND(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool RunShortcut(UINT key);

    CHtmlEditor& m_editor;
    HWND m_surface;
};

// Created with new: the view deletes itself when its window goes.
class CHtmlEditor : public CHtmlEditView {
    DECLARE_DYNCREATE(CHtmlEditor)
public:
    CHtmlEditor();
    ~CHtmlEditor() override;

    int CreateInPlace(CWnd* placeholder, CWnd* owner, CWnd* parent, int bodyOnly, int themeCompatible, int designMode);
    int MoveEditor(int x, int y, int cx, int cy, UINT flags);
    void ShowEditor(int visible);
    virtual int IsReady();
    CDomDocument& GetEditDocument() { return m_document; }

    void NewDocument();
    void SaveToFile();
    void Copy();

    int GetEditMode() const;
    int QueryCommandStatus(int id) const;
    int ExecCommand(int id, const DomVariant& value, int prompt);
    int QueryCommandValue(int id, std::string& text);
    void SetMode(int source, int design);

    CWnd* GetMessageParent() const { return m_messageParent; }
    // Sends (or posts) the code to the owner.
    void NotifyOwner(int code, bool post) const;
    // Cleans the document at the next readiness check.
    void ScheduleCheck();
    // The document changed under the program's hands: show it and tell the owner.
    void DocumentChanged();

    int GetInstanceIndex() const { return m_instance; }
    UINT GetTimerId() const { return UINT(5006 + m_instance); }
    CSourceEditWnd& GetSourceWindow() { return m_source; }
    int IsSourceMode() const { return m_sourceMode; }

    void OnBeforeNavigate2(LPCSTR lpszURL, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCSTR lpszURL) override;
    HRESULT OnUpdateUI() override;

    static void OverrideUserStyles();

protected:
    // Asks the user for the address of a new hyperlink or image; false when cancelled.
    virtual bool AskAddress(int command, std::string& address);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The engine's open command: a page file chosen by the user replaces the document.
    int OpenFile();
    void CheckReadiness();
    void HookEngineWindow();

    int m_sourceMode = 0;
    int m_visible = 1;
    CDomDocument m_document;
    CEditorHookWnd m_hook;
    CSourceEditWnd m_source;
    CWnd* m_owner = nullptr;
    CWnd* m_placeholder = nullptr;
    int m_bodyOnly = 0;
    int m_loaded = 0;
    int m_cleanUpPending = 0;
    int m_initialised = 0;
    int m_themeCompatible = 0;
    CWnd* m_messageParent = nullptr;
    int m_designMode = 1;
    int m_instance = 0;
    CFont m_font;
};
