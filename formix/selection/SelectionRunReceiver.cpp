#include "SelectionRunReceiver.h"

#include <RegisteredMessages.h>

namespace selection_run_receiver {
constexpr WPARAM kCodeProgress = 4, kCodeEnd = 5;
}  // namespace selection_run_receiver

BEGIN_MESSAGE_MAP(SelectionRunReceiver, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &SelectionRunReceiver::OnCompileData)
END_MESSAGE_MAP()

SelectionRunReceiver::SelectionRunReceiver(HWND host, CWnd** slot, std::string resultFolder)
    : m_host(host), m_slot(slot), m_resultFolder(std::move(resultFolder))
{
}

SelectionRunReceiver::~SelectionRunReceiver()
{
    Unpublish();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool SelectionRunReceiver::Publish()
{
    if (!m_hWnd && !CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return false;
    m_tally.Reset();
    if (m_slot)
        *m_slot = this;
    return true;
}

void SelectionRunReceiver::Unpublish()
{
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

LRESULT SelectionRunReceiver::OnCompileData(WPARAM code, LPARAM argument)
{
    using namespace selection_run_receiver;
    if (code == kCodeProgress && argument)
        m_tally.OnProgress(*reinterpret_cast<const SelectionProgress*>(argument), false, std::string());
    else if (code == kCodeEnd)
        OnRunEnd();
    return 0;
}

void SelectionRunReceiver::OnRunEnd()
{
    Unpublish();
    // Its work is done; the window goes once this report is answered.
    PostMessage(WM_CLOSE);
    std::string noBlock;
    if (SaveResultBlock(m_resultFolder, m_tally.Hits(), noBlock) != 0)
        ShowResultBlock(m_host);
}
