#include "ViewsTestSupport.h"

#include <ChartDC.h>
#include <RequestBatch.h>

#include <kxplat/MessageLoop.h>

namespace kxviewstest {

void RecordingObject::Draw(CChartDC* dc, const RECT*) { dc->FillSolidRect(&m_rect, colour); }

HostHooksScope::HostHooksScope() : m_saved(GetViewHostHooks())
{
    GetViewHostHooks().messageBox = [this](const char* text) {
        messages.emplace_back(text);
        return IDOK;
    };
}

HostHooksScope::~HostHooksScope() { GetViewHostHooks() = m_saved; }

void FinishPendingRequests()
{
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
}

HostWindow::HostWindow(int width, int height)
{
    CreateEx(0, nullptr, "views", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
}

HostWindow::~HostWindow()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

}  // namespace kxviewstest

#include <ChildFrame.h>
#include <ClientStartup.h>
#include <KxDocTemplate.h>
#include <LocalSessionHandle.h>
#include <ShellIds.h>
#include <ShellTestSupport.h>
#include <SysPath.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>

namespace kxviewstest {
namespace {

// The recording start-up services of every open page, shared: a test may
// close its pages in any order, and only the last one to go puts back the
// services the first one found.
struct OpenPagesStartup {
    kxshelltest::StartupRecord record;
    StartupServices saved;
    int openPages = 0;
};

OpenPagesStartup& SharedOpenPagesStartup()
{
    static OpenPagesStartup startup;
    return startup;
}

}  // namespace

OpenPage::OpenPage(CRuntimeClass* viewClass, CRuntimeClass* frameClass)
{
    OpenPagesStartup& startup = SharedOpenPagesStartup();
    if (startup.openPages++ == 0) {
        startup.saved = CurrentStartupServices();
        startup.record = {};
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(startup.record);
    }
    ResetClientStartupForTests();
    m_program = std::make_unique<kxshelltest::ProgramUnderTest>();
    // The program's profile lives in its settings folder, which a fresh test folder lacks.
    EnsureDirectory(kx::GetProgramFolder() + "Setting", true);
    CMultiDocTemplate tmpl(IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), frameClass ? frameClass : RUNTIME_CLASS(CChildFrame),
                           viewClass);
    tmpl.LoadTemplate();
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    frame = doc ? static_cast<CKxDoc*>(doc)->GetPageFrame() : nullptr;
    tmpl.RemoveDocument(doc);
    view = frame ? dynamic_cast<CViewCutPage*>(frame->GetMainView()) : nullptr;
}

OpenPage::~OpenPage()
{
    m_program.reset();
    OpenPagesStartup& startup = SharedOpenPagesStartup();
    if (--startup.openPages == 0) {
        CurrentStartupServices() = startup.saved;
        ClearLocalSessionHandle();
    }
}

}  // namespace kxviewstest
