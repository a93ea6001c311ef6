// The small region of the right panel that holds the cost-distribution
// figure: a K-line pane that the K-line page draws the chip distribution of
// its cursor day into, registered with the page's data manager as the
// linked cost figure of its kind.
#pragma once

#include <CutBase.h>

#include <cstdint>
#include <memory>
#include <vector>

class CDrawTechKLine;

// Rebuilds the level colours of the cost distribution; the code that draws
// the distribution installs it. Returns the previous one.
using LevelColorsBuilder = void (*)();
LevelColorsBuilder SetLevelColorsBuilder(LevelColorsBuilder builder);

class CCutRCost : public CCutBase {
public:
    // Kind 0 is the cost figure of the K-line page's cursor day; kind 1 a
    // second figure in the upper two thirds of the region.
    CCutRCost(const RECT& rect, const StockCodeInfo* stock, CKxView* view, int32_t costKind);
    // Clears the data manager's linked cost figure of the kind.
    ~CCutRCost() override;

    // Makes the figure; objects, when given, lists it and ownedObjects, when
    // given, owns it (the creator's lists: the region only refers to it).
    CDrawTechKLine* AddFigure(int tableKind, std::vector<CKxBase*>* objects,
                              std::vector<std::unique_ptr<CKxBase>>* ownedObjects);
    // Null for a kind other than 0 and 1.
    CDrawTechKLine* CreateFigure(int tableKind);
    // Registers the figure as the linked cost figure of the kind; returns
    // the region for 0, else the figure.
    virtual CKxBase* GetKindTable(int kind);

    // The figure is the view's to draw and feed, as the region is.
    int Attach(CKxView* view, BOOL registerSelf) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    void Serialize(CArchive& ar) override;
    // The figure is its creator's to delete.
    void DeleteContents() override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;

    int32_t CostKind() const { return m_costKind; }
    CKxBase* Figure() const { return m_children.empty() ? nullptr : m_children.front(); }

private:
    int32_t m_costKind;
};
