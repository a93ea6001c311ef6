#include "UpdateThread.h"

#include "ClientStartup.h"
#include "KxChildFrame.h"

#include <DownloadConfig.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/Thread.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

constexpr UINT kOfferUpdateMessage = WM_USER + 1;
constexpr uint8_t kUpdateFileIndex = 3;
constexpr int kFileDownloadConnectionKind = 1;

// Lives on the GUI thread: the update thread hands it the files to offer.
class CUpdateOfferWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kOfferUpdateMessage)
            return CWnd::WindowProc(message, wParam, lParam);
        const auto& files = *reinterpret_cast<const std::vector<std::string>*>(lParam);
        CUpdateOfferDlg dialog(files, CWnd::FromHandle(m_mainWindow));
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
        FetchSettingsFiles(files);
        return IDOK;
    }

public:
    HWND m_mainWindow;

private:
    static void FetchSettingsFiles(const std::vector<std::string>& files)
    {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (!frame)
            return;
        for (const std::string& file : files) {
            if (!IsFetchedUpdateFile(file))
                continue;
            const std::vector<uint8_t> request =
                BuildDownloadRequest(GetSysPath(SysPathSetting) + file, kUpdateFileIndex, false, 0);
            if (!request.empty())
                frame->SendDataRequest(request.data(), static_cast<int>(request.size()), kFileDownloadConnectionKind, 0);
        }
    }
};

CUpdateOfferWindow* g_offerWindow = nullptr;
std::atomic<int> g_updateThreadsRunning{0};

class CUpdateProgramThread : public CWinThread {
    DECLARE_DYNCREATE(CUpdateProgramThread)
public:
    BOOL InitInstance() override
    {
        const std::vector<std::string> files = UpdateHandOverData().files;
        if (g_offerWindow)
            ::SendMessage(g_offerWindow->m_hWnd, kOfferUpdateMessage, 0, reinterpret_cast<LPARAM>(&files));
        --g_updateThreadsRunning;
        return FALSE;  // the offer is all the thread does
    }
};
IMPLEMENT_DYNCREATE(CUpdateProgramThread, CWinThread)

}  // namespace

VersionEntry::VersionEntry(std::string name, const std::string& version) : key(std::move(name))
{
    std::strncpy(value, version.c_str(), sizeof value - 1);
}

UpdateHandOver& UpdateHandOverData()
{
    static UpdateHandOver data;
    return data;
}

bool IsFetchedUpdateFile(const std::string& name)
{
    const size_t dot = name.find('.');
    const std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    return IsSafeFileName(name) && !kx::EqualsNoCase(extension, "dll") && !kx::EqualsNoCase(extension, "exe");
}

bool StartUpdateThread(CKxChildFrame*)
{
    if (!g_offerWindow) {
        auto window = std::make_unique<CUpdateOfferWindow>();
        CWnd* main = AfxGetMainWnd();
        window->m_mainWindow = main ? main->m_hWnd : StartupMainWindow();
        if (!window->CreateMessageWindow("自动升级"))
            return false;
        g_offerWindow = window.release();  // kept for the process, as the main window it records
    }
    ++g_updateThreadsRunning;
    if (!AfxBeginThread(RUNTIME_CLASS(CUpdateProgramThread), THREAD_PRIORITY_HIGHEST)) {
        --g_updateThreadsRunning;
        return false;
    }
    WriteRunLog(kx::Format("自动升级: %i 个文件", int(UpdateHandOverData().files.size())));
    return true;
}

int UpdateThreadsRunning() { return g_updateThreadsRunning.load(); }

KxDialogResource UpdateOfferTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_UPDATE_OFFER;
    dialog.caption = "自动升级";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 220;
    dialog.cy = 150;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Static", IDC_UPDATE_TEXT, "服务器上有以下文件的新版本，是否现在升级？", 8, 6, 204, 12, child | SS_LEFT, 0},
        {"ListBox", IDC_UPDATE_FILES, "", 8, 20, 204, 100, child | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0},
        {"Button", IDOK, "升级", 106, 128, 50, 15, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 162, 128, 50, 15, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

CUpdateOfferDlg::CUpdateOfferDlg(std::vector<std::string> files, CWnd* owner)
    : CDialog(IDD_UPDATE_OFFER, owner), m_files(std::move(files))
{
}

BOOL CUpdateOfferDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_UPDATE_FILES, this);
    for (const std::string& file : m_files)
        m_list.AddString(file.c_str());
    return TRUE;
}
