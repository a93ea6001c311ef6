#include "BarTestSupport.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TabCtrl.h>
#include <kxplat/WindowDc.h>

#include <cstdio>

namespace bartest {

LRESULT PaintedWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return LoggingWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_colour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(4, 2, m_text.c_str(), int(m_text.size()));
    return 0;
}

MSG Mouse(UINT message, int x, int y)
{
    MSG msg{};
    msg.message = message;
    msg.lParam = MAKELPARAM(WORD(int16_t(x)), WORD(int16_t(y)));
    return msg;
}

MSG Key(UINT vk)
{
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return msg;
}

void BarFrameTest::SetUp()
{
    std::remove(kx::ResolveNativePath(CDlgToolBarRight::SizeProfilePath()).c_str());
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "页面", WS_POPUP | WS_VISIBLE, CRect(0, 0, 805, 600)));
    BarServices& services = GetBarServices();
    services.barMapOf = [this](CWnd* wnd) { return wnd == frame ? &bars : nullptr; };
    services.createRightView = [](CWnd* bar, UINT id) -> CWnd* {
        auto* view = new PaintedWnd(RGB(0, 0, 0), "右小图");
        view->CreateAt(CRect(0, 0, 10, 10), bar, 0, id);
        return view;
    };
    services.rightViewMarketType = [this](CWnd*) { return rightViewMarket; };
    services.createStatusWnd = [](CWnd* bar, const CRect& rect, UINT id) -> CWnd* {
        auto* status = new PaintedWnd(RGB(20, 20, 60), "上证 3050.12  +0.52%   深成 9876.54  -0.13%   10:30:00");
        status->CreateAt(rect, bar, 0, id);
        return status;
    };
    services.createCoolTab = [](CWnd* bar, DWORD) -> std::unique_ptr<CWnd> {
        auto tabs = std::make_unique<CTabCtrl>();
        tabs->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), bar, 1);
        int at = 0;
        for (const char* text : {"沪深A股", "自选股", "板块指数"})
            tabs->InsertItem(at++, text);
        return tabs;
    };
    services.makeInformationBar = [] { return new CDlgToolBarBase; };
}

void BarFrameTest::TearDown()
{
    DestroyControlBars(&bars, true);
    if (frame)
        frame->DestroyWindow();
    GetBarServices() = BarServices{};
}

void BarFrameTest::Drag(CDlgToolBarBase* bar, CPoint from, const std::vector<MSG>& queued)
{
    for (const MSG& msg : queued)
        bar->PostMessage(msg.message, msg.wParam, msg.lParam);
    kxtest::MouseDown(bar->m_hWnd, from);
    kxtest::MouseUp(bar->m_hWnd, from);
    KxPumpPendingMessages();
}

}  // namespace bartest
