// The main window: the MDI frame of the pages. It owns the connections'
// notifications ("QUOR Comm Data") and passes them, like the other
// registered data messages, to the active page frame; its close runs the
// client's shutdown.
#pragma once

#include <MainWindow.h>

#include <BarServices.h>
#include <ToolBarEx.h>

#include <kxplat/Menu.h>
#include <kxplat/ToolBar.h>

#include <array>
#include <map>
#include <memory>
#include <string>

class CDlgToolBarInfoTree;
class CKxChildFrame;
class MsgCenterNotices;

class CMainFrame : public CMainWindow {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Process-wide: set while the main window closes, and by its close-all command.
    static bool IsClosing();
    static bool IsClosingAll();

    DWORD TestStyle(DWORD mask) const { return m_style & mask; }
    void SetMainFrameStyle(DWORD style) { m_style = style; }
    // The menu bar from the menu resource of the id, for the active page.
    void RebuildMainMenu(UINT menuId);
    // Sends WM_CLOSE to every page frame but the given one.
    void CloseOtherPages(CKxChildFrame* keep);
    void UpdateMainWindowCaption(const std::string& text) override;
    // The main window's own docking bars by kind (4099: the status bar with the ticker).
    ControlBarMap& ControlBars() { return m_controlBars; }

    // The three customisable tool bars of the main window; the drawing bar
    // starts hidden.
    enum class ToolBarKind { Main, Left, Draw };
    CToolBarEx& ToolBar(ToolBarKind kind) { return m_toolBars[static_cast<size_t>(kind)]; }
    void ToggleDrawToolBar();
    // Lays the window out again after the page style's tab switch changed.
    void RebuildPageTabBar(int relayout);
    // Takes the system options over after the settings sheet stored them:
    // the data tip's line count and a non-zero show delay.
    void ApplySystemOptions();
    // The message centre's notices, popped up one after another.
    MsgCenterNotices& Notices() { return *m_notices; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnDestroy() override;
    LRESULT ForwardToActivePage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetQuorMain(WPARAM wParam, LPARAM lParam);
    LRESULT OnAllMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitData(WPARAM wParam, LPARAM lParam);
    LRESULT OnDownloadData(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowDataExchange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCenterNotice(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnCloseAllPages();
    void OnAppExit();
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    DWORD m_style = 0;
    ControlBarMap m_controlBars;
    std::array<CToolBarEx, 3> m_toolBars;
    std::map<UINT, CMenu> m_pageMenus;  // menus RebuildMainMenu loaded, by id
    std::unique_ptr<MsgCenterNotices> m_notices;
};

// The main window's information tree bar; null before the user first opens it.
CDlgToolBarInfoTree* MainInformationTreeBar();
