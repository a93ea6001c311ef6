// The page frame's share in the status window and the price alarm: the index
// subscriptions, the pushed index quotes handed to the status window, the
// alarm list made on demand and fed the answers, and the shell services the
// status window and the alarm windows call.
#pragma once

#include <RequestBatch.h>

#include <kxplat/Types.h>

#include <cstddef>
#include <cstdint>

class CKxChildFrame;

// Push requests of type 0x0A02 for the status window's indices, one per
// market key 1 to 6 that has indices (keys other than 1 only while their
// market switch is on); their number.
int BuildStatusIndexRequests(PacketArray& packets, LengthArray& lengths);
// The status window's index pushes and the subscriptions of the windows
// outside the pages (alarm list, ticker, trading bar), sent with the active
// page's requests; nothing when neither has a security.
void SendOutsidePageRequests();
// A complete answer of the page frames: each 0x0A02 record goes to the
// status window, and while the alarm runs the answer goes to the alarm list.
void RouteStatusAndAlarmAnswer(WPARAM wParam, LPARAM notify);
// "Compile Data" 23 and 40 to 43; handled is false for other codes.
LRESULT HandleAlarmCompileData(CKxChildFrame& frame, WPARAM code, LPARAM argument, bool& handled);
// The frame that made the alarm list deletes it when it goes.
void ReleaseAlarmListOf(const CKxChildFrame* frame);
// Fills the bar, frame and alarm services with the functions above.
void ConnectStatusAndAlarmServices();
