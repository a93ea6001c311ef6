// A "cut": a rectangular region of a chart page that owns its figures and
// tables, passes mouse input and data to them, shows one of them alone, and
// keeps two axis value tips and an optional cursor-value table.
#pragma once

#include "KxDrawObj.h"

#include <string>
#include <vector>

class CHoverTip;
class CKxMinuteFigure;

// Cursor modes of a region.
enum CutCursorMode : int { kCursorModeNone = 0, kCursorModeFollowData = 2 };

// The cursor-value table is a right-panel table; the right panels make it.
using CursorTableFactory = CKxDrawObj* (*)(int tableKind);
void SetCursorTableFactory(CursorTableFactory factory);

// Kind bits of the items a region lists in its cursor-value table.
enum CursorTableKind : int32_t {
    kCursorTableTrades = 0x1,
    kCursorTableLatest = 0x2,
    kCursorTableDayBars = 0x4,
    kCursorTableNetValue = 0x10,
    kCursorTableRate = 0x20,
    kCursorTableTicks = 0x40,
    kCursorTableMarketValue = 0x80,
    kCursorTableOpenInterest = 0x100,
    kCursorTableNoTurnover = 0x200,
};

// What a region needs of its cursor-value table beyond drawing it: taking
// the value texts, in the order of the items its kind lists.
class ICursorValueTable {
public:
    virtual void ShowValues(const std::vector<std::string>& values, CKxView* view, CDC* dc) = 0;

protected:
    ~ICursorValueTable() = default;
};

class CCutBase : public CKxDrawObj {
    DECLARE_SERIAL(CCutBase)
public:
    explicit CCutBase(const RECT& rect);
    ~CCutBase() override;

    // The drawable part, then the security record when there is one.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfOwnClass() const override;
    // Frees the stock copy, deletes both child arrays, the tips and the table.
    void DeleteContents() override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    void RecalcLayout() override;
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    int Attach(CKxView* view, BOOL registerSelf) override;
    // Leaves the cursor mode; the previous mode, 2 given as 0.
    int ExitCursorMode() override;
    int GetDisplayMode() override { return m_displayMode; }
    void ShowHoverTip(int8_t state, RECT rect) override;
    void SetCursorMode(int mode) override { m_cursorMode = mode; }
    std::string FormatTimeAt(int index, int type) override;
    void Remove() override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    void OnCommDataAlt(const CommNotify* notify, CKxView* view) override;

    // A maximised child gets the whole rectangle (1); else 0.
    virtual BOOL Layout(RECT* rect, CKxView* view, int mode);
    virtual BOOL IsMaximized() const { return m_maximized != nullptr; }
    // Hides every child but the given one (null shows all).
    virtual void ShowOnly(CKxBase* child);
    virtual void ToggleMaximize(CKxBase* child, LPARAM extra1, LPARAM extra2);
    // Registers the object and the region with the view (not put in an array).
    virtual BOOL AddChild(CKxBase* object);
    virtual int DetachChildren(CKxBase* object, BOOL self);
    virtual int RefreshDirty();
    virtual int SetFigureFlags(uint32_t add, uint32_t remove, LPARAM extra);
    virtual int OnChildRButtonUp(UINT flags, int x, int y);
    virtual void OnRegionNotify(int a, int b, int c) { (void)a, (void)b, (void)c; }
    // x < 0 hides the cursor in the regions that draw one.
    virtual void DrawCrossCursor(int x, int y, CKxView* view) { (void)x, (void)y, (void)view; }
    virtual int RefreshRegionExtras() { return 0; }
    // The region shown again on its page, whose item's parameter word is
    // given: by default it only follows the page's stock.
    virtual void ShowAgain(int32_t pageParameter, const StockCodeInfo* stock)
    {
        (void)pageParameter;
        ChangeStock(stock, stock);
    }
    virtual void SetRegionRecord(void* record) { (void)record; }
    virtual BOOL HasOverlayWindow() const { return m_overlayWindow != 0; }
    virtual BOOL HasOverlay() const { return FALSE; }
    // data: the cursor's value texts (std::vector<std::string>) or null;
    // with show they fill the table of the kind, made when missing.
    virtual void ShowDetailTable(void* data, LPARAM extra, int tableKind, BOOL show, LPARAM extra2);
    virtual int GetRegionIndex() const { return -1; }
    virtual CKxBase* GetRegionObjectA() { return nullptr; }
    virtual CKxBase* GetRegionObjectB() { return nullptr; }
    virtual CKxBase* GetRegionObjectC() { return nullptr; }
    virtual double GetValueAt(int figure, int index, int kind) { (void)figure, (void)index, (void)kind; return 0; }
    virtual int HandleRegionRecord(void* record) { (void)record; return 0; }

    // The first child with the id, or null.
    CKxBase* GetChildById(int32_t id) const;
    void CreateAxisTips(CKxView* view);
    // The axis tips at the cross cursor: the time text on the time-axis
    // strip of the figure that draws the time axis, from x (leftwards near
    // its right edge), and the value text at row y of the figure's value
    // axis. An empty text hides its tip.
    void ShowTimeTip(const std::string& text, const CKxMinuteFigure& axisFigure, int x);
    void ShowValueTip(const std::string& text, const CKxMinuteFigure& figure, int y);
    // Without a cursor the tips go, their pixels with them.
    void HideAxisTipObjects();
    void CreateCursorTable(int tableKind, int slot);
    // A cursor-value table of another kind takes the old one's place among
    // the view's objects; the region places it.
    void ReplaceCursorTable(int tableKind);

    std::vector<CKxBase*>& LayoutChildren() { return m_layoutChildren; }
    std::vector<CKxBase*>& DataChildren() { return m_dataChildren; }
    CHoverTip* GetTimeTip() const { return m_timeTip.get(); }
    CHoverTip* GetValueTip() const { return m_valueTip.get(); }
    CKxDrawObj* GetCursorTable() const { return m_cursorTable.get(); }
    // Objects the cut owns and registers with its view beside itself (its
    // axis tips and cursor table, and what a derived cut adds): the view
    // must not delete them.
    virtual void AppendOwnedViewObjects(std::vector<const CKxBase*>& out) const;
    CKxBase* GetMaximizedChild() const { return m_maximized; }
    void SetTipsOption(bool on) { m_tipsOption = on ? 1 : 0; }
    void SetTableKind(int kind) { m_tableKind = kind; }

protected:
    CCutBase();
    // Takes what Serialize loaded into another region: a region that checks
    // the rest of its record first reads its base part apart.
    void TakeBasePart(CCutBase& loaded);
    // The first child holding the point whose style matches (any when 0).
    CKxBase* ChildAt(int x, int y, uint8_t styles) const;
    void CreateTipsAndTable();
    void ForgetTipsAndTable();

    std::unique_ptr<CHoverTip> m_timeTip;
    std::unique_ptr<CHoverTip> m_valueTip;
    std::unique_ptr<CKxDrawObj> m_cursorTable;
    int32_t m_overlayWindow = 0;
    CKxBase* m_maximized = nullptr;
    int32_t m_displayMode = -1;
    int32_t m_cursorMode = kCursorModeNone;
    uint8_t m_tipsOption = 0;
    int32_t m_tableKind = 0;
    std::vector<CKxBase*> m_layoutChildren;
    std::vector<CKxBase*> m_dataChildren;
};
