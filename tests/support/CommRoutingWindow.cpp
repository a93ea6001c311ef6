/*
 * A message window whose map routes g_msgQuorCommData to OnCommData, which passes it to the
 * manager along with the receiver; both are held by reference and must outlive the window.
 */
#include "CommRoutingWindow.h"

#include <RegisteredMessages.h>

namespace kxtest {

CommRoutingWindow::CommRoutingWindow(CCommDataManager& manager, CommNotifyReceiver& receiver)
    : m_manager(manager), m_receiver(receiver)
{
    CreateMessageWindow();
}

CommRoutingWindow::~CommRoutingWindow() { DestroyWindow(); }

LRESULT CommRoutingWindow::OnCommData(WPARAM wParam, LPARAM lParam)
{
    return m_manager.OnCommData(&m_receiver, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CommRoutingWindow, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CommRoutingWindow::OnCommData)
END_MESSAGE_MAP()

}  // namespace kxtest
