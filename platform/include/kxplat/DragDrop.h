// Drag and drop of text and files between windows and with other programs.
// A window registers a drop target to be asked while something is dragged
// over it and to take what is dropped; a data source starts a drag.
// (Dropping files alone also works through DragAcceptFiles and WM_DROPFILES.)
#pragma once

#include <string>
#include <vector>

#include "kxplat/Clipboard.h"
#include "kxplat/Geometry.h"

#pragma GCC visibility push(default)

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;

// What is being dragged: text (GBK) and files (GBK paths in the program's form).
class COleDataObject {
public:
    // CF_TEXT, CF_UNICODETEXT or CF_HDROP.
    BOOL IsDataAvailable(UINT format) const;
    const std::string& GetText() const { return m_text; }
    const std::vector<std::string>& GetFiles() const { return m_files; }

    BOOL m_bHasText = FALSE;
    std::string m_text;
    std::vector<std::string> m_files;
};

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // The window is asked about drags over it (over a control's own text
    // too) until Revoke (or its end).
    BOOL Register(CWnd* pWnd);
    void Revoke();

    // Points are in the window's client coordinates; dwKeyState holds MK_ flags.
    // The default accepts nothing.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

private:
    class Filter;
    Filter* m_filter = nullptr;  // lives on the window's widget
    HWND m_hWnd;                 // the registered window
};

// The drop registry: the target registered for a window, or null. A drag
// that the program runs itself (an item dragged under mouse capture) hands
// its drop to the window under the mouse with KxDropOnWindow: the target's
// enter, over and drop at the screen point, in the window's client
// coordinates; returns the effect taken (DROPEFFECT_NONE when the window has
// no target or it refused).
COleDropTarget* KxFindDropTarget(HWND hwnd);
DROPEFFECT KxDropOnWindow(HWND hwnd, COleDataObject& data, DWORD keyState, POINT screenPoint);

// Starts a drag of text and files from the program; returns the effect the
// drop target chose (DROPEFFECT_NONE when the drag was given up).
class COleDataSource {
public:
    void CacheText(const std::string& text) { m_text = text; m_bHasText = TRUE; }
    void CacheFiles(const std::vector<std::string>& files) { m_files = files; }
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

private:
    BOOL m_bHasText = FALSE;
    std::string m_text;
    std::vector<std::string> m_files;
};

#pragma GCC visibility pop
