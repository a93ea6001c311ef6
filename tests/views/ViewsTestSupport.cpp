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
#include <KxDocTemplate.h>
#include <ServerSession.h>
#include <ShellIds.h>
#include <ShellTestSupport.h>
#include <SysPath.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>

namespace kxviewstest {

OpenPage::OpenPage(CRuntimeClass* viewClass, CRuntimeClass* frameClass) : m_record(std::make_unique<kxshelltest::StartupRecord>())
{
    ResetClientStartupForTests();
    m_saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(*m_record);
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
    CurrentStartupServices() = m_saved;
    ClearLocalSessionHandle();
}

}  // namespace kxviewstest
