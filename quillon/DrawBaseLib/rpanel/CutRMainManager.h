// The right-hand panel of a chart page: one chart object that owns the
// lower cut and the three index cuts, shows one of them chosen by the
// page's panel type and hands everything it receives to that one. Page
// files keep its panel type; the cuts are rebuilt from it.
#pragma once

#include "CutRBottom.h"

#include <RightPanelManager.h>

#include <memory>
#include <vector>

class CCutRIndexDetail;
class CCutRIndexDetailMul;
class CCutRIndexTrend;

class CCutRMainManager : public CCutBase, public IRightPanelManager, public IPanelNameQuery {
    DECLARE_SERIAL(CCutRMainManager)
public:
    CCutRMainManager(int panelType, const StockCodeInfo* stock, CKxView* view);
    ~CCutRMainManager() override;

    // ---------------------------------------------------------------- IRightPanelManager
    void RestorePanel(const StockCodeInfo* stock) override;
    int SetPanelType(int type) override;
    int GetPanelType() const override { return m_panelType; }
    uint16_t GetMarketClass() const override { return m_marketClass; }
    void SetMarketClass(uint16_t marketClass) override { m_marketClass = marketClass; }
    int GetLowerKind() const override;
    CKxBase* GetKindTable(int kind) override;
    int CompareStock(const StockCodeInfo* stock) override;

    // A table kind of the lower cut; 0 while another cut is shown.
    int SelectTableKind(int kind);

    CCutBase* GetCurrentCut() const { return m_current; }
    CCutRBottom* LowerCut() const { return m_lower; }
    CCutRIndexTrend* IndexTrendCut() const { return m_indexTrend; }
    CCutRIndexDetail* IndexDetailCut() const { return m_indexDetail; }
    CCutRIndexDetailMul* IndexDetailMulCut() const { return m_indexDetailMul; }

    // ---------------------------------------------------------------- CKxBase, forwarded to the shown cut
    // The cut part, then the panel type as int32.
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    int Attach(CKxView* view, BOOL registerSelf) override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    StockCodeInfo* GetStock() override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    void* GetSeriesData() override;
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    int GetContextMenuId(int x, int y, LPARAM extra) override;
    int OnCommand(UINT id, LPARAM value) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    void SetLinked(CKxBase* object) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    std::string GetNameAt(int x, int y) override;

protected:
    CCutRMainManager();

private:
    CCutRBottom* EnsureLowerCut(const StockCodeInfo* stock);
    template <class T>
    T* EnsureIndexCut(T*& slot);
    // The cut of a panel type, made when missing; 5 in a linked view
    // shows the detail cut when linkedSwap is set.
    CCutBase* CutOfType(int type, bool linkedSwap);
    void DetachCurrent();
    void AttachCurrent();

    int32_t m_panelType = 0;
    CCutRBottom* m_lower = nullptr;
    CCutRIndexTrend* m_indexTrend = nullptr;
    CCutRIndexDetail* m_indexDetail = nullptr;
    CCutRIndexDetailMul* m_indexDetailMul = nullptr;
    CCutBase* m_current = nullptr;
    std::vector<std::unique_ptr<CCutBase>> m_subCuts;
    uint16_t m_marketClass = 0;
};

// Panel types of the lower cut.
bool IsLowerPanelType(int type);
// The page views make the manager by class name only: startup calls this so
// that the class, and its registration, are linked into the program.
void RegisterRightPanelManager();
