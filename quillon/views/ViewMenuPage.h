// The main-menu page: the program's functions as a keyboard-driven text
// menu, one level of the menu resource at a time, with Enter opening an
// entry or a submenu and Esc going back a level.
#pragma once

#include "KxBaseView.h"
#include "ViewResources.h"

#include <QuorControls.h>

#include <functional>
#include <string>
#include <vector>

class CDrawList;

inline constexpr int32_t kMainMenuPageType = 30331;

// A level's header item: "columns;rows;styles;caption".
struct MenuLevelHeader {
    int columns = 0;
    int rows = 0;
    uint32_t style = 0;
    bool hasStyles = false;
    std::string caption;
};
MenuLevelHeader ParseMenuLevelHeader(const std::string& text);

class CViewMenuPage : public CKxBaseView {
    DECLARE_DYNCREATE(CViewMenuPage)
public:
    CViewMenuPage();
    ~CViewMenuPage() override;

    void OnInitialUpdate() override;
    int OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void DrawCaption(CDC* dc, CRect area) override;

    void BuildMenuList(int selection);
    int ExecuteSelected();
    int GoBack();
    BOOL IsAtTopLevel() const { return m_Path.empty(); }
    // The display part of an item text; text keeps what follows the last "?".
    static std::string SplitMenuText(std::string& text);
    // Shows the page an entry's command text names; 1 when a page took it.
    static int OpenMenuCommand(const std::string& command);
    static void SetMenuPageTitle(CKxBaseView* view);

    CDrawList* GetList() const { return m_pList; }
    const std::string& GetTitle() const { return m_strTitle; }

    // The stock-selection dialog in a selection mode; false when cancelled.
    // Installed by the dialog's code; without it every selection is cancelled.
    using StockSelector = std::function<bool(int mode, PageItem& item)>;
    static StockSelector& CurrentStockSelector();

protected:
    void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    std::string ItemText(HMENU menu, int position) const;
    void DeleteList();
    static void RunPageCommand(UINT id);

    CQuorMenu m_RootMenu;
    HMENU m_CurMenu{};
    std::vector<int32_t> m_Path;
    CDrawList* m_pList = nullptr;  // registered with the view, which deletes it last
};
