// What the order-book, value, big-order and broker windows need of the page
// frames and page views, which are built elsewhere: the single-packet
// sender, the list of windows that receive every broadcast answer, and a
// few actions of the current page view. The shell installs them; while one
// is missing the windows take the path of "no active page frame".
#pragma once

#include <SharedRecords.h>

#include <kxplat/Types.h>

#include <functional>
#include <string>
#include <vector>

class CWnd;
class StockCodeInfo;

struct PanelFrameServices {
    // Sends one packet at once on the connection of the key (its mode as
    // the sender's flags); 1 when a server took it.
    std::function<int(const void* packet, int length, int mode, int key)> sendServerRequest;
    std::function<void(HWND window)> registerCommDataWindow;
    std::function<void(HWND window)> unregisterCommDataWindow;
    // The active page frame's current page view and its security.
    std::function<CWnd*()> currentPageView;
    std::function<StockCodeInfo*()> currentPageStock;
    // The title strip of a host page view: "今日买卖盘明细" and the like with
    // the security; false when the view has no strip.
    std::function<bool(CWnd* hostView, const std::string& text, const StockCode& code)> setViewTitle;
    // The page view's right-click page menu at a screen point, with the
    // order-detail day items for a table that shows an earlier day or today.
    std::function<void(CWnd* hostView, int x, int y)> showPageMenu;
    // The current page view opens a report or detail page for a record.
    std::function<void(CWnd* view, const PageItem& item)> openReportOrDetailPage;
};
PanelFrameServices& GetPanelFrameServices();

// The active page frame (the grid host's hook), or null.
CWnd* ActivePageFrame();

// The page frame's single-packet send: with key 0 the key is taken from the
// packet (its operator bits, else the market class of its security); -1
// and nothing sent when none fits; 0 and nothing sent without an active
// page frame or a sender.
int SendFramePacket(const void* packet, int length, int mode, int key);

void RegisterCommDataReceiver(CWnd* window);
void UnregisterCommDataReceiver(CWnd* window);
