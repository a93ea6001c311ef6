// Small services of the page frame that the frame, the command handlers and
// other parts share: finding a frame's view, placing windows by the main
// window, refreshing every page after a settings change, the font zoom,
// error notices, market checks and the securities that need pushed data.
#pragma once

#include <FrameSeams.h>
#include <PageFrame.h>

#include <DataJobs.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <string>
#include <vector>

class CKxChildFrame;
class CWnd;
class StockCodeInfo;

// The frame's first child when it is a base view, else the window below a
// frame window reached by walking up from the window; null when none.
CWnd* FindFrameBaseView(CWnd* frame, CWnd* window);

enum WindowPlacement : int { kPlaceTopLeft = 0, kPlaceCentre = 1, kPlaceBottomRight = 2 };
// Moves the window by the main window's screen rectangle; other modes leave
// it. 0 without a window or main window.
int PlaceWindowByMainFrame(CWnd* window, int mode);

// After a display-settings change: every page frame, the given frame's panels,
// the status window and the docking kit's colours are refreshed. Returns 1.
int RefreshAllFrames(CKxChildFrame* frame);

// Steps the font zoom; when it changed, the templates are applied again and
// the focus returns where it was. 1 when changed.
int ZoomFonts(int steps);

// TextNotice: a text for the page frame's prompt window (DataJobs.h).
constexpr WPARAM kTextNoticeReport = 8;

// With an active page frame the notice goes to its prompt window (1), else
// to a message box (0).
int ShowErrorNotice(const std::string& text);


// The local time is before the opening minute of market 0x1100.
int IsBeforeMarketOpen();

// Appends the push subscriptions (0x0A03, and 0x0201 when it holds codes) of
// the securities the alarm list, the ticker and the trading bar show.
int CollectPushCodeRequests(PacketArray& packets, LengthArray& lengths);

// The kind of analysis a report command starts, -1 for other commands.
int ReportCommandKind(UINT commandId);

// The display settings' font-size command lookup.
int GetFontAddSizeCommand(UINT commandId);

// Clears a 28-byte request record.
void ResetRequestPacket(void* packet);
