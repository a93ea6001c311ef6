// The frame the skinned windows (base dialog, property sheet base) make for
// their painted caption: which boxes the template asked for, and how far the
// own frame differs from the system's.
#pragma once

#include "kxplat/Window.h"

struct SkinFrameMetrics {
    short captionHeight = 0;
    short borderLeft = 0;
    short borderBottom = 0;
    short borderRight = 0;
};

struct SkinFrameDeltas {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// WM_CREATE's part: records the box and caption bits of the style, removes
// the bits of removeMask and gives the window a rectangular region.
void TakeSkinStyle(CWnd& wnd, DWORD removeMask, BOOL& minimizeBox, BOOL& maximizeBox, BOOL& caption);
// WM_NCCALCSIZE's part before the default processing: moves the proposed
// rectangle by the difference between the own frame and the system frame.
void AdjustSkinFrame(const SkinFrameMetrics& metrics, RECT& proposed, SkinFrameDeltas& deltas);
// The client rectangle in window coordinates, and the window rectangle at (0, 0).
void GetSkinFrameRects(CWnd& wnd, CRect& client, CRect& window);
