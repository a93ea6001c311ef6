// The device context every chart paint routine draws through. On screen it
// is a plain device context; printing, it swaps colours, pens and brushes
// so that charts come out as black lines and text on white paper whatever
// scheme the screen uses.
#pragma once

#include <kxplat/Dc.h>

class CChartDC : public CDC {
public:
    // Owns the handle it will be given (Attach, CreateCompatibleDC).
    CChartDC() = default;
    // Draws into the other's handles, takes its printing flag, owns nothing:
    // the other stays usable after this one is gone.
    explicit CChartDC(CDC* other);
    ~CChartDC() override;
    CChartDC(const CChartDC&) = delete;
    CChartDC& operator=(const CChartDC&) = delete;

    // 1 prints in colour: only white pens and text and black brushes are
    // swapped, as they would vanish on paper; 0 swaps everything.
    void SetPrintColor(bool color) { m_color = color ? 1 : 0; }
    bool IsPrintColor() const { return m_color != 0; }

    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    HGDIOBJ SelectHandle(CGdiObject* object);
    void FillRect(const RECT* rect, CBrush* brush);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    BOOL FillRgn(CRgn* region, CBrush* brush);

    using CDC::SelectObject;
    using CDC::SelectStockObject;

private:
    bool SwapsPen(CPen* pen) const;
    bool SwapsBrush(CBrush* brush) const;

    uint8_t m_ownsHandle = 1;
    uint32_t m_color = 1;
};

// The print background (white) and foreground (black) colours and the
// process-wide print brush and pen made once at start-up.
constexpr COLORREF kPrintBackColor = 0xFFFFFF;
constexpr COLORREF kPrintForeColor = 0x000000;
void CreatePrintObjects();
CBrush* GetPrintBrush();
CPen* GetPrintPen();
