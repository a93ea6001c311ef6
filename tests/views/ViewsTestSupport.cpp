#include "ViewsTestSupport.h"

#include <ChartDC.h>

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
