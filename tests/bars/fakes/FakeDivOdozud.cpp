// A stand-in of the outside trading module: its container window keeps every
// record the bar sends it and shows the last ones; a test reads the records
// and makes the window ask the bar for things.
#include <kxplat/WindowDc.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct ReceivedRecord {
    int32_t kind;
    int32_t count;
    std::vector<uint8_t> items;
};

std::vector<ReceivedRecord>& Received()
{
    static std::vector<ReceivedRecord> records;
    return records;
}

UINT ContainerMessage()
{
    static const UINT message = RegisterWindowMessage("QNNNRKR");
    return message;
}

class FakeContainer : public CWnd {
protected:
    void PostNcDestroy() override { delete this; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == ContainerMessage()) {
            const auto* record = reinterpret_cast<const uint8_t*>(lParam);
            ReceivedRecord received{};
            std::memcpy(&received.kind, record, 4);
            std::memcpy(&received.count, record + 4, 4);
            received.items.assign(record + 8, record + wParam);
            Received().push_back(std::move(received));
            Invalidate();
            return 1;
        }
        if (message == WM_PAINT) {
            Paint();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    void Paint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(250, 248, 240));
        dc.FillSolidRect(0, 0, client.Width(), 22, RGB(40, 70, 130));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        const std::string title = "委托交易  (外部模块)";
        dc.TextOut(8, 4, title.c_str(), int(title.size()));
        dc.SetTextColor(RGB(30, 30, 30));
        int y = 30;
        for (const ReceivedRecord& record : Received()) {
            char line[160];
            std::snprintf(line, sizeof line, "收到记录: 类型 %d  条数 %d  字节 %zu", record.kind, record.count,
                          record.items.size());
            dc.TextOut(8, y, line, int(std::strlen(line)));
            y += 18;
        }
    }
};

HWND& ContainerHandle()
{
    static HWND handle;
    return handle;
}

}  // namespace

// The parent and the container travel as window handle ids.
FAKE_EXPORT uint32_t DLLDivOdozud(uint32_t parent)
{
    auto* window = new FakeContainer;
    if (!window->CreateEx(0, nullptr, "trading", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40),
                          CWnd::FromHandle(HWND(parent)), 0)) {
        delete window;
        return 0;
    }
    ContainerHandle() = window->m_hWnd;
    return window->m_hWnd.id;
}

FAKE_EXPORT int Login()
{
    return 0;
}

FAKE_EXPORT int FakeRecordCount()
{
    return int(Received().size());
}

// Copies record i's items (at most capacity bytes); the item bytes' length.
FAKE_EXPORT int FakeRecord(int index, int32_t* kind, int32_t* count, uint8_t* items, int capacity)
{
    const ReceivedRecord& record = Received().at(size_t(index));
    *kind = record.kind;
    *count = record.count;
    std::memcpy(items, record.items.data(), std::min(record.items.size(), size_t(capacity)));
    return int(record.items.size());
}

FAKE_EXPORT void FakeResetRecords()
{
    Received().clear();
}

// The container asks its parent, the bar, as the module does.
FAKE_EXPORT void FakeSendRequest(const void* record)
{
    HWND parent = ::GetParent(ContainerHandle());
    ::SendMessage(parent, ContainerMessage(), 0, reinterpret_cast<LPARAM>(record));
}
