// Running the calling thread's message loop from code that must wait for
// something: modal loops, tests that wait for a socket or a timer, and the
// worker threads that own windows.
//
// Every thread that owns windows or receives posted messages has one message
// queue in the platform layer, driven by Qt's event loop of that thread. These
// functions run that loop: they dispatch sent messages, posted messages, timers
// and every other Qt event of the thread (socket notifiers, widgets).
#pragma once

#include <functional>

#include "kxplat/Types.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

// Dispatches the calling thread's messages and events until done() holds or
// timeoutMs milliseconds have passed (INFINITE: no limit). done() is checked
// before the first dispatch, after each batch of events and at least every
// 10 ms, so it may watch a flag set by another thread. Returns done().
bool KxPumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Dispatches what is already waiting for the calling thread (sent and posted
// messages, due timers, Qt events) without waiting for more.
void KxPumpPendingMessages();

// Dispatches messages and events for timeoutMs milliseconds.
void KxPumpMessagesFor(DWORD timeoutMs);

// Runs the calling thread's message loop until WM_QUIT is taken from its queue
// (PostQuitMessage); returns the exit code it carried. On the main thread with
// a QCoreApplication this is the framework's Run loop.
int KxRunMessageLoop();
