// The program's side of the server session: the request sender, the windows
// that take every "QUOR Comm Data" answer, and the login window of the
// communication library.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>

class CCommConnection;

// Whether requests may be sent at all (on at start).
void EnableRequests(bool on);
bool RequestsEnabled();

// Whether every server answer is kept in the local store (off at start);
// information answers and commentary pushes are kept regardless.
void SetLocalStoreOption(bool on);
bool LocalStoreOption();

// Sends a request on the connected connection of the class (flag 8: never to
// a server) and hands it to the local data session when no server took it,
// or also after a send with flag 1. GUI thread only; 1 when a server took it.
int SendServerRequest(const void* packet, int length, int flags, int connectionClass);

// Hands a server answer to the local store (code 3089) by the store's rules.
int SaveAnswerToLocalStore(const void* answer, int length, int checkLength);

// Windows that get every answer the page frames receive.
void RegisterCommDataWindow(HWND window);
void UnregisterCommDataWindow(HWND window);
void BroadcastToCommDataWindows(WPARAM wParam, LPARAM lParam);

// The option word of the last quote login (0 until the first).
// Set by an accepted quote login: the start page opens once the session's
// initialisation answer has been applied and its markets are known.
bool& StartPageAwaitsMarkets();

uint16_t QuoteLoginOptionWord();
void SetQuoteLoginOptionWord(uint16_t word);

// Asks the communication library for its login window (option 0x01) on the
// connection; the requester is replaceable for programs that run unattended.
using LoginWindowRequester = void (*)(CCommConnection& connection, HWND owner);
LoginWindowRequester SetLoginWindowRequester(LoginWindowRequester requester);
void RequestLoginWindow(CCommConnection& connection, HWND owner);
