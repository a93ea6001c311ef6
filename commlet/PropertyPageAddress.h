// The server-address page of one market class in the setup sheet: the
// servers of that class in Communication.ini, the current one marked, with
// add, modify, delete, set default and the main-login choice.
#pragma once

#include <CommRecords.h>
#include <QuorPropertyPage.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <map>
#include <string>

namespace commlet {

// The construction flag that forbids editing the entries.
constexpr UINT kAddressPageReadOnly = 0x20;

class CPropertyPageAddress : public CQuorPropertyPage {
public:
    CPropertyPageAddress(UINT templateId, UINT flags);
    ~CPropertyPageAddress() override;

    int Market() const { return m_market; }
    // Marks the row of the name and makes the entry the market's current server.
    void SelectEntryAsCurrent(const std::string& name);
    // The rows again from Communication.ini (after the speed test reordered it).
    void ReloadRows();
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void OnSetDefault();
    afx_msg void OnMainLogin();
    afx_msg void OnAutoSelectSite();
    afx_msg void OnListDoubleClick(NMHDR*, LRESULT*);
    afx_msg void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    bool IsTradePage() const;
    uint8_t& MainLoginFlag();
    uint8_t& AutoSelectSiteFlag();
    void SetDefault();
    void UpdateEntryButtons();
    // The page's servers from Communication.ini, the current one marked.
    void FillRows();
    void AddRow(int index, const std::string& name, const std::string& address, int port);
    void RefreshRow(int index, const std::string& name, const std::string& address, int port);
    // Scrolls to the row, selects and focuses it and makes it the selection mark.
    void FocusRow(int row);
    bool IsCurrentRow(int row) const;
    void MarkRow(int row);
    // The record of a row's entry, of any market.
    bool ReadRowRecord(int row, ServerRecord& record) const;

    UINT m_templateId;
    bool m_editable;
    CListCtrl m_list;
    CImageList m_images;
    int m_market;
};

// The open address pages by market number, while the setup sheet runs.
std::map<int, CPropertyPageAddress*>& MarketPages();

// The login window's site list: it leaves its area to the picture behind it.
class CAddrComboBox : public CComboBox {
protected:
    afx_msg void OnPaint() override;
    DECLARE_MESSAGE_MAP()
};

} // namespace commlet
