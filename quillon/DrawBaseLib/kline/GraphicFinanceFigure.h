// One finance item of a security drawn as a row of 3D bars, one per report
// period, with the report date under and the value above each bar and a
// caption strip naming the item and its display unit.
#pragma once

#include <KxDrawObj.h>

#include <kxplat/GdiObjects.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CChartDC;
class CWnd;

#pragma pack(push, 1)
// The finance view's unit of an item: yuan or shares per stored unit, and its name.
struct FinanceUnitRecord {
    int32_t baseUnit = 1;
    char name[32] = {};
};
static_assert(sizeof(FinanceUnitRecord) == 36);
#pragma pack(pop)

// One report period.
struct FinanceBarItem {
    double value = 0.0;   // in base units
    int32_t date = 0;     // yyyymmdd
    int16_t depthY = 0;   // 0: the default depth
    int16_t depthX = 0;
    COLORREF face = 0x00c000;
    COLORREF side = 0x00ff00;
    COLORREF top = 0x00ff00;
    COLORREF valueColour = 0x00d400;
    CFont* valueFont = nullptr;  // null: the figure's label font
    COLORREF dateColour = 0x808000;
    CFont* dateFont = nullptr;
    COLORREF labelBackground = 0xff000000;
};

// A finance record of the view: the report date, then 32-bit float values.
struct FinanceRecordHead {
    int32_t date;
    float values[1];
};

class CKxGraphicFinanceFigure : public CKxDrawObj {
    DECLARE_DYNCREATE(CKxGraphicFinanceFigure)
public:
    explicit CKxGraphicFinanceFigure(CWnd* owner = nullptr);
    ~CKxGraphicFinanceFigure() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    void Draw(CChartDC* dc, const RECT* clip) override;

    void SetDataColumn(int column) { m_dataColumn = column; }
    void SetUnitInfo(const FinanceUnitRecord& unit);
    // records: the view's finance records up to the first null entry.
    void SetData(const std::vector<const FinanceRecordHead*>& records);
    void SetCaption(const std::string& text);
    // index -1: every item; side and top -1: the face colour. 0 when an item is missing.
    int SetBarColors(int index, COLORREF face, COLORREF side, COLORREF top, bool redraw);
    // The divisor of the shown values; changes the display unit.
    double ChooseUnit(double divisor = 1.0);
    std::string FormatValue(double value, double divisor) const;
    std::string FormatDateLabel(int32_t date) const;

    RECT GetItemRect(int n) const;
    int HitTestItem(POINT point) const;
    int GetTipText(std::string& text, POINT point) const;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const FinanceBarItem& GetItem(int n) const { return *m_items[static_cast<size_t>(n)]; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetDisplayUnit() const { return m_displayUnit; }
    void SetView(CKxView* view) { m_view = view; }
    void SetDecimals(int on) { m_decimals = on; }

private:
    struct ItemLayout {
        RECT item;
        RECT dateLabel;
        RECT valueLabel;
        RECT barArea;
    };
    RECT NormalisedRect() const;
    double GetAbsRange() const;
    SIZE GetBarDepth(int n) const;
    ItemLayout LayoutItem(CDC* dc, int n, const std::string& dateText, const std::string& valueText) const;
    void DrawCaption(CChartDC* dc);
    void DrawItem(CChartDC* dc, int n, double divisor);
    void DrawBar(CDC* dc, int n, RECT& barArea) const;
    void Repaint() const;

    FinanceUnitRecord m_unit;
    CFont m_labelFont;
    RECT m_figureRect{};
    COLORREF m_background = 0xff000000;
    COLORREF m_frame = 0x000080;
    std::string m_caption;
    CFont m_captionFont;
    COLORREF m_captionText = 0x00c081;
    COLORREF m_captionBackground = 0x000080;
    int32_t m_captionHeight = 0;
    CWnd* m_owner = nullptr;
    std::vector<std::unique_ptr<FinanceBarItem>> m_items;
    int32_t m_dataColumn = -1;
    int32_t m_decimals = 2;
    CKxView* m_view = nullptr;
    std::string m_displayUnit = "万";
};
