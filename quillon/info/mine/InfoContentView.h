// The content pane below the browser's list. The program's information page
// view can take this place; by default an HTML view of the layer's engine
// shows the item, and every link it would follow is first offered to the
// owner as "HTML_MSG_CLICKURL".
#pragma once

#include <kxplat/Window.h>

#include <string>

class InfoContentView {
public:
    virtual ~InfoContentView() = default;
    virtual CWnd* Window() = 0;
    // mode -1: a received text; mode 0: blank.
    virtual void ShowContent(const std::string& text, int mode) = 0;
    // A local page of the program.
    virtual void OpenUrl(const std::string& address, int addressBarFlag) = 0;
    // The shown text and whether it is shown as a page (browser state).
    virtual bool GetPageText(std::string& text, bool& browserState) const = 0;
    // The page shown now, or "" for a text.
    virtual std::string CurrentAddress() const = 0;
};

// The HTML pane, created as a visible child with the id.
InfoContentView* CreateInfoHtmlPane(CWnd* parent, UINT id);
