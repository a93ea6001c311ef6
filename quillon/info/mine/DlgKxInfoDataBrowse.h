// The information-mine ("信息地雷") browser: a list of information titles of
// a column, of a security's days or of a favourites file, with the selected
// item's content below. A pop-up of its own (10034), embedded in the
// information-tree page (30872) or a side-by-side child (10270).
#pragma once

#include "InfoContentView.h"
#include "InfoItemFiles.h"
#include "InfoMineEntry.h"

#include <InfoRecords.h>
#include <MarketRecords.h>
#include <MenuXPToolBar.h>
#include <PaneDividerTracker.h>
#include <QuorBaseDialog.h>
#include <QuorControls.h>
#include <QuorListCtrlBase.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CommNotify;

// What a caller asks the browser to list: one of day groups, entries or
// favourite records, with the information path of the column.
struct InfoListRequest {
    std::string pathKey;
    const void* itemToSelect = nullptr;  // an entry or record of the caller's arrays
    const StockCodeInfo* stock = nullptr;
    InfoIndexList* dayGroups = nullptr;
    std::vector<const InfoRecord*>* entries = nullptr;  // the index page reorders it
    std::string title;
    std::string part2;
    std::string part3;
    std::string part4;
    const InfoMarkRecord* favorites = nullptr;
    int32_t favoriteCount = 0;
    int32_t flag = 0;  // 0 leaves the focus, 2 only clears, else focuses the list
};

namespace infobrowse {
// A title row: the date (empty for 0) and the entry's time (empty for 0),
// three blanks and the title; the title alone without either.
std::string DayGroupRowText(int32_t date, const InfoRecord& entry);
}  // namespace infobrowse

class CDlgKxInfoDataBrowse : public CQuorBaseDialog {
public:
    enum : UINT { kPopupTemplate = 10034, kEmbeddedTemplate = 30872, kSideTemplate = 10270 };
    enum : int { kImageDay = 0, kImageFavorite = 1, kImageTodayUnread = 2, kImageOlderUnread = 4 };

    CDlgKxInfoDataBrowse(CWnd* parent, CDlgKxInfoDataBrowse** holder, const void* itemToSelect, UINT templateId);
    ~CDlgKxInfoDataBrowse() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;

    void ShowItems(const InfoListRequest& request);
    void SortAndFillList(int column, int direction, bool keepNoSelection);
    void RecalcLayout();
    void ShowGradePage(int flag);
    void SetShownItem(int attachmentCount, const InfoRecord* item);
    int DownloadAttachment(int number);
    int AddToFavorites(int row);
    void SaveItemAs(const InfoRecord& entry);
    // "清空数据": the two choices of its menu.
    void ClearSelectedRows();
    void ClearAllRows();

    LRESULT OnItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    void OnColumnClick(int column);

    // Display switches of the embedding page.
    int m_bContentVisible = 1;
    int m_bListVisible = 1;
    int m_bHasRight = 1;
    int m_bFirstLayout = 0;
    CWnd* m_pHostView = nullptr;
    // The column an information-window link named, and its source line.
    int32_t m_nColumnNumber = -1;
    std::string m_strSourceLine;

    CQuorListCtrlBase m_list;
    CQuorStatic m_title;
    CMenuXPToolBar m_toolBar;
    InfoContentView* m_pContent = nullptr;  // a child window; destroyed with the browser

    UINT TemplateId() const { return m_templateId; }
    const InfoRecord* ShownItem() const { return m_pShownItem; }
    const InfoAttachments& Attachments() const { return m_attachments; }
    int RowImage(int row) const;
    const std::string& PathPart2() const { return m_part2; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    afx_msg LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDividerMoved(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListColumnClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnAddFavorites();
    afx_msg void OnSaveAs();
    afx_msg void OnClearData();
    afx_msg void OnFind();
    afx_msg void OnOpenGradeWizard();
    DECLARE_MESSAGE_MAP()

private:
    struct Placement {
        int left = -1, top = -1, width = -1, height = -1;
        int listWidth = -1, listHeight = -1, contentWidth = -1, contentHeight = -1;
    };

    bool IsStacked() const { return m_templateId != kSideTemplate; }
    void ClearList();
    void ApplyListColours();
    void FocusList();
    void SetupColumns(bool entryMode);
    bool FillFavorites(const InfoListRequest& request);
    void FillEntries(const InfoListRequest& request);
    void FillDayGroups(InfoIndexList& groups);
    int InsertRow(const std::string& text, int image, std::vector<uint8_t> copy);
    void SelectRow(int row);
    int SelectedFocusedRow() const;
    void* RowCopy(int row) const;
    int TextWidthUnit() const;
    int RowHeight() const;
    void OpenItem(LPARAM item);
    void SendReadingRecord(const InfoRecord& entry);
    void MarkRead(int row, const InfoRecord& entry);
    void RequestContent(const InfoRecord& entry, const StockCode* code, const std::string& pathKey,
                        const std::string& part2, const std::string& part3, const std::string& part4);
    LRESULT OnContentAnswer(const uint8_t* answer, int32_t length);
    void KeyDown(UINT key, LPARAM lParam);
    void ShowToolTip(CPoint point);
    void LoadPlacement();
    void SavePlacement();
    void LayoutStacked(const CRect& client, int rowHeight);
    void LayoutSideBySide(const CRect& client, int rowHeight);
    void SetColumnWidths(int listWidth);
    std::string StockName() const;
    StockCode StockCodeOrZero() const;

    UINT m_templateId;
    CDlgKxInfoDataBrowse** m_ppHolder;
    CPaneDividerTracker m_divider;
    const void* m_pItemToSelect;
    const InfoRecord* m_pShownItem = nullptr;
    InfoAttachments m_attachments;
    int m_nCurrentAttachment = 0;
    std::vector<uint8_t> m_sortDirections;
    std::map<const void*, int32_t> m_rowIndexMap;
    int m_bSelectedByCode = 0;
    ReadMarkMap m_readMarks;
    UINT m_nImageBitmap = 10291;
    // Every row's copy (256-byte entry or 520-byte record), in insertion order.
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_itemCopies;
    std::unique_ptr<StockCodeInfo> m_stock;
    std::string m_pathKey, m_part2, m_part3, m_part4;
    Placement m_placement;
    int m_bStarColumn = 0;
};

// Opens (or refills and restores) the one pop-up browser of the process.
CDlgKxInfoDataBrowse* ShowInfoMineBrowser(CWnd* parent, const InfoListRequest& request);
// The pop-up browser, or null.
CDlgKxInfoDataBrowse* InfoMineBrowser();
// The current content-answer number's window of attachments (10289), or null.
class CDlgDownloadAttachFile;
CDlgDownloadAttachFile* AttachmentDownloadWindow();
