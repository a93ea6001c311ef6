#include "ShellTestSupport.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ServerSession.h>
#include <StockManager.h>
#include <Value.h>

#include <ShellResources.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/Text.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace kxshelltest {

IMPLEMENT_DYNCREATE(StandInView, CView)

CWnd* ActiveWindowTitled(const std::string& caption)
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    std::string text;
    if (active)
        active->GetWindowText(text);
    return active && text.rfind(caption, 0) == 0 ? active : nullptr;
}

CExpression* LibraryFormula(const char* name)
{
    constexpr int kTechnicalKind = 1;
    CPublicData* settings = GetPublicData();
    CValue* value = nullptr;
    if (!settings || !settings->m_pFormulaMap || !settings->m_pFormulaMap->LookupExpression(name, kTechnicalKind, value))
        return nullptr;
    auto* expression = dynamic_cast<CExpValue*>(value);
    return expression ? expression->GetFormula() : nullptr;
}

CWnd* ActivePicker()
{
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    std::string caption;
    if (active)
        active->GetWindowText(caption);
    const bool asked = caption.rfind("请选择", 0) == 0 && caption.find("技术指标") != std::string::npos;
    return asked || caption.rfind("选择指标", 0) == 0 ? active : nullptr;
}

bool ChooseInPicker(CExpression* formula)
{
    CWnd* picker = ActivePicker();
    if (!picker)
        return false;
    const bool taken = picker->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)) == 1;
    picker->SendMessage(WM_COMMAND, IDOK);
    return taken;
}

void StandInView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0, 0, 0));
}

ProgramUnderTest::ProgramUnderTest() : ProgramUnderTest([](CKxControlApp& app) { app.AddPageTemplates(); }) {}

ProgramUnderTest::ProgramUnderTest(const std::function<void(CKxControlApp&)>& addTemplates)
    : m_app(std::make_unique<CKxControlApp>())
{
    m_app->UseMainSettingsFile();
    m_app->LoadDisplaySettings();
    RegisterShellResources();
    addTemplates(*m_app);
    if (m_app->CreateMainWindow())
        m_main = m_app->m_pMainWnd->m_hWnd;
}

ProgramUnderTest::~ProgramUnderTest()
{
    // Closed as the user closes it: the close ends the client's sessions and
    // releases its tables and modules, which a later program's start-up would
    // otherwise find and keep, still owned by this program's window.
    if (CWnd* main = CWnd::FromHandle(m_main))
        main->SendMessage(WM_CLOSE);
    m_app->m_pMainWnd = nullptr;
    // The main window's end posts the quit meant for the program's own loop;
    // unless that loop ran and took it, it would end the next test's loops.
    MSG quit;
    while (::PeekMessage(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD)) {
    }
}

namespace {
void RemoveProgramFolderState()
{
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
    kx::RemoveFolderTree(GetSysPath(SysPathFenshiDat));  // the day's quotes an earlier program kept
}
}  // namespace

bool LoginsStartPageShown()
{
    const StockCode shanghai{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const StockCode shenzhen{0x1201, {'0', '0', '0', '0', '0', '1'}};
    return QuoteLoggedIn() && !StartPageAwaitsMarkets() && GetStock(&shanghai, false) && GetStock(&shenzhen, false) &&
           GetActiveChildFrame(nullptr);
}

ProgramFolderReset::ProgramFolderReset() { RemoveProgramFolderState(); }

ProgramFolderReset::~ProgramFolderReset() { RemoveProgramFolderState(); }

CMainFrame* ProgramUnderTest::Main() const { return DYNAMIC_DOWNCAST(CMainFrame, CWnd::FromHandle(m_main)); }

StartupServices RecordingStartupServices(StartupRecord& record)
{
    StartupServices services;
    const auto step = [&record](const char* name) { return [&record, name] { record.steps.push_back(name); }; };
    services.loadPinyinTable = step("pinyin");
    services.registerBuiltInMarkets = step("markets");
    services.loadCodeFiles = step("codes");
    services.prepareMarketStores = step("stores");
    services.loadFinanceFile = step("finance");
    services.loadExRightFile = step("exrights");
    services.loadNegativeIndexList = step("negative");
    services.connectLocalSession = [&record](ConnectParams& params) {
        record.steps.push_back("local");
        record.params = params;
        if (void* memory = GlobalLock(HGLOBAL(params.handleVariable))) {
            kx::WriteAt<uint32_t>(memory, 0, 0x4C000099u);
            GlobalUnlock(HGLOBAL(params.handleVariable));
        }
    };
    services.openMarketConnections = [&record](HWND owner, UINT message) {
        record.steps.push_back("connections");
        record.connectionOwner = owner;
        record.connectionMessage = message;
    };
    services.sendLocalRequest = [&record](uint32_t, const void* packet, int length) {
        record.steps.push_back("request");
        const auto* bytes = static_cast<const uint8_t*>(packet);
        record.localRequest.assign(bytes, bytes + length);
    };
    return services;
}

int CountPixels(CWnd& window, const RECT& area, const std::function<bool(COLORREF)>& counts)
{
    CBitmap captured;
    captured.Attach(KxCaptureWindow(window.m_hWnd));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&captured);
    int count = 0;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            count += counts(memory.GetPixel(x, y)) ? 1 : 0;
    memory.SelectObject(old);
    return count;
}

int PixelsOfColour(CWnd& window, const RECT& area, COLORREF colour)
{
    return CountPixels(window, area, [colour](COLORREF c) { return c == colour; });
}

std::string SaveWindowPicture(HWND window, const std::string& fileName, void* popupWidget)
{
    CWnd* wnd = CWnd::FromHandle(window);
    if (!wnd)
        return {};
    CRect rect;
    wnd->GetWindowRect(&rect);
    CBitmap captured;
    captured.Attach(KxCaptureWindow(window));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&captured);
    QImage image(rect.Width(), rect.Height(), QImage::Format_RGB32);
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) {
            const COLORREF c = memory.GetPixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    memory.SelectObject(old);
    if (auto* popup = static_cast<QWidget*>(popupWidget)) {
        QPainter painter(&image);
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - QPoint(rect.left, rect.top);
        painter.drawPixmap(at, popup->grab());
    }
    const std::string path = kx::GetProgramFolder() + fileName;
    image.save(QString::fromLocal8Bit(kx::ToNativePath(path).c_str()), "PNG");
    return path;
}

}  // namespace kxshelltest
