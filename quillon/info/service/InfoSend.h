// The publishing dialog "资讯录入" (template 10196): an editor of the
// information service lists his published items with their audit, return
// and validity states, loads one with its text and attachments, writes and
// submits items for review and voids items. Modeless; it deletes itself.
#pragma once

#include "InfoSendEditor.h"
#include "InfoSendItem.h"
#include "ServiceTextAnswer.h"

#include <InfoControls.h>
#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <kxplat/ComboBox.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CommNotify;

class CInfoSend : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CInfoSend)
public:
    static constexpr UINT kAutoRefreshMs = 30000;
    static constexpr int kToolBarHeight = 28;

    // Creates the modeless window when the user holds a maintain right.
    explicit CInfoSend(CWnd* parent);
    ~CInfoSend() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;  // closes: the window is destroyed and deletes itself
    void RefreshItems();
    void SortItems(int column, int direction);
    void Submit();
    void VoidSelectedItem();
    void StartAttachmentFetch();
    int OpenAttachment(int row);
    uint32_t RequesterKey() const { return m_hWnd.id; }

    const std::vector<InfoSendItem*>& Items() const { return m_items; }
    const CInfoAttachmentSet& AttachmentSet() const { return m_attachments; }
    InfoSendEditor* Editor() const { return m_editor.get(); }
    bool ToolBarShown() const;
    int FetchMode() const { return m_nFetchMode; }

    CQuorListCtrlBase m_itemList;
    CQuorListCtrlBase m_attachmentList;
    CLinkStatic m_returnedLink;
    CComboBox m_titleCombo;
    CComboBox m_columnCombo;
    CComboBox m_starCombo;
    CComboBox m_roleCombo;
    CComboBox m_departmentCombo;

protected:
    afx_msg void OnSubmitButton();
    afx_msg void OnAuditButton();
    afx_msg void OnClearContent();
    afx_msg void OnExportFile();
    afx_msg void OnNothing();
    afx_msg void OnAddAttachment();
    afx_msg void OnDeleteAttachment();
    afx_msg void OnDeleteAllAttachments();
    afx_msg void OnRefreshButton();
    afx_msg void OnAutoRefresh();
    afx_msg void OnToggleToolBar();
    afx_msg void OnTitleKillFocus();
    afx_msg void OnItemListCustomDraw(NMHDR* notify, LRESULT* result);
    afx_msg void OnItemListColumnClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnAttachmentColumnClick(NMHDR* notify, LRESULT* result);
    afx_msg LRESULT OnListNotify(WPARAM code, LPARAM value);
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void LoadTitles();
    void ShowTitles();
    void FillStars();
    void SetUpLists();
    bool CreateEditor();
    void ClearForm();
    void UpdateReturnedIndicator();
    void SelectAuthorKey();
    void OnIndexAnswer(const uint8_t* answer, int32_t available);
    void OnContentAnswer(const uint8_t* answer, int32_t available);
    void StoreAttachmentData(const uint8_t* answer, int32_t available);
    void OnAttachmentAnswer(const uint8_t* answer, int32_t available);
    void SelectItem(LPARAM value);
    bool HasSiteConnection() const;
    void FreeItems();
    std::string ColumnText(const InfoSendItem& item, int column) const;
    std::vector<uint8_t> ItemRequest(uint16_t type, int serial, const InfoRecord& entry, int32_t serviceNumber) const;

    std::string m_strCurrentTitle;
    ServiceTextTargets m_service;
    infoservice::CodeMap m_stars;
    int32_t m_nUserNumber = 0;
    int32_t m_nDepartment = 0;
    uint32_t m_nPublishRights = 0;
    int32_t m_nStarRating = 0;
    std::vector<std::string> m_savedTitles;
    std::vector<InfoSendItem*> m_items;  // owned; the list's item data
    const InfoRecord* m_pCurrentEntry = nullptr;
    CInfoAttachmentSet m_attachments;
    std::array<uint8_t, 5> m_sortDirections{};
    InfoSendItem m_currentItem;
    int m_nFetchMode = 0;
    int m_nFetchIndex = 0;
    InfoItemKey m_authorKey;
    InfoItemKey m_linkedKey;
    UINT_PTR m_nTimer = UINT_PTR(-1);
    // The refresh timer has said "no connection" since the connection was last seen.
    bool m_bNoConnectionTold = false;
    bool m_bSubmissionOutstanding = false;
    bool m_bToolBarHidden = false;
    std::unique_ptr<InfoSendEditor> m_editor;
    CRect m_rcToolBar;
    CRect m_rcEditor;
};

// Opens the dialog for a user with a maintain right; otherwise tells him he
// has none. Returns what the show returns, 0 without a dialog.
int OpenInfoSendDialog(CWnd* parent);
