// The content pane below the browser's list. The program's information page
// view takes this place where it is built; until then a plain text pane
// shows the item (tags dropped, paragraphs kept).
#pragma once

#include <kxplat/Window.h>

#include <string>

class InfoContentView {
public:
    virtual ~InfoContentView() = default;
    virtual CWnd* Window() = 0;
    // mode -1: a received text; mode 0: blank.
    virtual void ShowContent(const std::string& text, int mode) = 0;
    // A local page or a web address.
    virtual void OpenUrl(const std::string& address, int addressBarFlag) = 0;
    // The shown text and whether it is shown as a page (browser state).
    virtual bool GetPageText(std::string& text, bool& browserState) const = 0;
    // What the pane shows now: the page address, or "" for a text.
    virtual std::string CurrentAddress() const = 0;
};

// The plain pane, created as a visible child with the id.
InfoContentView* CreateInfoTextPane(CWnd* parent, UINT id);
// Text a person reads of an HTML text: tags dropped, a few entities decoded,
// line breaks at <br>, </p>, </div> and </tr>.
std::string HtmlToPlainText(const std::string& html);
