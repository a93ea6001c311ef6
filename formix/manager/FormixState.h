// The formula library's process-wide state: its application object, the
// manager singleton, the host window and open mode, and what the host lent
// it with the shared object array. All of it is written and read on the GUI
// thread.
#pragma once

#include <FormixExports.h>
#include <RegisteredMessages.h>
#include <kxplat/Types.h>

#include <string>

class CDlgFormulaMan;
class CImageList;
class CWnd;

// The library's application object: its profile file and the nested message
// loop that "QUOR_ALL_MSG_DATA" runs for a host that opened the manager in
// mode 1 (closing the manager ends it; the host process runs on).
class CFormulaLibApp {
public:
    // Names the profile Setting\Formix.INI, once.
    void InitInstance();
    const std::string& ProfileName() const { return m_profileName; }

    int RunMessageLoop();
    void QuitMessageLoop(int exitCode);
    bool IsLooping() const { return m_looping; }

    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_profileName;
    bool m_looping = false;
    bool m_quit = false;
    int m_exitCode = 0;
};
CFormulaLibApp& FormulaLibApp();

// What the library took from the shared object array besides the maps and
// the allocation hooks, which go straight to the engine.
struct HostObjects {
    HostNotifyFn notify = nullptr;
    void* dataObjects[2] = {nullptr, nullptr};
    CImageList* treeImages = nullptr;
    void* fieldGroups = nullptr;
    void* nameMap = nullptr;
};

struct FormixState {
    CDlgFormulaMan* manager = nullptr;
    HWND hostWindow;
    int openMode = 0;  // as last given to QuorOpenCompile
    HostObjects host;
    // The formula editor's view, asked before a formula item goes (null:
    // no editor open).
    HWND editorView;
};
FormixState& Formix();
CDlgFormulaMan* GetFormulaMan();

// The kinds' group captions and their kinds.
inline constexpr char kCaptionTech[] = "技术指标";
inline constexpr char kCaptionExplorer[] = "条件选股";
inline constexpr char kCaptionSystem[] = "交易系统";
inline constexpr char kCaptionKColor[] = "五彩Ｋ线";
inline constexpr char kCaptionRecycleBin[] = "回收站";
inline constexpr char kCaptionCombination[] = "组合条件";
inline constexpr char kCaptionCurrentSelection[] = "当前<基本面/行情>选股";
inline constexpr int kRecycleBinKind = 16;
inline constexpr int kCombinationKind = 17;

// Module name and source file of the library's run-log error lines.
inline constexpr char kFormixLogModule[] = "DudedozOdiRed";
