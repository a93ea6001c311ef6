// What the two Gann figures share: start price, step and decimals, zoom and
// pan of the grid, the title band above the body, the colours read when the
// figure is built, and panning with the mouse.
#pragma once

#include <KxDrawObj.h>

#include <kxplat/GdiObjects.h>

#include <cstdint>
#include <memory>
#include <string>

class CDC;

constexpr int kGannMinZoom = 5;
constexpr int kGannMaxZoom = 20;
constexpr int kGannDefaultZoom = 10;

class CDrawGannBase : public CKxDrawObj {
public:
    explicit CDrawGannBase(const RECT& rect);
    ~CDrawGannBase() override;

    // Fills the drawing rectangle the view passes; the subclasses paint.
    void Draw(CChartDC* dc, const RECT* clip) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    // The title band edits the parameters, the body clicks.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    int GetTipText(std::string& text, int x, int y) override;

    virtual int ClickAt(int flag, int x, int y);
    virtual std::string GetTitle() const;
    virtual POINT GetAnchor() const { return m_pan; }
    // 1 when nothing is to be rebuilt; 0 marks the layout valid and tells
    // the subclass to rebuild it.
    virtual int Layout();
    virtual void DrawTitleBand(CDC* dc);

    void SetFrameRect(const RECT& rect);
    void Pan(POINT offset, bool resetPan, bool resetZoom);
    void Zoom(bool in);
    void FillBackground(CDC* dc) const;
    // The body scaled from its top-left corner by the zoom.
    CRect GetGridRect() const;

    void SetStartPrice(float price) { m_startPrice = price; }
    float GetStartPrice() const { return m_startPrice; }
    void SetStep(float step) { m_step = step; }
    float GetStep() const { return m_step; }
    void SetDecimals(int16_t decimals) { m_decimals = decimals; }
    int16_t GetDecimals() const { return m_decimals; }
    void SetStartDate(int32_t date) { m_startDate = date; }
    int32_t GetStartDate() const { return m_startDate; }
    void InvalidateLayout() { m_layoutValid = 0; }
    int GetZoom() const { return m_zoom; }
    POINT GetPan() const { return m_pan; }
    const CRect& GetBody() const { return m_body; }
    const CRect& GetTitleBand() const { return m_titleBand; }

protected:
    CDrawGannBase();
    void RedrawSelf();
    // The figure's font: a copy of the font item's, or the small variant.
    void MakeCellFont(bool small);
    CFont* GetCellFont() const { return m_font.get(); }

    int32_t m_zoom = kGannDefaultZoom;
    POINT m_pan{0, 0};
    float m_step = 0.1f;
    float m_startPrice = 0;
    int16_t m_decimals = 2;
    int32_t m_layoutValid = 0;
    int32_t m_startDate = 0;
    int32_t m_dragging = 0;
    POINT m_lastPoint{0, 0};
    CRect m_titleBand;
    CRect m_body;
    std::unique_ptr<CFont> m_font;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = 0;
    COLORREF m_borderColour = 0;
    COLORREF m_crossColour = 0;
    COLORREF m_diagonalColour = 0;
    COLORREF m_centreColour = 0;
    COLORREF m_selectedColour = RGB(200, 100, 255);
};

// Font item 2010 "横向坐标", the source of the cell fonts.
CFont* GannCellSettingsFont();
// The run-log line of a Gann source.
void LogGannError(const char* source, int line, const char* description);
