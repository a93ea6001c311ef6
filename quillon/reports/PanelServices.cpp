/*
 * Holds one process-wide set of callbacks and wraps calls into them, so a window may send a packet
 * or sign up for broadcasts while they are still empty: each wrapper tests its callback first.
 */
#include "PanelServices.h"

#include "GridHost.h"

#include <MarketRecords.h>

#include <kxplat/Window.h>

PanelFrameServices& GetPanelFrameServices()
{
    static PanelFrameServices services;
    return services;
}

CWnd* ActivePageFrame()
{
    GridHostHooks& hooks = GetGridHostHooks();
    return hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
}

int SendFramePacket(const void* packet, int length, int mode, int key)
{
    PanelFrameServices& services = GetPanelFrameServices();
    // Also keeps a negative length from turning into a huge size_t below.
    if (!ActivePageFrame() || !services.sendServerRequest || !packet || length <= 0)
        return 0;
    // Only 0 triggers the lookup; a key of -5 goes straight to the refusal.
    if (key == 0)
        key = GetPacketMarketKey(packet, static_cast<size_t>(length));
    if (key <= 0)
        return -1;
    return services.sendServerRequest(packet, length, mode, key);
}

void RegisterCommDataReceiver(CWnd* window)
{
    PanelFrameServices& services = GetPanelFrameServices();
    if (window && services.registerCommDataWindow)
        services.registerCommDataWindow(window->GetSafeHwnd());
}

// Call it while the window still exists, since the callback gets nothing but its handle.
void UnregisterCommDataReceiver(CWnd* window)
{
    PanelFrameServices& services = GetPanelFrameServices();
    if (window && services.unregisterCommDataWindow)
        services.unregisterCommDataWindow(window->GetSafeHwnd());
}
