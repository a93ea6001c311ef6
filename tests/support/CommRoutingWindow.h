// The page frame's part in end-to-end tests: a window that hands every
// "QUOR Comm Data" notification to a connection manager.
#pragma once

#include <CommDataManager.h>

#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

namespace kxtest {

class CommRoutingWindow : public CWnd {
public:
    CommRoutingWindow(CCommDataManager& manager, CommNotifyReceiver& receiver);
    ~CommRoutingWindow() override;

protected:
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CCommDataManager& m_manager;
    CommNotifyReceiver& m_receiver;
};

}  // namespace kxtest
