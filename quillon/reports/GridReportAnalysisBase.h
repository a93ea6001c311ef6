// The base of every multi-security analysis report: the range, period and
// output columns of a calculation, the reception of the calculation's
// "Compile Data" reports (progress, one security's results, completion),
// the results stored as texts per security, their display, a local sort by
// any result column, and the captions and buttons of the report's tool bar.
#pragma once

#include "AnalysisResults.h"

#include <KxGridTable.h>

#include <CalcRecords.h>
#include <SelectionRecords.h>
#include <UnionCondition.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ColumnFormulaSet;
class CWaitProgressDlg;

// An output column: a built-in call with its parameter nodes (owned) and
// the grid field that shows it; a formula of the list: name and kind.
using AnalysisColumn = ColumnFormula;
using CalcItem = UnionItem;

// The report's tool bar (template 30846): buttons and captions.
enum AnalysisBarId : UINT {
    kBarRange = 10220,
    kBarRangeCaption = 10221,
    kBarPeriod = 10222,
    kBarPeriodCaption = 10223,
    kBarAddIndicator = 10224,
    kBarIndicatorCaption = 10225,
    kBarChangeIndicator = 10228,
    kBarBase = 10229,
    kBarSelect = 10237,
    kBarCategory = 10095,
};
// The tool bar's button clicks reach the report as this message.
inline constexpr UINT kAnalysisBarMessage = 0x0400 + 10;

// "Compile Data" codes the reports exchange with the page frame.
enum AnalysisCode : WPARAM {
    kCodeReplaceRange = 1,
    kCodeAppendToBlock = 2,
    kCodeReadRange = 3,
    kCodeRefresh = 12,
    kCodeAskStopForClose = 72,
};

// Formula picker commands.
enum AnalysisCommand : int32_t {
    kCmdConditionSelect = 30074,
    kCmdCustomSelect = 30075,
    kCmdIndicatorSelect = 30076,
    kCmdSmartSelect = 30077,
    kCmdPluginSelect = 30078,
    kCmdChooseIndicator = 30080,
    kCmdAddIndicator = 30081,
};

inline constexpr int32_t kFieldSequence = 10073;
inline constexpr int32_t kFieldMark = 10075;
inline constexpr int32_t kFieldCodeText = 10058;
inline constexpr int32_t kFieldNameText = 10047;
inline constexpr int32_t kFieldTime = 11000;

// What the formula library's picker is opened with.
struct FormulaPickerFilter {
    int32_t command = 0;
    uint32_t kindMask = 0;
    std::string title;
    void* target = nullptr;  // the selection commands: where the open selection dialog is kept
};

// What the reports need of windows built elsewhere (the page frame, its
// page view and dialogs). While a hook is missing the report takes the path
// it takes when there is no such window.
struct AnalysisReportHooks {
    // The tool-bar dialog of the active page frame's current view.
    std::function<CWnd*()> toolBar;
    // The range dialog 342 "选择范围" owned by a window; it reads the window's
    // range with code 3 and replaces it with code 1.
    std::function<INT_PTR(CWnd* owner)> chooseRange;
    // The dialog 1098 "加入到板块".
    std::function<INT_PTR(CWnd* parent)> addToBlock;
    // Adds securities to a user block without duplicates, creating its
    // member file when missing; false when nothing was written.
    std::function<bool(const std::string& block, const std::vector<StockCodeInfo*>& stocks)> appendToUserBlock;
    // The formula library's picker (its open request).
    std::function<void(const FormulaPickerFilter& filter)> openFormulaPicker;
    // The periods dialog over a report's day counts; IDOK when changed.
    std::function<INT_PTR(CWnd* report, std::vector<int32_t>* periods)> editPeriods;
    // Prepares the calculation's stock list of a range.
    std::function<void(const RangeList& range)> buildStockList;
};
AnalysisReportHooks& GetAnalysisReportHooks();

// The progress dialog of the running calculation (the page frame shows it).
CWaitProgressDlg*& CalcProgressDialog();
// Where the formula library keeps its open selection dialog.
CWnd*& OpenSelectionDialog();

class CGridReportAnalysisBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridReportAnalysisBase)
public:
    CGridReportAnalysisBase();
    ~CGridReportAnalysisBase() override;

    // ---------------------------------------------------------------- own operations
    afx_msg virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    virtual void EndCalculation() { m_bRunning = 0; }
    virtual void DefineColumns();
    virtual void StoreResults(const ReportResult* result);
    // Appends a grid column per column of the source; null = the own list.
    virtual void AddResultColumns(const ColumnFormulaSet* source);
    virtual std::string GetRangeCaption();
    virtual void RefreshReport();
    // No caller; kept for its slot.
    virtual int QueryHook(int32_t) { return 1; }
    virtual void ChooseRange();
    virtual void OnSetPeriod();
    virtual void ChooseIndicators(UINT buttonId);
    virtual void OnBaseButton(UINT, LPARAM) {}
    virtual void OnSelectButton() { OpenFormulaPicker(kCmdConditionSelect); }
    virtual void SelectCategory(UINT, LPARAM) {}
    afx_msg virtual LRESULT OnBarButton(WPARAM buttonId, LPARAM argument);
    virtual void SetCaptionText(UINT controlId, const std::string& text);
    virtual void ShowRangeCaption(const RangeList& list, BOOL copy);
    virtual void ShowPeriodCaption();
    virtual void ShowIndicatorCaption() { SetCaptionText(kBarIndicatorCaption, ""); }
    virtual void ClearResults(BOOL clearRows, int which);
    virtual int FillRowResults(const StockCodeInfo* stock, int row);
    virtual void SortByField(int field);
    virtual double GetCellValue(const StockResultMap* map, int field);
    virtual std::string GetCellText(const StockResultMap* map, int field);
    virtual void ApplyDefaultSort(int argument);
    // 1 when the command may change the settings, -1 (after telling the
    // user) while a calculation runs.
    virtual int OnReportCommand(UINT command);
    virtual int FindColumnByName(const std::string& title);
    virtual int GetValueKind(int field);
    virtual void SetupValueKinds();
    virtual uint32_t GetColumnFormatFlags(const std::string& title);
    virtual int GetColumnColorId(const std::string& title);

    // ---------------------------------------------------------------- table overrides
    BOOL CancelSort(int) override { return FALSE; }
    void RequestData(int a, int b, int c, int d) override;
    void SetLinkRecord(const PageItem& item) override;
    void OnFixedRowClick(const GridCellId& cell, int direction) override;
    BOOL GetSortRequestParams(const PageItem& item, int field, int& count, int& marketCode) override;
    void ApplyReportRange(const GridPageRecord* page) override;
    void SetupColumns(const std::string& setName) override;
    BOOL DestroyWindow() override;
    int GetStyleId() override { return 26189; }

    // ---------------------------------------------------------------- non-virtual
    // Begin and end date (-1: the weekday before the trading date of market
    // 0x1100), then one range entry per market type.
    void SetRangeDefaults(int32_t beginDate, int32_t endDate, std::initializer_list<int32_t> markets = {});
    void BeginCalculation() { m_bRunning = 1; }
    // The security's map, created when missing, when the security becomes a
    // row; null for no security.
    StockResultMap* AddResultStock(const StockCodeInfo* stock);
    StockResultMap* GetStockResultMap(const StockCodeInfo* stock);
    void SetResultValue(StockResultMap& map, int field, double value) { map.SetNumber(field, value); }
    // Shows every listed security's row at once: quote fields, then results.
    void ShowResultRows();
    void AddFormula(const CalcItem& formula);
    bool IsFormulaListed(const std::string& name) const;
    void FreeFormulaList() { m_arFormulas.clear(); }
    static void OpenFormulaPicker(int32_t command);
    // The formula library's selection window a picker command opens: 0x900
    // on, one kind per command; 0 for the other commands.
    static constexpr int32_t SelectionRequestKind(int32_t command)
    {
        return command >= kCmdConditionSelect && command <= kCmdSmartSelect
                   ? 0x0900 + 0x10 * (command - kCmdConditionSelect)
                   : 0;
    }
    static INT_PTR ShowAddToBlockDialog(CWnd* parent);
    // The report's request pointed at its own range and output lists.
    CalcRequest& PrepareOwnRequest(uint16_t procedure);

    // ---------------------------------------------------------------- members
    RangeList m_arRange;
    CalcRequest m_Request;
    std::vector<std::unique_ptr<AnalysisColumn>> m_arColumnList;
    CalcColumns m_Outputs;  // the request's view of the column and formula lists
    std::map<const StockCodeInfo*, StockResultMap> m_mapResults;
    int32_t m_nLinkCode = -1;
    std::map<int32_t, int32_t> m_mapValueKinds;
    std::vector<std::unique_ptr<CalcItem>> m_arFormulas;
    int32_t m_bRunning = 0;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    DECLARE_MESSAGE_MAP()

    // A column calling the built-in of that name with one constant node
    // per parameter.
    void AddAnalysisColumn(const std::string& title, const char* function, std::initializer_list<double> parameters);
    // Deletes the data rows and the results and starts a fresh table.
    void ResetTable();
    // The field's text with its sign mark by the kind of the column.
    bool FormatResult(int kind, double value, int32_t prevClose, std::string& text, std::string& unit);
    void ShowProgress(const ReportRow& row);
    void CompleteCalculation();
    void SetRangeFromPageItem(const PageItem& item, LRESULT& result);
    // Orders the row list by the given keys and shows the current page.
    void RebuildRowsInOrder(const std::vector<const StockCodeInfo*>& order);
    // The column's new sort direction after a heading click.
    void UpdateSortDirection(const GridCellId& cell, int direction);
    // Writes a column's title, format, colour and width into the grid and
    // the field's descriptor.
    void ConfigureColumn(int col, int field, const std::string& title, int extraChars);
    // The field's display flags (its column style, derived as a column of
    // the field derives it when still open) or the default flags with the
    // given bits when the dictionary does not know the field.
    uint32_t FieldFormatFlags(int field, uint32_t fallbackBits);
    // The first column after the fixed and key columns (sequence, mark,
    // code, name).
    int FirstResultColumn();
    // Posts "Compile Data" (code, 0) to the active page frame after emptying
    // the table, so the frame asks the report to prepare a run.
    void RequestRunFromFrame(WPARAM code);
    static CWnd* ActivePageFrame();
};

// The format flags and colour id of a title's quote field (the report base's
// six price columns); false when the title names none of them.
bool PriceColumnField(const std::string& title, int& field);
// The field's colour item id, or -1.
int FieldColorId(int field);
