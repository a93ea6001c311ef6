/*
 * Offers free functions that keep no state of their own and look up what they work on at each
 * call: the display settings, the open frames, the status window, the seams and the stock tables.
 * A missing window or settings object ends or skips the step concerned. A zoom step scales the
 * fonts in place and then has the stored templates applied, in that order. For pushed data,
 * windows are asked for their codes, the codes are resolved to securities, and the packets built
 * from them are appended to the caller's arrays, which then own the buffers.
 */
#include "FrameServices.h"

#include "KxChildFrame.h"
#include "MainFrame.h"
#include "SharedWindows.h"
#include "ShellIds.h"
#include "SessionServices.h"

#include <DlgToolBarBase.h>
#include <MarketRecords.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StatusWnd.h>
#include <StockManager.h>
#include <ViewCutPage.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/DialogBar.h>
#include <kxplat/MessageBox.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <cmath>
#include <cstring>
#include <ctime>

namespace {

constexpr UINT kPushCodesRequest = 7;
constexpr uint16_t kPushCodesType = 0x0A03;
constexpr uint16_t kSnapshotCodesType = 0x0201;
constexpr int kQuoteConnectionKind = 1;
constexpr int32_t kInformationPageType = 28491;
constexpr UINT kInformationTreeBar = 4101;

// Asks a window for the codes it shows ("Compile Data" 7).
void AskWindowForCodes(HWND window, std::vector<StockCode>& codes)
{
    // IsWindow guards against a handle whose window has since been destroyed. The message is sent,
    // not posted, so the caller's vector is still alive while the window fills it.
    if (window && IsWindow(window))
        ::SendMessage(window, g_msgCompileData, kPushCodesRequest, reinterpret_cast<LPARAM>(&codes));
}

}  // namespace

CWnd* FindFrameBaseView(CWnd* frame, CWnd* window)
{
    if (frame)
        if (CWnd* first = frame->GetTopWindow(); IsWindowOfClass(first, "CKxBaseView"))
            return first;
    // Climbs until the parent is a frame window, so the window itself is returned when it sits
    // directly below one. Reaching the top without meeting a frame gives null.
    for (CWnd* at = window; at; at = at->GetParent()) {
        CWnd* parent = at->GetParent();
        if (parent && DYNAMIC_DOWNCAST(CFrameWnd, parent))
            return at;
    }
    return nullptr;
}

int PlaceWindowByMainFrame(CWnd* window, int mode)
{
    CWnd* main = AfxGetMainWnd();
    if (!window || !main)
        return 0;
    CRect mainRect, rect;
    main->GetWindowRect(&mainRect);
    window->GetWindowRect(&rect);
    CPoint at;
    switch (mode) {
    case kPlaceTopLeft: at = mainRect.TopLeft(); break;
    case kPlaceCentre:
        // Half the width difference is added to the main window's left edge: with the left at 100
        // and widths of 1000 and 400, the window goes to 400.
        at = CPoint(mainRect.left + (mainRect.Width() - rect.Width()) / 2,
                    mainRect.top + (mainRect.Height() - rect.Height()) / 2);
        break;
    case kPlaceBottomRight: at = CPoint(mainRect.right - rect.Width(), mainRect.bottom - rect.Height()); break;
    default: return 0;
    }
    return window->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 1 : 0;
}

namespace {

// A bar, the status window and the main frame's kit bars paint with the
// display settings at their next paint: a refresh lays them out again and
// repaints them with their children.
void RepaintWithChildren(CWnd* window)
{
    if (window && window->m_hWnd)
        window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void RefreshBar(CWnd* bar)
{
    if (auto* toolBar = dynamic_cast<CDlgToolBarBase*>(bar); toolBar && toolBar->m_hWnd)
        toolBar->LayoutChildren();
    RepaintWithChildren(bar);
}

void RefreshStatusWindow()
{
    CStatusWnd* status = StatusWndPointer();
    if (!status || !status->m_hWnd)
        return;
    status->Layout(1);
    RepaintWithChildren(status);
}

}  // namespace

int RefreshAllFrames(CKxChildFrame* frame)
{
    const auto notify = [](CWnd* view) {
        if (auto* page = dynamic_cast<CViewCutPage*>(view))
            page->OnFrameNotify(0, 0);
    };
    for (CKxChildFrame* each : AllKxFrames())
        each->RefreshViews();
    if (frame) {
        notify(frame->GetRightPanelView());
        notify(frame->GetCurrentCutPage());
    }
    RefreshStatusWindow();
    for (CKxChildFrame* each : AllKxFrames())
        if (each->GetPageType() == kInformationPageType)
            if (CWnd* view = each->GetCurrentView(); IsWindowOfClass(view, "CViewInfo"))
                notify(view);
    if (frame)
        if (const auto bar = frame->ControlBars().find(kSecondPageBar); bar != frame->ControlBars().end())
            RefreshBar(bar->second);
    auto* main = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    if (main)
        RefreshBar(main->GetControlBar(kInformationTreeBar));
    RefreshBar(GetNavigationBar(false));
    // The kit keeps no colour table of its own: its bars and menu bar take
    // the display settings' colours when they paint.
    RepaintWithChildren(main);
    return 1;
}

namespace {

// The fonts follow a zoom change from their present size: a font the font
// template names is set again from the template right after, and the others
// (all of them while no template is chosen) would not change at all. The
// font object stays the same, so that windows holding it draw the new size.
void ScaleFonts(const CPublicData& settings, double factor)
{
    for (FontItem* item : settings.GetFontItems()) {
        LOGFONT font{};
        if (!item || !item->m_font || !item->m_font->GetLogFont(&font))
            continue;
        // The sign of the height survives scaling: -12 at a factor of 1.25 becomes -15. A width of
        // 0, which lets the system choose the width, stays 0.
        font.lfHeight = LONG(std::lround(double(font.lfHeight) * factor));
        font.lfWidth = LONG(std::lround(double(font.lfWidth) * factor));
        CFont scaled;
        // The new font is created before the old handle is deleted, so a failure here leaves the
        // item with its present font.
        if (!scaled.CreateFontIndirect(&font))
            continue;
        ::DeleteObject(item->m_font->Detach());
        item->m_font->Attach(scaled.Detach());
    }
}

}  // namespace

int ZoomFonts(int steps)
{
    CPublicData* settings = GetPublicData();
    // The old zoom is read before StepFontZoom changes it, since the scale factor is new over old:
    // from 1.0 to 1.25 it is 1.25. An old zoom of 0 skips the scaling and so the division.
    const float before = settings ? settings->m_fFontZoom : 0.0f;
    if (!settings || !settings->StepFontZoom(steps))
        return 0;
    if (before > 0.0f)
        ScaleFonts(*settings, double(settings->m_fFontZoom) / double(before));
    // Applying the templates can destroy the focused window, so the remembered handle is tested
    // before the focus is returned.
    const HWND focus = GetFocus();
    ApplyStoredTemplates(1);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return 1;
}

int ShowErrorNotice(const std::string& text)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    if (!frame) {
        AfxMessageBox(text.c_str(), MB_OK);
        return 0;
    }
    // The notice is a local passed by address, which works because SendMessage returns only after
    // the window has handled it; a posted message would find it gone.
    TextNotice notice{0, "错误提示...\r\n\r\n" + text};
    frame->SendMessage(g_msgDownloadData, kTextNoticeReport, reinterpret_cast<LPARAM>(&notice));
    return 1;
}

int IsBeforeMarketOpen()
{
    auto lock = LockStockTables();
    const MarketRecord* shanghai = GetMarketInfoOfType(0x1100);
    if (!shanghai || shanghai->subMarketCount <= 0)
        return 0;
    // The opening minute: the start of the first trading session.
    const int16_t opening = shanghai->subMarkets[0].sessions[0][0];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Compares minutes since midnight: with an opening of 570 (9:30), 9:29 is 569 and gives 1,
    // while 9:30 gives 0. The date plays no part, and a missing market gave 0 above.
    return static_cast<int16_t>(local.tm_hour * 60 + local.tm_min) < opening ? 1 : 0;
}

int CollectPushCodeRequests(PacketArray& packets, LengthArray& lengths)
{
    const FrameSeams& seams = CurrentFrameSeams();
    std::vector<StockCode> alarmCodes, tickerCodes;
    AskWindowForCodes(seams.alarmListWindow ? seams.alarmListWindow() : HWND(), alarmCodes);
    const CStatusWnd* status = StatusWndPointer();
    AskWindowForCodes(status && status->m_pTicker ? status->m_pTicker->m_hWnd : HWND(), tickerCodes);
    CodeArray stocks;
    // Codes that GetStock does not resolve are skipped. A security shown in both windows is added
    // twice, as nothing here removes duplicates.
    for (const auto* codes : {&alarmCodes, &tickerCodes})
        for (const StockCode& code : *codes)
            if (StockCodeInfo* stock = GetStock(&code, true))
                stocks.push_back(stock);
    if (seams.collectTradingBarItems)
        seams.collectTradingBarItems(stocks);
    if (stocks.empty())
        return 0;
    int16_t length = 0;
    PacketBuffer request = BuildCodeListRequest(stocks, 0, &length, kQuoteConnectionKind);
    if (!request || length < static_cast<int16_t>(sizeof(CodeListRequest)))
        return 0;
    auto& head = *reinterpret_cast<CodeListRequest*>(request.get());
    head.header.type = kPushCodesType;
    // Keeps the low two bits of op, clears the higher ones and sets bit 2: 0x0B becomes 7.
    head.header.op = static_cast<uint8_t>((head.header.op & 3) | 4);
    const bool hasCodes = head.count > 0;
    PacketBuffer snapshot;
    if (hasCodes) {
        // The copy must be made before request is moved into packets, which leaves it empty. Both
        // packets have the same bytes except for the type, and each push to packets is matched by
        // one to lengths, so that the arrays stay parallel.
        snapshot.reset(new uint8_t[static_cast<size_t>(length)]);
        std::memcpy(snapshot.get(), request.get(), static_cast<size_t>(length));
        reinterpret_cast<PacketHeader*>(snapshot.get())->type = kSnapshotCodesType;
    }
    packets.push_back(std::move(request));
    lengths.push_back(length);
    if (hasCodes) {
        packets.push_back(std::move(snapshot));
        lengths.push_back(length);
    }
    return 0;
}

int ReportCommandKind(UINT commandId)
{
    // Both ends of a range belong to it: 30076 gives 137, while 30079 lies between two rows and
    // gives -1.
    static constexpr struct {
        UINT first, last;
        int kind;
    } kKinds[] = {{30074, 30078, 137}, {30080, 30080, 134}, {30082, 30082, 144}, {30106, 30106, 144},
                  {30107, 30107, 135}, {30123, 30126, 136}};
    for (const auto& row : kKinds)
        if (commandId >= row.first && commandId <= row.last)
            return row.kind;
    return -1;
}

int GetFontAddSizeCommand(UINT commandId)
{
    CPublicData* settings = GetPublicData();
    return settings ? settings->GetFontAddSizeCommand(commandId) : 0;
}

void ResetRequestPacket(void* packet)
{
    if (packet)
        std::memset(packet, 0, sizeof(RequestPacket));
}
