// The program's shell under test: the application object with its main
// window and page templates, stand-in views of the page classes, the
// start-up services replaced by recorders, and window pictures.
#pragma once

#include <ClientStartup.h>
#include <KxControlApp.h>
#include <MainFrame.h>

#include <kxplat/View.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CExpression;

namespace kxshelltest {

// Stand-ins of page view classes, named as the page frames look them up.
class StandInView : public CView {
    DECLARE_DYNCREATE(StandInView)
public:
    void OnDraw(CDC* pDC) override;
};

// The application with its main window; the object's end closes the window
// as the user would, leaving no session, table or quit message behind for
// the next test.
class ProgramUnderTest {
public:
    ProgramUnderTest();
    // The page templates the test adds in place of the program's.
    explicit ProgramUnderTest(const std::function<void(CKxControlApp&)>& addTemplates);
    ~ProgramUnderTest();
    CKxControlApp& App() { return *m_app; }
    CMainFrame* Main() const;

private:
    std::unique_ptr<CKxControlApp> m_app;
    HWND m_main;
};

// The program folder's market tables and settings, removed when made and
// again when it goes: a run that failed half-way leaves cached markets
// (which would spare the next run its login) and formula trees behind.
class ProgramFolderReset {
public:
    ProgramFolderReset();
    ~ProgramFolderReset();
    ProgramFolderReset(const ProgramFolderReset&) = delete;
    ProgramFolderReset& operator=(const ProgramFolderReset&) = delete;
};

// The start page that the first quote login opens once its markets are
// known is shown, with both exchanges' tables. The markets arrive on a
// worker thread, which may apply them before the login itself is handled:
// the tables alone do not tell that the page the login opens came.
bool LoginsStartPageShown();

// The start-up steps seen, by name, with the arguments that matter.
struct StartupRecord {
    std::vector<std::string> steps;
    ConnectParams params{};
    HWND connectionOwner;
    UINT connectionMessage = 0;
    std::vector<uint8_t> localRequest;
};
// Services that record and do nothing else; the local session gets a handle.
StartupServices RecordingStartupServices(StartupRecord& record);

// The window in front when its caption starts with the text, else null.
CWnd* ActiveWindowTitled(const std::string& caption);
// The technical indicator of that name among the program's formulas (the
// library's tree as a fresh install has it, or the user's), else null.
CExpression* LibraryFormula(const char* name);
// The library's indicator picker in front: its caption is the asker's
// ("请选择技术指标", "请选择添加技术指标"), or its own; else null.
CWnd* ActivePicker();
// The user chooses the formula in the picker in front and closes it with
// OK; false when the picker did not take it.
bool ChooseInPicker(CExpression* formula);

// Writes the window (and, when given, a pop-up drawn at its place) as a PNG
// into the test program's folder; returns the path.
std::string SaveWindowPicture(HWND window, const std::string& fileName, void* popupWidget = nullptr);

// The pixels of the window's picture inside the rectangle that the test counts.
int CountPixels(CWnd& window, const RECT& area, const std::function<bool(COLORREF)>& counts);
// The pixels of the window's picture inside the rectangle that have the colour.
int PixelsOfColour(CWnd& window, const RECT& area, COLORREF colour);

}  // namespace kxshelltest
