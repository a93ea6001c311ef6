// The scrolling ticker: every item rendered once, end to end, into one
// content strip; a timer moves the strip's offset and the window copies the
// visible slices. Docked in the status window or floating on top.
#pragma once

#include "DynNewsSetting.h"
#include "TickerItem.h"

#include <InfoRecords.h>
#include <QuorButton.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Menu.h>
#include <kxplat/Window.h>

#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

class StockCodeInfo;
struct CommNotify;

// "Compile Data" 80 to the main window: the host fills the stocks of the
// named block.
struct TickerBlockQuery {
    std::string blockName;
    std::vector<const StockCodeInfo*>* stocks;
};
constexpr WPARAM kTickerBlockQueryCode = 80;
// "Compile Data" 43 to the main window: the tickers' stock set may have changed.
constexpr WPARAM kTickerStockSetChangedCode = 43;

// What opening an item hands to the rest of the program; unset entries do
// nothing.
struct TickerServices {
    // A plain link of a news item (the main window's drag-data command).
    std::function<void(const std::string& link)> openLink;
    // A quote item's stock.
    std::function<void(const void* stock)> openStock;
    // A ticker window is made or goes (the answer broadcast list follows).
    std::function<void(HWND window)> windowMade;
    std::function<void(HWND window)> windowGone;
    // Paints the title strip of a floating multi-line ticker.
    std::function<void(CDC* dc, RECT* rect)> paintTitle;
};
TickerServices& GetTickerServices();

// Announcements kept between runs: InfoData\实时解盘\当前实时公告.fav.
std::string GetAnnouncementsPath();
std::vector<InfoMarkRecord> LoadAnnouncements();
constexpr size_t kMaxTickerAnnouncements = 20;
// The 20 newest index entries of an announcement answer with a title, as
// records of the announcements file (answer bytes 8..15 and 32..287 added).
std::vector<InfoMarkRecord> MakeAnnouncementRecords(const InfoRecordList& entries, const uint8_t* answer,
                                                    size_t length);
bool SaveAnnouncements(const std::vector<InfoMarkRecord>& records);
// The information-mine browser over the announcements file, the record equal
// to the given one preselected (the given record alone when the file has
// none); nothing without a main window.
void OpenAnnouncement(const InfoMarkRecord& record);

class CDynNewsWnd : public CWnd {
public:
    static constexpr UINT kOperationButtonId = 4097;

    CDynNewsWnd();
    ~CDynNewsWnd() override;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id);
    // A topmost pop-up with a sizing border.
    BOOL CreateFloating(const RECT& rect);

    void RebuildItems();
    // Lays the items out end to end; the strip then starts right after the
    // item of index keep (-1: from the start).
    void LayoutItems(int keep = -1);
    // The item under the middle of the view, -1 for none.
    int GetMiddleItem() const;
    // The item under a client point, -1 for none.
    int HitTest(CPoint point) const;
    // Opens the item as its kind says; 1 when something was opened.
    int OpenItem(int index);
    // Restarts (or only stops) the scroll timer with the shared interval.
    void ResetTimer(bool restart);
    // One scroll tick with the pointer at the given screen point.
    void ScrollTick(CPoint screenPointer);

    // A complete answer the page frame broadcast; quote, announcement and
    // news-file answers change the items.
    void OnAnswer(uint16_t type, const CommNotify* notify);
    // The block's stocks, in block order; not owned.
    std::vector<const StockCodeInfo*>& Stocks() { return m_stocks; }
    // "Compile Data" 3: the pushed-data request for the stocks (28 + 8n
    // bytes, the caller frees it with delete[]), null without stocks.
    uint8_t* BuildPushRequest(uint16_t& indexAndLength) const;

    // The context menu at the cursor; the chosen command runs after it closes.
    void ShowMenu(int x, int y);
    // The popup of menu 115 with the column and announcement submenus
    // appended; menu owns it.
    CMenu* BuildMenu(CMenu& menu);
    void RunMenuCommand(UINT command);
    bool IsFloating() const { return (GetDynNewsSetting().flags & kTickerFloating) != 0; }

    TickerItems& Items() { return m_items; }
    int32_t Offset() const { return m_offset; }
    int32_t Extent() const { return m_extent; }
    void SetOffset(int32_t offset) { m_offset = offset; }
    bool TimerRunning() const { return m_timerId != 0; }
    const CRect& ViewRect() const { return m_rcView; }
    CQuorButton* OperationButton() { return m_operationButton.get(); }
    std::vector<InfoMarkRecord>& Announcements() { return m_announcements; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnDestroy() override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMove(int x, int y) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnOperationButton();
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool MultiLine() const;
    static bool IsQuoteItem(const TickerItem& item);
    // Length of an item along the scroll axis.
    CSize MeasureItem(CDC& dc, const TickerItem& item) const;
    void RenderStrip();
    void PaintTitleStrip(CDC& dc);
    void PlaceOperationButton(const CRect& client);
    void DrawItemInto(CDC& dc, const TickerItem& item) const;
    // Redraws the items into the strip without measuring again.
    void RedrawItems(const std::vector<TickerItem*>& items);
    void LoadBlockItems();
    int LineHeight();
    // A floating ticker is one line high (at least one in multi-line mode)
    // and at least 300 wide; true when it had to be resized.
    bool KeepFloatingSize();
    void SwitchLineMode();
    void SwitchPlacement();
    void ToggleSource(uint16_t flag);
    void ToggleColumn(int32_t field);
    void RunMainWindowCommand(UINT command);
    void TellMainWindow(WPARAM code, LPARAM argument = 0);
    void TakeAnnouncements(const CommNotify* notify);
    // Strip position of a view position along the scroll axis.
    int32_t StripPosition(int32_t viewPosition) const;

    CRect m_rcView;
    // The program icon, shown in the grip corner of a floating single line.
    HICON m_windowIcon;
    UINT_PTR m_timerId = 0;
    TickerItems m_items;
    std::vector<InfoMarkRecord> m_announcements;
    std::vector<const StockCodeInfo*> m_stocks;
    int32_t m_offset = 0;
    int32_t m_extent = 1;
    int16_t m_textOffset = 0;
    CBitmap m_strip;
    CSize m_stripSize;
    bool m_clickArmed = false;
    // A left-button press being tracked: drag the strip, then open or not.
    struct Tracking {
        bool active = false;
        DWORD pressTick = 0;
        int32_t pressAlong = 0;
        int32_t anchor = 0;
        bool timerWasRunning = false;
        bool moved = false;
        bool dragged = false;
        int32_t lastDistance = 0;
    } m_tracking;
    void EndTracking();
    int32_t Along(CPoint point) const;
    bool OnGrip(CPoint point) const;
    CWnd* m_dockParent = nullptr;
    std::unique_ptr<CQuorButton> m_operationButton;
};

// The process-wide ticker list and its entry points.
CDynNewsWnd* CreateDynNewsWnd(CWnd* parent, CWnd* mainWnd);
CWnd* GetDynNewsMainWnd();
void DestroyDynNewsWnds();
// Rebuilds and lays out every ticker.
void RefreshDynNewsWnds();
void ResetDynNewsTimers(bool restart);
// The scroll-pause flag every ticker shares.
bool& DynNewsRunning();
// The font, the quote columns and the main window all tickers share.
CFont* GetDynNewsFont();
// Replaces the shared font; false (and no font of its own) when it cannot be made.
bool SetDynNewsFont(const LOGFONT& font);
std::vector<int32_t>& GetDynNewsColumns();
