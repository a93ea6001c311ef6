// The main window as the pages' views see it: the MDI frame of the pages,
// which the shell's main frame implements.
#pragma once

#include <kxplat/MdiFrame.h>

#include <string>

class CMainWindow : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainWindow)
public:
    // The caption with the text, or with the active page's name for an empty one.
    virtual void UpdateMainWindowCaption(const std::string& text) = 0;
};
