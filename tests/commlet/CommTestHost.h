// The host side of the library's tests: an owner window that records every
// notification, and a connect record with its handle block.
#pragma once

#include <commlet/Commlet.h>

#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace commtest {

struct Notice {
    CommNotify record;
    std::string bytes;  // the data of kinds 32 and 64, the text of kind 2
};

class OwnerWindow : public CWnd {
public:
    OwnerWindow() : m_message(RegisterWindowMessage(kCommDataMessageName)) { CreateMessageWindow(); }
    ~OwnerWindow() override { DestroyWindow(); }

    UINT Message() const { return m_message; }
    uint32_t Id() const { return m_hWnd.id; }

    // Runs inside the handler of every notification; its result is the answer.
    std::function<LRESULT(const CommNotify&)> onNotify;
    std::vector<Notice> notices;
    std::vector<WPARAM> bareMessages;  // wParam - message number of bare-mode messages

    int Count(int32_t kind, int32_t event = -1) const
    {
        int count = 0;
        for (const Notice& n : notices)
            count += n.record.kind == kind && (event < 0 || n.record.event == event);
        return count;
    }
    std::vector<Notice> Of(int32_t kind, int32_t event = -1) const
    {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.record.kind == kind && (event < 0 || n.record.event == event))
                out.push_back(n);
        return out;
    }
    bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000)
    {
        return KxPumpMessagesUntil(done, timeoutMs);
    }
    bool WaitForCount(int32_t kind, int32_t event, int count, DWORD timeoutMs = 5000)
    {
        return WaitFor([&] { return Count(kind, event) >= count; }, timeoutMs);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != m_message)
            return CWnd::WindowProc(message, wParam, lParam);
        if (wParam != 0) {
            bareMessages.push_back(wParam - m_message);
            return 0;
        }
        const auto& record = *reinterpret_cast<const CommNotify*>(lParam);
        Notice notice{record, {}};
        if (record.size == 36 && record.data)
            notice.bytes.assign(static_cast<const char*>(record.data), static_cast<size_t>(record.currentLength));
        else if (record.size == 24 && record.kind == kNotifyLoginRefused && record.text)
            notice.bytes = static_cast<const char*>(record.text);
        notices.push_back(notice);
        return onNotify ? onNotify(record) : 0;
    }

private:
    UINT m_message;
};

// A connect record whose handle variable is a global block, as hosts pass it.
class ConnectRecord {
public:
    ConnectRecord(const OwnerWindow& owner, uint16_t port, uint16_t flags)
        : m_handleBlock(GlobalAlloc(GPTR, sizeof(uint32_t)))
    {
        std::strcpy(params.address, "127.0.0.1");
        params.port = port;
        params.flags = flags;
        params.ownerWindow = owner.m_hWnd;
        params.handleVariable = m_handleBlock.id;
        params.callerKey = 0x1234;
        std::strcpy(params.user, "trader");
        std::strcpy(params.password, "secret7x");
        SetHandleVariable(0xDEADBEEF);
    }
    ~ConnectRecord() { GlobalFree(m_handleBlock); }
    ConnectRecord(const ConnectRecord&) = delete;
    ConnectRecord& operator=(const ConnectRecord&) = delete;

    uint32_t HandleVariable() const
    {
        uint32_t value = 0;
        std::memcpy(&value, GlobalLock(m_handleBlock), sizeof value);
        GlobalUnlock(m_handleBlock);
        return value;
    }
    void SetHandleVariable(uint32_t value)
    {
        std::memcpy(GlobalLock(m_handleBlock), &value, sizeof value);
        GlobalUnlock(m_handleBlock);
    }

    ConnectParams params{};

private:
    HGLOBAL m_handleBlock;
};

} // namespace commtest
