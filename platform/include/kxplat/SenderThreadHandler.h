// Taking a message sent from another thread on the sending thread.
//
// A cross-thread SendMessage costs two thread switches: the window's thread
// is woken to run the procedure and the sender is woken with the answer. A
// sender that reports every unit of long work that way (a row per security)
// can spend more on the switches than on the work. A window whose answer to
// such a message needs nothing of its thread (it only records the message's
// data behind a lock of its own and shows it later from its thread) takes the
// message on the sender's thread instead: the sender still waits until the
// message is handled and its record may live on the sender's stack.
#pragma once

#include <functional>

#include "kxplat/Types.h"

// Answers true with the result set when it took the message; false lets the
// message go to the window's thread as usual.
using KxSenderThreadHandler = std::function<bool(WPARAM wParam, LPARAM lParam, LRESULT* result)>;

// Sets the handler of one message of hwnd for sends from other threads
// (sends from the window's own thread always reach the window procedure); an
// empty handler removes it. The handler runs under a lock that replacing it
// and destroying the window take, so it must never wait for the window's
// thread. FALSE when hwnd is not a window.
BOOL KxSetSenderThreadHandler(HWND hwnd, UINT message, KxSenderThreadHandler handler);
