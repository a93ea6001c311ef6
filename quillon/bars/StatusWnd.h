// The window at the foot of the main window: a short fixed text, the quote
// line of up to four market indices of one of six market kinds (rotating on
// a timer), the market breadth bars with the trend glyphs of two reference
// indices, the icons of the connection, the price alarm and the information
// prompts, and a clock. It owns the user's index set and receives the pushed
// index quotes from the page frame.
#pragma once

#include "StatusIndexTable.h"

#include <kxplat/Menu.h>
#include <kxplat/Window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimatedPicture;
class CDC;

// One of the 16 display texts of the index line: per column name, price,
// change and turnover.
struct StatusIndexSlot {
    StockCodeInfo stock;
    std::string text;
    int16_t colourItem = 0;  // of the display settings; 0: by the sign
};
using StatusIndexSlots = std::array<StatusIndexSlot, 16>;
enum StatusSlotPart : int { kSlotName, kSlotPrice, kSlotChange, kSlotTurnover, kSlotParts };
// Null until the first quote or reset; freed with the status window.
StatusIndexSlots* GetStatusIndexSlots();

// Draws the index line from the slots into the rectangle. With measure 0 it
// records where the blocks and the line end and returns in rect->left 1 when
// the end moved, else 0; the ticker draws the same line with 1.
void DrawStatusIndexTexts(CDC* dc, RECT* rect, int measure);

// Where the index blocks and the whole line ended at the last paint.
struct StatusLineEnds {
    int blocks[3] = {0, 0, 0};
    int line = 0;
};
const StatusLineEnds& GetStatusLineEnds();

// The record of a 0x0A02 answer whose code text equals the code's, case
// ignored; false when absent. Records are read only within length.
bool FindPushedRecord(const StockCode& code, PushedIndexRecord& record, const void* answer, size_t length);

// Copies every item of source to the end of target, sub-menus recursively;
// from a skinned menu without keepFutures, items naming "期货" stay out.
// Mode -1 first empties items. 1, or 0 when a menu is missing.
int CopyMenuTree(std::vector<UINT>* items, CMenu* target, CMenu* source, int mode, int keepFutures);

class CStatusWnd : public CWnd {
    DECLARE_DYNAMIC(CStatusWnd)
public:
    static constexpr UINT_PTR kClockTimer = 1;
    static constexpr UINT_PTR kBlinkTimer = 2;
    static constexpr UINT_PTR kRotationTimer = 3;
    static constexpr int kBreadthBarWidth = 125;
    static constexpr const char* kFixedText = "行情";

    // The table is made (and loaded) and published. The bar passes mode 1,
    // the only one there is.
    explicit CStatusWnd(uint8_t mode = 1);
    ~CStatusWnd() override;

    // A pushed index record (data null: redraw the entry from its stored quote).
    void UpdateStatusIndexQuote(const StockCode* code, const PushedIndexQuote* data);
    // The whole 0x0A02 answer, after its records; null only repaints.
    void UpdateMarketBreadth(const void* packet, size_t length);
    void SetLinkActivity(float value);
    void Layout(int flag);
    // Kind-0 placeholders, then the index subscriptions with the page's requests.
    void SendStatusIndexRequests();
    // One step of the rotation: the next kind and its four entries.
    void RotateKind();
    // The slots of every column show the placeholders of the kind.
    static void ResetSlots(const StatusIndexTable* table, int kind);

    // Rising, falling, values A, B, C, total, previous B and C, and the last
    // eight trend codes (1 to 6) of a reference index.
    struct Breadth {
        int16_t values[8] = {};
        int16_t trend[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    };
    const Breadth& ShanghaiBreadth() const { return m_breadth[0]; }
    const Breadth& ShenzhenBreadth() const { return m_breadth[1]; }

    bool IsBlinking() const { return m_blinking != 0; }
    const CRect& IconStrip() const { return m_rcIcons; }
    const CRect& IndexArea() const { return m_rcIndex; }
    const CRect& BreadthArea() const { return m_rcBreadth; }
    const CRect& TextArea() const { return m_rcText; }
    const CRect& ClockArea() const { return m_rcClock; }
    const std::string& ClockText() const { return m_clock; }

    // Options of AdvanceFile.cfg, read once at construction.
    int m_optRedGreen = 0;
    int m_optDispInfo = 0;
    int m_optDispAlarm = 0;
    // The scrolling ticker, when one is made as a child.
    CWnd* m_pTicker = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnEnable(BOOL) override {}
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    // The display font of the index line and its "播" size.
    CFont* DisplayFont() const;
    CSize CharSize();
    void TickClock();
    void FillSlots(int column, const StatusIndexEntry& entry);
    // Block 0..2 of an index name under the point, 3 left of the index
    // area, -1 elsewhere.
    int HitIndexName(CPoint point);
    // The icon place (0..2) under the point, -1 when none.
    int IconPlaceAt(CPoint point) const;
    void TrackConnectionMenu(CPoint point);
    void EditIndexes();

    void PaintBackground(CDC& dc, const CRect& client);
    void PaintBreadthBars(CDC& dc, int left);
    void PaintBreadthBar(CDC& dc, int x0, int x1, int top, const Breadth& breadth);
    void PaintIcons(CDC& dc);
    void PaintClock(CDC& dc);

    std::unique_ptr<StatusIndexTable> m_pTable;  // saved and freed on WM_DESTROY
    std::unique_ptr<CAnimatedPicture> m_pHomePicture;
    Breadth m_breadth[2];
    int32_t m_blinking = 0;
    int32_t m_blinkPhase = 0;
    CRect m_rcText, m_rcIndex, m_rcBreadth, m_rcTicker, m_rcIcons, m_rcClock;
    int32_t m_breadthWidth = kBreadthBarWidth;
    float m_linkActivity = -1.0f;
    std::string m_clock;
    int m_lastMarketType = 0;
};

// The status window while it exists; null otherwise (set by the bar).
CStatusWnd*& StatusWndPointer();
// The client title the main window's caption ends with (filled at creation).
std::string& StatusClientTitle();
