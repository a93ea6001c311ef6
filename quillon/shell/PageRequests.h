// The requests and pushed securities of a page's views.
#pragma once

#include <RequestBatch.h>

#include <vector>

class CKxChildFrame;
class CWnd;

// The views whose requests are the page's: every view of a split page (the
// main view when it lists none), else the current cut page.
std::vector<CWnd*> PageRequestingViews(CKxChildFrame& frame);
// Appends the chart-page view's request for the serial; 1 when it built one.
int AppendViewRequest(CWnd* view, int serial, PacketArray& packets, LengthArray& lengths);
// The securities the page's views show, for the server to push; their number.
int CollectPageCodes(CKxChildFrame& frame, CodeArray& codes);
