// The application object: the settings file, the resources, the page-type
// templates, the main window and the start page.
#pragma once

#include <kxplat/DocTemplate.h>
#include <kxplat/WinApp.h>

#include <string>

class CMainFrame;

class CKxControlApp : public CWinApp {
public:
    CKxControlApp();
    ~CKxControlApp() override;

    BOOL InitInstance() override;

    CDocManager& GetDocManager() { return m_docManager; }
    // Points the profile at Setting\JovixStar.ini (before any setting is read).
    void UseMainSettingsFile();
    // The display settings with their schema and resources (after the settings file).
    void LoadDisplaySettings();
    // The page-type templates of the pages the program has views for.
    void AddPageTemplates();
    // The main window, maximised; false when it cannot be made.
    bool CreateMainWindow();

private:
    CDocManager m_docManager;
};

CKxControlApp* GetControlApp();

// Opens the start page (the report page 动态显示牌) and starts the login.
void OpenStartPage();
// The start-up's last step once the main window is up: the hidden message
// centre, then the start page.
void OpenFirstWindows();

// Records the main window, the program path and the title for other programs.
void PublishClientWindow(HWND mainWindow, const std::string& title);
