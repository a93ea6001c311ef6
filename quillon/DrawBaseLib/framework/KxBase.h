// The root of every object on a chart page (regions, figures, tables,
// titles, splitter bars, tips, drawing tools): an id, a place, a small state
// machine, an owner view, drag tracking and the virtual operations through
// which views and regions drive objects without knowing their classes.
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CChartDC;
class CDC;
class CFigurePainter;
class CKxView;
class CMenu;
class CWnd;
class StockCodeInfo;
struct CommNotify;

// Request packets on their way to the batcher: parallel arrays of owned
// buffers and their lengths (RequestBatch.h).
using PacketBuffer = std::unique_ptr<uint8_t[]>;
using PacketArray = std::vector<PacketBuffer>;
using LengthArray = std::vector<int16_t>;

// The side through which a view hands received data to an object.
class CCommDataSink {
public:
    virtual ~CCommDataSink() = default;
    // The owner view, else the main data manager's current view.
    virtual CKxView* GetView();
    // Both call OnCommData and answer -1.
    virtual int OnCommMessage(UINT message, const CommNotify* notify, CKxView* view, LPARAM extra);
    virtual int OnCommMessageEx(UINT message, const CommNotify* notify, CKxView* view, LPARAM extra);
    // A quote connection's notification; its packet lives only during the call.
    virtual void OnCommData(const CommNotify* notify, CKxView* view);
    // A complete packet of the information connection.
    virtual void OnCommDataAlt(const CommNotify* notify, CKxView* view);
};

// The side that holds an object's name.
class CObjectName {
public:
    virtual ~CObjectName() = default;
    // Nothing for a null text.
    void SetName(const char* text);
    virtual std::string GetName() const { return m_name; }

protected:
    std::string m_name;
};

// Style bits.
enum KxStyle : uint8_t {
    kStyleActive = 0x01,       // takes part in its region's mouse dispatch and re-layout
    kStyleGroup = 0x04,        // every CObjectGroup
    kStyleLeftClicks = 0x08,   // also receives left clicks from its region
    kStyleCursorQuery = 0x10,  // also receives cursor queries from its region
};

// Flag bits the framework reads; the rest belong to subclasses.
enum KxFlag : uint32_t {
    kFlagTracker = 0x4,
    kFlagNoHitTest = 0x8,
    kFlagDelayedTip = 0x1000,
    kFlagTimeTip = 0x2000,
    kFlagValueTip = 0x4000,
    kFlagWaitsRedraw = 0x100000,
    kFlagAnswerLocally = 0x200000,
    kFlagHidden = 0x2000000,
    kFlagUnlinked = 0x4000000,
};

// Drag directions.
enum KxDrag : uint8_t { kDragHorizontal = 0, kDragVertical = 1, kDragBoth = 2 };

// Regions' main figures take fixed ids from here on; the counter of ordinary
// objects stays below.
constexpr int32_t kFirstFixedId = 0x10000;

class CKxBase : public CObject, public CCommDataSink, public CObjectName {
    DECLARE_SERIAL(CKxBase)
public:
    explicit CKxBase(const RECT& rect);
    ~CKxBase() override;
    CKxBase(const CKxBase&) = delete;
    CKxBase& operator=(const CKxBase&) = delete;

    // Object id, both rectangles, aux values, flags and state: 49 bytes.
    void Serialize(CArchive& ar) override;

    virtual BOOL IsKindOfOwnClass() const;
    virtual uint8_t TestStyle(uint8_t mask) const { return m_style & mask; }
    virtual void AddStyle(uint8_t mask) { m_style |= mask; }
    virtual void SetView(CKxView* view) { m_pView = view; }
    virtual void SetData(void* data) { m_pData = data; }
    virtual std::string GetTypeName() const { return {}; }
    virtual void DeleteContents() {}
    virtual void SetRect(RECT rect);
    virtual RECT* GetRect(RECT* out) { return GetBoundRect(out); }
    virtual int MoveTo(const RECT* rect, CKxView* view);
    virtual int OnMouseWheel(UINT flags, short delta, int x, int y);
    virtual void SetState(int8_t state, CKxView* view);
    virtual int GetState() const;
    virtual RECT* GetBoundRect(RECT* out);
    virtual RECT* GetContentRect(RECT* out);
    virtual RECT* GetInvalidRect(RECT* out);
    virtual uint32_t GetFlags() const { return m_flags; }
    virtual void ClearSplitObjects() {}
    virtual int AddLeftObject(CKxBase* object);
    virtual int AddRightObject(CKxBase* object);
    virtual int AddTopObject(CKxBase* object);
    virtual int AddBottomObject(CKxBase* object);
    virtual BOOL EditProperties() { return FALSE; }
    virtual void SetAuxValues(int32_t value1, int32_t value2);
    // The screen rectangle the cursor is kept in while the object is dragged.
    virtual BOOL GetDragClipRect(RECT* out, int x, int y);
    virtual void RecalcLayout() {}
    virtual void OnViewMessage(CKxView* view, UINT message, LPARAM value);
    virtual void OnChildMoved(CKxBase* child);
    virtual void OnIdleHook() {}
    virtual BOOL IsShownActive() const;
    virtual void InvalidateRect(RECT rect);
    virtual void Invalidate(CKxView* view);
    // Mode 2 saves the window's client area as a bitmap (0, or -1 when that
    // fails); other modes are refused with a message (0).
    virtual int ExportToFile(const std::string& path, int mode, CWnd* window);
    virtual int ExchangeScale(void* scale, int store);
    virtual int DrawFigureTitle(CFigurePainter* painter, void* extraSegments);
    virtual void EraseBackground(CChartDC* dc);
    // Drags the object with the mouse until left-up, right-down or Esc.
    virtual BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra);
    virtual int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra);
    virtual BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra);
    virtual int OnMouseMove(UINT flags, int x, int y, LPARAM extra);
    virtual int OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra);
    virtual int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra);
    virtual BOOL OnSetCursor(UINT flags, int x, int y);
    virtual int OnKeyInput(UINT key, UINT repeat, UINT flags);
    virtual StockCodeInfo* GetStock() { return nullptr; }
    virtual int Attach(CKxView* view, BOOL registerSelf);
    virtual void RequestData() {}
    // One request packet of the object (length out), or several appended to
    // the arrays; none by default.
    virtual PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                     LengthArray* lengths);
    // Reply lookups (ReplyFilters.cpp); stock null means the object's own.
    // Byte offset of the entry from the entry area, or -1.
    virtual int FindStockEntry24(const void* packet, int length, const StockCodeInfo* stock);
    virtual int FindStockEntry8(const void* packet, int length, const StockCodeInfo* stock);
    // Index of the first matching quote entry (its address through entry) or
    // -1; with collect, every matching entry is appended and the count given.
    virtual int FindStockEntryVar(const void* packet, int length, const uint8_t** entry, const StockCodeInfo* stock,
                                  std::vector<const uint8_t*>* collect, LPARAM extra);
    virtual BOOL IsOwnStockReply(const void* packet, int length, const StockCodeInfo* stock);
    // The record's requester key (its second 32-bit word) is this object's.
    virtual BOOL IsOwnerOf(const void* record) const;
    virtual int OnDragData(int code, void* data);
    virtual int TrackDropPane(int x, int y);
    virtual int DoToolCommand(CKxView* view, int command, BOOL force);
    virtual int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra);
    virtual int GetTipText(std::string& text, int x, int y);
    virtual int ExitCursorMode() { return 0; }
    virtual int GetDisplayMode() { return 0; }
    virtual void SetDisplayMode(int mode);
    virtual void SetLinked(CKxBase* object);
    virtual void ShowHoverTip(int8_t state, RECT rect);
    virtual std::string GetDataFolder() const;
    virtual int OnCommand(UINT id, LPARAM value);
    virtual int GetBackMenuText(std::string& text);
    virtual int GetContextMenuId(int x, int y, LPARAM extra);
    // Sets the object's marks on its context menu before it shows; 0 when none.
    virtual int PrepareContextMenu(CMenu* menu) { (void)menu; return 0; }
    virtual void SetCursorMode(int mode);
    virtual void* GetSeriesData() { return nullptr; }
    virtual int RecalcBounds() { return 0; }
    virtual double GetUpperBound() { return 50.0; }
    virtual double GetLowerBound() { return -50.0; }
    // The time of a data index as the given type shows it; empty here.
    virtual std::string FormatTimeAt(int index, int type);
    virtual BOOL UpdateStock(const StockCodeInfo* stock);

    void AddFlags(uint32_t mask) { m_flags |= mask; }
    void RemoveFlags(uint32_t mask) { m_flags &= ~mask; }
    uint32_t TestFlags(uint32_t mask) const { return m_flags & mask; }
    void SetDragDirection(uint8_t direction) { m_dragDirection = direction; }
    void SetPane(int8_t pane) { m_pane = pane; }
    bool IsPane(int16_t value) const { return m_pane == value; }
    // A fixed id, given only when it lies above every id handed out so far.
    int SetFixedId(int32_t id, uint8_t dragDirection);
    // Null for an index outside the children.
    CKxBase* GetChildAt(int16_t index) const;
    // The children, the rectangle and the data pointer of another object.
    void CopyFrom(const CKxBase* other);

    int32_t GetId() const { return m_nId; }
    // The key that travels in the requester field (+4) of this object's
    // requests; it names only live objects.
    uint32_t GetRequesterKey() const { return m_requesterKey; }
    CKxView* GetOwnerView() const { return m_pView; }
    void* GetData() const { return m_pData; }
    const CRect& Rect() const { return m_rect; }
    int8_t GetStateByte() const { return m_state; }
    uint8_t GetDragDirection() const { return m_dragDirection; }
    int32_t GetAuxValue1() const { return m_aux1; }
    int32_t GetAuxValue2() const { return m_aux2; }
    std::vector<CKxBase*>& Children() { return m_children; }

    // The process-wide object counter (the last id handed out).
    static int32_t GetObjectCounter();
    // The live object of a requester key, or null.
    static CKxBase* FromRequesterKey(uint32_t key);

    CKxView* GetView() override;

protected:
    // Creation by name: an empty rectangle, and the current view of the main
    // data manager as owner view.
    CKxBase();
    // The state byte changes and the object is redrawn when it is drawable.
    void ApplyState(int8_t state, CKxView* view);
    virtual bool IsDrawable() const { return false; }
    // Draws the inverted drag frame; erased by drawing it again.
    void DrawDragFrame(CDC* dc, const RECT& rect) const;

    int32_t m_nId;
    std::vector<CKxBase*> m_children;
    uint8_t m_dragDirection = kDragBoth;
    uint8_t m_style = 0;
    void* m_pData = nullptr;
    CKxView* m_pView = nullptr;
    CRect m_rect;
    CRect m_invalidRect;
    int32_t m_aux1 = 0;
    int32_t m_aux2 = 0;
    uint32_t m_flags = 0;
    int8_t m_state = 1;
    int8_t m_pane = 0;

private:
    uint32_t m_requesterKey = 0;
};

// The current view of the main data manager (objects without a view use it).
CKxView* GetCurrentChartView();
