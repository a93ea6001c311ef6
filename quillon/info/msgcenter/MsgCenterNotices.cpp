#include "MsgCenterNotices.h"

#include "UpDownTipDlg.h"

#include <kxplat/Window.h>

#include <algorithm>
#include <ctime>

std::string AnswerNoticeText(const std::string& question)
{
    return "@ANS||您的问题：【" + question + "】有了新的回答，请注意查收！";
}

std::string MessageNoticeText(const MsgCenterMessage& message)
{
    const std::time_t seconds = std::time_t(message.time);
    std::tm local{};
    char when[32] = {};
    if (localtime_r(&seconds, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return message.title + "|" + when + "|" + message.text;
}

MsgCenterNotices::~MsgCenterNotices()
{
    if (m_lastPopup && m_lastPopup->m_hWnd)
        m_lastPopup->DestroyWindow();
}

LRESULT MsgCenterNotices::OnNotice(WPARAM type, LPARAM packet)
{
    const auto* bytes = reinterpret_cast<const std::vector<uint8_t>*>(packet);
    if (!bytes)
        return 0;
    std::string text;
    std::string title;
    if (type == kMsgCenterAnswerNotice) {
        text = AnswerNoticeText(ReadAnsweredQuestion(*bytes));
    } else if (type == kMsgCenterMessage) {
        const MsgCenterMessage message = ReadMsgCenterMessage(*bytes);
        text = MessageNoticeText(message);
        title = message.title;
    } else {
        return 0;
    }
    if (!m_madePopup) {
        ShowNow(text);
        return 0;
    }
    std::lock_guard lock(m_lock);
    // A message whose title is already waiting as a notice is not queued twice.
    if (type == kMsgCenterMessage && std::find(m_waiting.begin(), m_waiting.end(), title) != m_waiting.end())
        return 0;
    m_waiting.push_back(text);
    return 0;
}

void MsgCenterNotices::OnTimer()
{
    std::string next;
    {
        std::lock_guard lock(m_lock);
        if (m_waiting.empty() || m_lastPopup || m_waiting.front().empty())
            return;
        next = m_waiting.front();
        m_waiting.pop_front();
    }
    ShowNow(next);
}

std::vector<std::string> MsgCenterNotices::Waiting()
{
    std::lock_guard lock(m_lock);
    return {m_waiting.begin(), m_waiting.end()};
}

void MsgCenterNotices::ShowNow(const std::string& text)
{
    m_madePopup = true;
    auto* popup = new CUpDownTipDlg(&m_lastPopup);
    m_lastPopup = popup;
    if (!popup->ShowNotice(text)) {
        m_lastPopup = nullptr;
        delete popup;
    }
}
