// A small text object over a chart: the axis value tips of a region (time
// tip under the horizontal axis, value tip beside the vertical one) and the
// delayed tip that shows after the mouse rested 400 ms and hides 3,000 ms
// later.
#pragma once

#include "KxDrawObj.h"

// Flag of a time tip whose text is right-aligned at its right edge.
constexpr uint32_t kFlagTipRightAligned = 0x2;
constexpr UINT kTipShowDelayMs = 400;
constexpr UINT kTipHideDelayMs = 3000;
// Tip fills (Windows colour values): axis tips blue, others light blue.
constexpr COLORREF kAxisTipFill = 0xFF0000;
constexpr COLORREF kHoverTipFill = 0xFFA850;

class CHoverTip : public CKxDrawObj {
public:
    explicit CHoverTip(const RECT& rect);
    // Stops both timers: the tip is their id.
    ~CHoverTip() override;

    // A delayed tip hides and waits 400 ms; without a view the tip's area is
    // erased to the chart background.
    int MoveTo(const RECT* rect, CKxView* view) override;
    void Draw(CChartDC* dc, const RECT* clip) override;

    // The owning region sets the text before moving the tip.
    std::string m_text;

    static void TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);

private:
    enum class TimerPhase : uint8_t { None, Show, Hide };
    void StartTimer(TimerPhase phase, UINT delay);
    void StopTimer();
    void OnTimer();
    // The measured text box placed as the tip's kind wants it.
    CRect PlaceValueBox(CRect box) const;
    CRect PlaceTimeBox(CRect box) const;

    POINT m_cursorAtMove{0, 0};
    HWND m_timerWindow;
    TimerPhase m_phase = TimerPhase::None;
};
