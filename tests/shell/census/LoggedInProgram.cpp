/*
 * Runs the program inside the test process against a loopback quote server. Each constructor
 * readies its server first and then calls Start, which leads the program through login to the
 * start page. The plain server's handler stores requests in a list guarded by m_lock, which the
 * waiting and forgetting methods share. The free functions prepare the settings folder before a
 * start, or drive pages once the program is up.
 */
#include "LoggedInProgram.h"

#include <DlgNewPage.h>
#include <KxChildFrame.h>
#include <PageInfo.h>
#include <PageOpening.h>
#include <ViewCutPage.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <PublicData.h>
#include <ModalLoopDriver.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

using namespace std::chrono_literals;

namespace kxshelltest {

LoggedInProgram::LoggedInProgram()
{
    ReleaseAllMarkets();
    m_server = std::make_unique<kxtest::QuoteServer>([this](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001"}, {}, 1000},
                                            {"深圳", 0x1200, "深证A股", 0x1201, {"000001"}, {}, 1000}}));
        // The 50 ms read limit brings a silent connection back to the m_done check, so the
        // destructor can end this loop while the peer is still connected.
        while (!m_done && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms)) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_requests.push_back(kxtest::QuoteExpanded(*frame));
            }
    });
    Start();
}

LoggedInProgram::LoggedInProgram(const kxtest::FixtureOptions& market)
{
    ReleaseAllMarkets();
    m_site = std::make_unique<kxtest::FixtureSite>(market);
    m_server = std::make_unique<kxtest::QuoteServer>([this](kxtest::QuoteConnection& c) { m_site->Serve(c); });
    Start();
}

// Needs m_server, whose port goes into the settings the program reads. Failure is not thrown:
// every early return, and a login that takes over 20 seconds, leaves m_startPage null for the
// caller to check.
void LoggedInProgram::Start()
{
    if (!kxtest::WriteSingleQuoteServerSettings(m_server->port()))
        return;
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    m_program = std::make_unique<ProgramUnderTest>();
    if (!m_program->Main())
        return;
    OpenStartPage();
    if (KxPumpMessagesUntil(LoginsStartPageShown, 20000))
        m_startPage = ActiveKxFrame(nullptr);
}

// The order matters: m_done releases the plain handler, the program closes while its server still
// exists, and the folders go last. Run is entered only with WM_CLOSE already queued, which is what
// ends it.
LoggedInProgram::~LoggedInProgram()
{
    m_done = true;
    if (m_program && m_program->Main()) {
        m_program->Main()->PostMessage(WM_CLOSE);
        m_program->App().Run();
    }
    m_program.reset();
    m_server.reset();
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    if (!m_keepSettings)
        kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

std::vector<std::string> LoggedInProgram::Requests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

bool LoggedInProgram::WaitForRequest(const std::function<bool(const std::string&)>& test, uint32_t timeoutMs)
{
    // Each poll tests a fresh copy of the whole list, so a request received before the call also
    // counts. Call ForgetRequests first to wait for a new one.
    return KxPumpMessagesUntil(
        [&] {
            for (const std::string& request : Requests())
                if (test(request))
                    return true;
            return false;
        },
        timeoutMs);
}

void LoggedInProgram::ForgetRequests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
}

bool InstallFreshFormulaTrees()
{
    const std::string tree = "技术指标.exp";
    const std::string settings = GetSysPath(SysPathSetting);
    return kx::CreateFolderChain(settings) &&
           kx::CopyFilePath(kx::GetProgramFolder() + "defaults\\Setting\\" + tree, settings + tree, false);
}

void ForgetUserPage(const std::string& name)
{
    PageInfo page;
    page.name = name;
    GetPageSettingFile().DeletePage(&page);
    kx::DeleteFilePath(GetPageFilePath(name));
}

void RunNamedPageCommand(CKxChildFrame& frame, UINT command, const std::string& name)
{
    const auto pageDialog = [] { return DYNAMIC_DOWNCAST(CQuorDlgNewPage, CWnd::FromHandle(GetActiveWindow())); };
    // The answer must be armed before the command is sent, because SendMessage does not return
    // while the modal dialog is open.
    kxtest::ModalLoopDriver answer([&] { return pageDialog() != nullptr; },
                                   [&] {
                                       pageDialog()->SetDlgItemText(IDC_NEW_PAGE_NAME, name.c_str());
                                       pageDialog()->SendMessage(WM_COMMAND, IDOK);
                                   });
    frame.SendMessage(WM_COMMAND, command);
}

void MakeNewPage(CKxChildFrame& startPage, const std::string& name) { RunNamedPageCommand(startPage, 40502, name); }

CViewCutPage* OpenChartPage(int pageType, const char* code)
{
    // Reads six characters, so code must hold at least that many; 0x1101 is the type under which
    // the plain server lists 600000.
    return OpenChartPage(pageType, StockCode{0x1101, {code[0], code[1], code[2], code[3], code[4], code[5]}});
}

CViewCutPage* OpenChartPage(int pageType, const StockCode& code)
{
    CKxChildFrame* frame = shellpages::OpenPageByType(-1, TRUE);
    auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    StockCodeInfo* stock = GetStock(&code, false);
    // The page is opened before this check, so null for an unknown security still leaves a new
    // page open.
    if (!page || !stock)
        return nullptr;
    PageItem item{};
    item.Clear();
    item.value0 = pageType;
    item.code = stock->code;
    page->ShowStockPage(&item, true, true, 0, 0, false);
    page->MoveMainObject(CRect(), -1);
    page->UpdateWindow();
    return page;
}

}  // namespace kxshelltest
