// The star-field page: every security of a category (a market, a named
// block or a list of codes) plotted as one star on two chosen report fields.
// The cut owns the category, the fields, the stock list and one star per
// security; it asks for the quotes of the whole category in one request,
// keeps the stars current from pushed quotes, steps and selects stars with
// keys and mouse, shows the value tips and the cross cursor and exports the
// stars as text. Its one figure, CDrawTStarField, draws them.
#pragma once

#include "CutTechAnalysis.h"
#include "StarFieldAxes.h"
#include "StarFieldReply.h"
#include "StarRecord.h"

#include <CutBase.h>
#include <SharedRecords.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDrawTStarField;
class CObjectGroup;
struct ObjectGroupRecord;

// The name of a report field (the captions and the export show it).
using ReportFieldNamer = std::string (*)(int id);

class CCutStarField : public CCutBase {
    DECLARE_SERIAL(CCutStarField)
public:
    CCutStarField(const RECT& rect, CKxView* view, const StockCodeInfo* stock);
    ~CCutStarField() override;

    // The category of the item (the view's page item when null): its stocks,
    // the selected one and the figure's title. Nothing without a view.
    virtual int SetCategory(const PageItem* item);

    void GetAxisFields(uint16_t* xField, uint16_t* yField) const;
    // The stars and their number (the size of the stock list); null when none.
    StarRecord* GetStars(int32_t* count) const;
    void ComputeStar(StarRecord* star, const RealTimeQuote* quote, const QuoteExtra* extra,
                     StockCodeInfo* stock) const;
    // Stars for the stock list, from the quotes of a reply (records of the
    // masks) or, without data, from the stock records alone.
    void LoadStars(const std::vector<StarQuoteEntry>* entries);
    // Makes the star of the stock (or the record given) the selected one and
    // asks the linked right panel for the stock's data.
    void SelectStar(const StockCodeInfo* stock, StarRecord* record);
    // The XOR cross at the point, when it lies in the plot; the point is kept.
    void DrawCursor(CDC* dc, int x, int y);
    // Erases the cross at the kept point and draws it at the new one.
    void MoveCursor(int x, int y, CKxView* view);

    CDrawTStarField* GetFigure() const { return m_figure; }
    const PageItem& GetCategory() const { return m_category; }
    const std::vector<StockCodeInfo*>& GetStockList() const { return m_stockList; }
    CPoint GetCursorPoint() const { return m_cursor; }
    const OpenPageRequest& GetTip() const { return m_tip; }

    int MoveTo(const RECT* rect, CKxView* view) override;
    int ExportToFile(const std::string& path, int mode, CWnd* window) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    void RequestData() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    int OnDragData(int code, void* data) override;
    int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int OnCommand(UINT id, LPARAM value) override;
    int PrepareContextMenu(CMenu* menu) override;
    int GetContextMenuId(int x, int y, LPARAM extra) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    // The view shows the cut again: a changed page item is a new category.
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    // The export's clock; tests fix it.
    static std::function<std::time_t()>& ExportClock();

protected:
    CCutStarField();

private:
    void InitMembers();
    void CreateFigure();
    void FreeStars();
    std::vector<StockCodeInfo*> CategoryStocks(const PageItem& category) const;
    std::string CategoryTitle(const PageItem& item) const;
    void OnAnswer(const uint8_t* packet, int length);
    void ApplyPush(const uint8_t* packet, int length);
    void RequestRightPanel(const StockCodeInfo& stock);
    void PlaceValueTips(int x, int y);
    bool IsInPlot(int x, int y) const;

    std::unique_ptr<StarRecord[]> m_stars;
    size_t m_starCapacity = 0;
    StarFieldAxes m_axes;
    PageItem m_category{};
    std::vector<StockCodeInfo*> m_stockList;  // not owned: the data manager's records
    CPoint m_cursor{-1, -1};
    CDrawTStarField* m_figure = nullptr;      // owned through the data children
    CKxBase* m_currentFigure = nullptr;
    std::vector<CObjectGroup*> m_groups;      // owned
    std::unique_ptr<ObjectGroupRecord> m_groupRecord;
    OpenPageRequest m_tip;
};

// The page views make the star-field region through its factory; the namer
// gives the captions and the export their field names.
void RegisterStarFieldCut(ReportFieldNamer namer);
std::string GetStarFieldName(uint16_t field);
