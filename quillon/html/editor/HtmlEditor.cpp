#include "HtmlEditor.h"

void CHtmlEditor::NotifyOwner(int code, bool post) const
{
    if (!m_owner || !m_owner->GetSafeHwnd())
        return;
    if (post)
        m_owner->PostMessage(WM_EDITOR_NOTIFY, WPARAM(code), 0);
    else
        m_owner->SendMessage(WM_EDITOR_NOTIFY, WPARAM(code), 0);
}

void CHtmlEditor::ScheduleCheck() { m_cleanUpPending = 1; }
