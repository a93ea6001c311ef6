/*
 * Builds the client program around page templates chosen by a test and records what reaches its
 * frames and views. PageProgram puts recording start-up services in place and clears stored pages
 * before it creates the program, then restores the shared state when it ends. Frames are created
 * by runtime class, so they record into static lists that outlive them. A test must clear such a
 * list before counting; PageProgram's destructor empties only those of CommandFrame.
 */
#include "PageTestSupport.h"

#include <ShellIds.h>
#include <ShellResources.h>

#include <SysPath.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <fstream>
#include <sstream>

namespace pagetest {

IMPLEMENT_DYNCREATE(CommandFrame, CChildFrame)
IMPLEMENT_DYNCREATE(SendingFrame, CChildFrame)
IMPLEMENT_DYNCREATE(FailingFrame, CChildFrame)
using kxshelltest::StandInView;
IMPLEMENT_DYNCREATE(RecordingView, StandInView)
IMPLEMENT_DYNCREATE(CKxBaseView, RecordingView)
IMPLEMENT_DYNCREATE(CViewCutPage, CKxBaseView)
IMPLEMENT_DYNCREATE(CViewInfo, RecordingView)
IMPLEMENT_DYNCREATE(CKxTabManagerView, CViewCutPage)

int SendingFrame::SendDataRequest(const void* buffer, int length, int kind, int)
{
    sent.emplace_back(std::string(static_cast<const char*>(buffer), size_t(length)), kind);
    return length;
}

BOOL CommandFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    commands.push_back(LOWORD(wParam));
    // Recorded before the base class runs the command, at the same index as its id in commands.
    periodDialogAllowed.push_back(MultiPeriodDialogEnabled());
    return CChildFrame::OnCommand(wParam, lParam);
}

std::vector<UINT> RecordingView::Messages() const
{
    std::vector<UINT> ids;
    for (const MSG& m : received)
        ids.push_back(m.message);
    return ids;
}

LRESULT RecordingView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lower-numbered messages such as WM_SIZE and WM_PAINT stay out, so tests can compare the
    // record exactly.
    if (message >= WM_KEYDOWN || message == WM_COMMAND) {
        MSG record{};
        record.hwnd = m_hWnd;
        record.message = message;
        record.wParam = wParam;
        record.lParam = lParam;
        received.push_back(record);
    }
    return kxshelltest::StandInView::WindowProc(message, wParam, lParam);
}

PageProgram::PageProgram(const std::vector<TestPageTemplate>& templates)
{
    ResetClientStartupForTests();
    m_saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
    // Stored pages must go before the program is created, or its start-up could read those of an
    // earlier test.
    kx::DeleteFilePath(GetPageSettingFile().GetFileName());
    kx::RemoveFolderTree(GetSysPath(SysPathSavePageInfo));
    m_program = std::make_unique<kxshelltest::ProgramUnderTest>([&templates](CKxControlApp& app) {
        for (const TestPageTemplate& def : templates)
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(def.pageType, IDR_MENU_REPORT,
                                                                       RUNTIME_CLASS(CKxDoc), def.frameClass,
                                                                       def.viewClass));
    });
}

PageProgram::~PageProgram()
{
    // The program ends first, while the recorders are still installed, so its shutdown does not
    // reach the restored services.
    m_program.reset();
    CurrentStartupServices() = m_saved;
    CurrentPageViewSeams() = DefaultPageViewSeams();
    CommandFrame::commands.clear();
    CommandFrame::periodDialogAllowed.clear();
    kx::DeleteFilePath(GetPageSettingFile().GetFileName());
}

void RegisterUserPage(const std::string& name)
{
    PageInfo page;
    page.name = name;
    GetPageSettingFile().SavePage(&page, 1);
}

std::string RegistryText()
{
    std::ifstream in(kx::ToNativePath(GetPageSettingFile().GetFileName()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pagetest
