// The information index page: a content of the split pages that lists the
// titles of information items, from index entries (flat or by day) or from a
// favourites file, and opens the chosen one in the page frame's information
// page.
#pragma once

#include <DlgKxInfoDataBrowse.h>
#include <InfoPath.h>
#include <ViewCutPage.h>

#include <QuorListCtrlBase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CViewInfoIndex : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfoIndex)
public:
    enum : UINT {
        kListId = 30986,
        kContentId = 40538,
        kMenuId = 466,
        kAddToFavoritesCommand = 31006,
        kDeleteSelectedCommand = 31007,
        kSelectAllCommand = 31008,
    };
    enum : int { kEntryImage = 0, kFavoriteImage = 1 };
    // Kinds of the information page the page asks the frame for.
    enum : int32_t { kOpenItemView = 1, kAfterDeleteView = 3, kListRequestView = 4 };

    CViewInfoIndex();
    ~CViewInfoIndex() override;

    // Fills the list from the first source the request has (favourites,
    // entries, day groups); the caller's entries and groups come back sorted
    // newest first, entries without nulls.
    void ShowIndexList(InfoListRequest request);
    // The information page of the active page frame, as the frame answers
    // the query of the kind; null without one.
    CWnd* GetInfoBrowerView(int32_t kind);

    // ---- the chart-page interface
    // Opens the current item in the information page.
    void RequestAll() override;
    void MoveMainObject(RECT rect, int mode) override;
    // The page takes no answers.
    LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify) override;
    int OnFrameNotify(int code, LPARAM value) override;
    void ShowPageMenu(int x, int y, UINT menuId) override;
    int OnPageCommand(UINT id) override;
    int OnPageUpdateCommand(CCmdUI* cmd) override;

    CQuorListCtrlBase& List() { return m_list; }
    char Flag() const { return m_flag; }
    const StockCodeInfo* Stock() const { return m_pStock; }
    const void* CurrentItem() const { return m_pCurrentItem; }
    size_t CopyCount() const { return m_copies.size(); }
    const std::string& PathPart(int number) const { return m_parts[size_t(number - 1)]; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
    void ApplyDisplaySettings();
    // Each appends its rows; true when one of them was the current item.
    bool FillFavorites(const InfoListRequest& request);
    bool FillEntries(std::vector<const InfoRecord*>& entries, const void* currentItem);
    bool FillDayGroups(InfoIndexList& groups, const void* currentItem);
    // Appends a row with a copy of the record; -1 when the list refused it.
    int AppendRow(const std::string& text, int image, const void* record, size_t size);
    void SelectRow(int row);
    int RowImage(int row) const;
    // The row copy that is the current item, or null.
    const void* CurrentCopy() const;
    // The selected row's record for the favourites file and its notices.
    InfoMarkRecord FavoriteRecordOf(int row, int image) const;
    InfoKey PageKey() const;
    void AddSelectedToFavorites();
    void DeleteSelected();
    void SelectAll();

    CQuorListCtrlBase m_list;
    const void* m_pCurrentItem = nullptr;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_copies;
    const StockCodeInfo* m_pStock = nullptr;
    std::string m_parts[4];
    char m_flag = '-';
    bool m_hasTitleColumn = false;
};
