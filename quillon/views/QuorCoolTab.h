// The program's owner-drawn tab strip: left items (markets and functions),
// the page tabs proper and right items (small icons), followed by push
// buttons at the right end. It scrolls its tabs, lays them out in one or two
// rows or as a list box, paints a classic or a gradient look and reports
// every selection to its parent with registered messages.
#pragma once

#include "KxBaseView.h"

#include <MarketRecords.h>
#include <kxplat/Button.h>
#include <kxplat/Window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CFont;
class CKxListBoxIndex;
class CMenu;
class CObject;
class CQuorCoolTab;
class FontItem;
struct TCITEM;

// "QUOR_TAB_ACTIVE_CHANGE" and "QUOR_TAB_RBUTTON_UP": what the strip tells its parent.
extern const UINT g_msgTabActiveChange;
extern const UINT g_msgTabRButtonUp;

// Codes of the notice that every notification's lParam points to.
enum CoolTabCode : int32_t {
    kTabSelected = -1,
    kTabSelectedAgain = -2,
    kTabItemRan = -3,
    kTabLeftItemRightClick = -5,
    kTabHover = -6,
    kTabNoTabHit = -7,
    kTabActionButton = -8,
};

struct CoolTabNotice {
    int32_t Code = 0;
    CQuorCoolTab* strip = nullptr;
};

// Style word bits.
enum CoolTabStyleBit : uint32_t {
    kTabScrollLeft = 0x1,
    kTabScrollRight = 0x2,
    kTabListMode = 0x1000,
    kTabEqualWidth = 0x2000,
    kTabMultiRow = 0x4000,
    kTabDark = 0x8000,
    kTabOnTop = 0x20000,
    kTabDefaultStyle = 0x80000,
    kTabMenuButton = 0x200000,
    kTabActionButtonBit = 0x800000,
    kTabOrderButton = 0x1000000,
    kTabPageButton = 0x2000000,
    kTabMobileButton = 0x4000000,
    kTabSettingButton = 0x20000000,
};

// Item flags and kinds the owners use.
inline constexpr uint32_t kTabItemNotifyAgain = 0x2000;
inline constexpr uint32_t kTabItemWideMarkets = 0x100000;
inline constexpr uint32_t kTabInsertLeftItem = 0x10000000;
enum CoolTabKind : int32_t {
    kTabKindMenu = 0x100,
    kTabKindMarket = 0x200,
    kTabKindBlockGroup = 0x400,
    kTabKindWeb = 0x800,
    kTabKindLink = 0x40000000,
};

// Button ids of the strip.
enum CoolTabButtonId : UINT {
    kTabListButton = 1201,
    kTabMenuButtonId = 1202,
    kTabActionButtonId = 1203,
    kTabPageButtonId = 1204,
    kTabOrderButtonId = 1205,
    kTabMobileButtonId = 1206,
    kTabSettingButtonId = 1208,
};
inline constexpr UINT kTabStyleCommandFirst = 27870;
inline constexpr UINT kTabStyleCommandLast = 27880;
inline constexpr UINT kTabDefineCommand = 27881;
inline constexpr UINT kTabBlockWizardCommand = 27882;

struct CoolTabItem {
    uint32_t Flags = 0;
    RECT Rect{};
    std::string Text;
    int32_t Kind = -1;
    void* Data = nullptr;
    std::string Link;
    int32_t Icon = -1;
    int16_t Value = 0;
    int16_t ArrowWidth = 0;
};

// The look of "Tab设置" in AdvanceFile.cfg, read once per strip.
struct CoolTabStyle {
    int32_t AdvancedMode = 0;
    int32_t TabsOnTop = 0;
    int32_t Reserved = 0;
    COLORREF BackStart = 0x1E1EDB;
    COLORREF BackEnd = 0x111182;
    COLORREF SelStart = 0x7FDEFC;
    COLORREF SelEnd = 0x11B0E4;

    static CoolTabStyle Read();
};

// A push button of the strip with an optional action of "TAB添加按钮".
class CCoolTabButton : public CButton {
public:
    explicit CCoolTabButton(int commandId);

    // Only the "页面" button carries a menu.
    bool HasMenu() const { return GetDlgCtrlID() == static_cast<int>(kTabPageButtonId); }
    // Runs the profile action; FALSE when there is none or it failed.
    BOOL RunAction();

    int32_t CommandId = 0;
    int32_t ActionKind = -1;
    std::string Caption;
    std::string Target;
    SIZE Size{};

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    DECLARE_MESSAGE_MAP()
};

class CQuorCoolTab : public CWnd, public CViewBar {
    DECLARE_DYNCREATE(CQuorCoolTab)
public:
    explicit CQuorCoolTab(uint32_t style = kTabDefaultStyle);
    ~CQuorCoolTab() override;

    // A strip of the style made as a child of parent; null when no window exists.
    static std::unique_ptr<CQuorCoolTab> CreateCoolTab(CWnd* parent, UINT style);

    // ---- virtual operations
    virtual int Reserved1(int, int, int) { return 0; }
    virtual BOOL Create(CWnd* parent, UINT windowStyle, UINT id);
    virtual void OnTabMenuCommand(UINT id);
    virtual int FindPanelTab(void*) { return -1; }
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual int Reserved4(int, int, int) { return 0; }

    // ---- the page view's bar
    CWnd* Window() override { return this; }
    int GetBarSize() override;
    int GetItemCount() override;
    CViewBar* LinkedStrip() override { return m_pLinkedStrip.get(); }

    // ---- presentation
    BOOL IsListMode() const;
    BOOL SetListMode(BOOL on);
    void SetFontItem(FontItem* item) { m_pFontItem = item; }
    BOOL ApplyFont();
    void ShowLinkedStrip(BOOL show, CWnd* view);
    void SetLinkedStrip(std::unique_ptr<CQuorCoolTab> strip) { m_pLinkedStrip = std::move(strip); }
    // (-1, -1) in list-box mode.
    void GetBarSize(SIZE* size);
    BOOL GetBarRect(RECT* rect);

    // ---- items (indexes are page-tab indexes)
    CoolTabItem* GetItem(int index);
    BOOL GetItemInfo(int index, TCITEM* info);
    BOOL SetItemInfo(int index, const TCITEM* info);
    int GetCurSel() const;
    int SetCurSel(int index, BOOL force = FALSE);
    int FindItemByData(const void* data) const;
    int FindItemByText(const std::string& text) const;
    int InsertItem(UINT flags, int index, const std::string& text, int kind, void* data, int16_t value = 0);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    void DeleteLeftItems();
    BOOL AddLinkItem(UINT flags, const std::string& text, const std::string& link);
    BOOL SetItemTextByKind(int kind, const std::string& text);
    BOOL HasItemKind(int kind) const;
    BOOL HasItemKindText(int kind, const std::string& text) const;
    int EnsureVisible(int index);
    int ShowTabListMenu(int start, int end);
    void Serialize(CArchive& ar) override;

    // ---- actions of items and buttons (CoolTabActions.cpp)
    void AddMarketItems(UINT flags, CObject* kindObject = nullptr);
    int ExecuteItem(CWnd* parent, CoolTabNotice* notice, CoolTabItem* item);
    int OpenMarketMenu(CWnd* frame, int x, int y, int kind, uint32_t flags, const std::string& text);
    BOOL OnArrowClick(int x, int y);
    int ShowChildMenu(CoolTabItem* tab, POINT at);
    void OnButtonCommand(UINT id);

    const std::vector<std::unique_ptr<CoolTabItem>>& LeftItems() const { return m_LeftItems; }
    const std::vector<std::unique_ptr<CoolTabItem>>& RightItems() const { return m_RightItems; }
    const std::map<UINT, std::string>& StyleNames() const { return m_StyleNames; }
    CCoolTabButton* GetButton(UINT id) const;
    uint32_t GetStyleWord() const { return m_dwStyle; }
    void ModifyStyleWord(uint32_t remove, uint32_t add) { m_dwStyle = (m_dwStyle & ~remove) | add; }
    const CoolTabStyle& GetLook() const { return m_Style; }
    void SetLook(const CoolTabStyle& style) { m_Style = style; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetRows() const { return m_nRows; }
    void SetEndTab(int end) { m_nEndTab = static_cast<int16_t>(end); }
    void SetStock(const StockCode& code) { m_Stock = code; }
    void SetTailWindow(CWnd* tail) { m_pTailWnd = tail; }
    void SetOverlap(int overlap) { m_nOverlap = static_cast<int16_t>(overlap); }
    // The group hit at a point: 0 left items, 1 page tabs, 2 right items.
    int HitTest(int group, int x, int y) const;
    int HitScrollZone(int x, int y) const;
    // Paints into a device context the size of the client area.
    void PaintStrip(CDC* dc);

    // The screen width the row count compares against; tests replace it.
    static int (*s_screenWidth)();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR) override {}
    void OnButtonRange(UINT id) { OnButtonCommand(id); }
    void OnTabMenuRange(UINT id) { OnTabMenuCommand(id); }
    // A double click in the list box selects as a click on a tab does.
    DECLARE_MESSAGE_MAP()

    // Draws one item (flags 1 selected, 2 right item, 0x2000 fixed width,
    // 0x4000 multi-row) from the running position; its width.
    int DrawItem(CDC* dc, CoolTabItem& item, int* position, int maxWidth, UINT flags, bool hot);
    bool HasArrow(const CoolTabItem& item) const;
    int RightWidth(CDC* dc) const;
    int LeftLimit(CDC* dc) const;
    void LayoutButtons();
    void CreateButtons();
    CFont* StripFont() const;
    LRESULT Notify(UINT message, WPARAM wParam, int code);
    void ChooseFromList(int chosen);
    void DrawBackground(CDC* dc, CRect& rc);
    void DrawPageTabs(CDC* dc, const CRect& rc, int start, int end);

    std::vector<std::unique_ptr<CoolTabItem>> m_LeftItems;
    std::vector<std::unique_ptr<CoolTabItem>> m_Tabs;
    std::vector<std::unique_ptr<CoolTabItem>> m_RightItems;
    std::map<int32_t, std::unique_ptr<CObject>> m_KindObjects;
    int16_t m_nCurSel = -1;
    int16_t m_nHotTab = -1;
    int16_t m_nFirstVisible = 0;
    int16_t m_nEndTab = -1;
    uint32_t m_dwStyle;
    StockCode m_Stock{};
    int16_t m_nRows = 2;
    int16_t m_nReserved = 0;
    int16_t m_nOverlap = 6;
    int16_t m_nButtonsWidth = 0;
    FontItem* m_pFontItem = nullptr;
    std::map<UINT, std::string> m_StyleNames;
    std::unique_ptr<CKxListBoxIndex> m_pListBox;
    // Slots: 1202, 1201, 1203, 1204, 1205, 1206, 1208, spare.
    std::unique_ptr<CCoolTabButton> m_pButtons[8];
    std::vector<CCoolTabButton*> m_Buttons;
    CWnd* m_pTailWnd = nullptr;
    uint8_t m_bShowLinked = 0;
    std::unique_ptr<CQuorCoolTab> m_pLinkedStrip;
    CoolTabStyle m_Style;
};

// The page view's linked-view record of one tab: stored from the tab's view,
// loaded into the tab host (parent), or into a throw-away view without one.
void SerializeTabViewRecord(CWnd* parent, void* data, CArchive& ar);

// Loading a strip's archive: reads the linked-view record of a tab of a
// tabbed page host into the view it creates, or into a throw-away view.
struct CoolTabArchiveHooks {
    // Stores or loads one tab view's linked-view record; data is the tab's.
    std::function<void(CWnd* parent, void* data, CArchive& ar)> serializeLinkedView = SerializeTabViewRecord;
};
CoolTabArchiveHooks& GetCoolTabArchiveHooks();
