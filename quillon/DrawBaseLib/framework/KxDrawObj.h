// The drawable chart object: eight resize handles, a tracker over a
// selected object, the security it shows and the history-replay side.
#pragma once

#include "KxBase.h"

#include <kxplat/Picture.h>

class CChartDC;

// The history replay player drives the objects of a page through this side.
class CObjectState {
public:
    virtual ~CObjectState() = default;
    // Whether the state renders the object in place of its own Draw, and
    // that rendering; the page view asks before it draws the object.
    virtual BOOL RendersObject() const { return FALSE; }
    virtual void DrawObjectState(CChartDC* dc, const RECT* area) { (void)dc, (void)area; }
    virtual BOOL IsInReplay() const { return m_replay; }
    virtual int GetReplayCount() const { return m_replayCount; }
    virtual int GetReplayPosition() const { return m_replayPosition; }
    virtual void EnterReplay() { m_replay = 1; }
    virtual void LeaveReplay() { m_replay = 0; }
    virtual void SetReplayPosition(int step) { (void)step; }
    virtual BOOL ReplayTest(int a, int b) { (void)a, (void)b; return FALSE; }
    // -1: not handled.
    virtual int OnReplayCommand(int command) { (void)command; return -1; }
    virtual void OnReplayNotify(int a, int b) { (void)a, (void)b; }

protected:
    uint8_t m_replay = 0;
    int32_t m_replayPosition = 0;
    uint32_t m_replayWord1 = 0;
    int32_t m_replayCount = 0;
    uint32_t m_replayWord2 = 0;
    uint32_t m_replayWord3 = 0;
};

// Tracker states drawn by DrawTracker.
enum TrackerState : int { kTrackerNormal = 0, kTrackerSelected = 1, kTrackerActive = 2 };

class CKxDrawObj : public CKxBase, public CObjectState {
    DECLARE_SERIAL(CKxDrawObj)
public:
    explicit CKxDrawObj(const RECT& rect);
    ~CKxDrawObj() override;

    void Serialize(CArchive& ar) override;
    BOOL IsKindOfOwnClass() const override;
    void DeleteContents() override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    // The change goes to every child first (last to first), then to this.
    void SetState(int8_t state, CKxView* view) override;
    StockCodeInfo* GetStock() override { return m_stock.get(); }
    // Takes a record of the same security; 0 for another one.
    BOOL UpdateStock(const StockCodeInfo* stock) override;

    virtual int GetHandleCount() { return 8; }
    // Handle 1-8 clockwise from the top-left corner.
    virtual POINT* GetHandle(POINT* out, int handle);
    virtual HCURSOR GetHandleCursor(int handle);
    virtual void Draw(CChartDC* dc, const RECT* clip);
    // Inverted 5 x 5 squares on the handles of a selected object.
    virtual void DrawTracker(CDC* dc, int state, const RECT* clip);
    virtual void SetSize(const SIZE* size, CKxView* view);
    // The handle under the point (1-8), else 0.
    virtual int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra);
    virtual BOOL Intersects(const RECT* rect);
    virtual void MoveHandleTo(int handle, int x, int y, CKxView* view);
    virtual void OnOpen(BOOL open, CKxView* view);
    virtual void Remove();
    virtual int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view);
    virtual void ExchangeState(CKxDrawObj* object, BOOL load);
    // Copies the record into the owned copy; nothing for null.
    virtual void SetStock(const StockCodeInfo* stock);
    virtual void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second);
    virtual int GetPointInfo(int x, int y, void* out);

    // The handle's rectangle: 3 device pixels around it.
    CRect GetHandleRect(int handle, CKxView* view);
    void SetContext(void* context) { m_context = context; }
    void* GetContext() const { return m_context; }

protected:
    CKxDrawObj();
    bool IsDrawable() const override { return true; }

    void* m_context = nullptr;
    uint32_t m_extraWord = 0;
    std::unique_ptr<StockCodeInfo> m_stock;
};
