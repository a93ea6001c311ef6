// The ticker's and the commentary window's place in the shell: created at
// start-up in the status window, refreshed every ten minutes, answers routed
// to them, and what opening their items does.
#pragma once

#include <kxplat/Window.h>

struct CommNotify;

void CreateStartupTicker();
// On closing: the tickers go and the status window forgets its own.
void DestroyStartupTickers();
// A complete 0x0A08 answer reaching a page frame.
void RouteCommentaryAnswer(CWnd* pageFrame, const CommNotify* notify);
