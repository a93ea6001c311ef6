// Shared by the socket tests: a socket that records its notifications, and the
// message pump the tests wait in.
#pragma once

#include "kxplat/AsyncSocket.h"
#include "kxplat/MessageLoop.h"

#include <functional>
#include <string>
#include <vector>

namespace sockettest {

// Runs the calling thread's message loop until done() holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    return KxPumpMessagesUntil(done, timeoutMs);
}

inline void pumpFor(DWORD ms)
{
    KxPumpMessagesFor(ms);
}

enum class Event { Connect, Send, Receive, Close, Accept };

struct Notification {
    Event event;
    int error;
};

// Records every notification; reads what arrives unless told not to.
class RecordingSocket : public CAsyncSocket {
public:
    std::vector<Notification> log;
    std::string received;
    bool readOnReceive = true;
    std::function<void(RecordingSocket&, Event)> after;  // runs after a notification is recorded

    int count(Event e) const
    {
        int n = 0;
        for (const Notification& x : log)
            n += x.event == e;
        return n;
    }
    bool has(Event e) const { return count(e) > 0; }
    // Error of the first notification of that kind; -1 when there was none.
    int errorOf(Event e) const
    {
        for (const Notification& x : log)
            if (x.event == e)
                return x.error;
        return -1;
    }
    // Position of the first notification of that kind in the log; -1 when none.
    int indexOf(Event e) const
    {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].event == e)
                return static_cast<int>(i);
        return -1;
    }

protected:
    void OnConnect(int error) override { note(Event::Connect, error); }
    void OnSend(int error) override { note(Event::Send, error); }
    void OnAccept(int error) override { note(Event::Accept, error); }
    void OnClose(int error) override { note(Event::Close, error); }
    void OnReceive(int error) override
    {
        if (readOnReceive) {
            char buffer[65536];
            const int n = Receive(buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, static_cast<size_t>(n));
        }
        note(Event::Receive, error);
    }

private:
    void note(Event e, int error)
    {
        log.push_back({e, error});
        if (after)
            after(*this, e);
    }
};

}  // namespace sockettest
