// The page splitter: a static splitter with a border style of its own.
#pragma once

#include <kxplat/Splitter.h>

class CKxSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CKxSplitterWnd)
public:
    void SetBorderStyle(int style, COLORREF colour, COLORREF secondColour);
    int GetBorderStyle() const { return m_borderStyle; }
    COLORREF GetBorderColour() const { return m_borderColour; }
    COLORREF GetSecondBorderColour() const { return m_secondBorderColour; }

private:
    int m_borderStyle = 0;
    COLORREF m_borderColour = 0;
    COLORREF m_secondBorderColour = 0;
};
