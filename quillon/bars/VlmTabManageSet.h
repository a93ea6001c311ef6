// The report pages' tab lists: a source tree of everything that can become
// a tab and the ordered list of chosen tabs, for a market section of
// ReportTabUsr.ini (market mode) or for a list the caller hands over.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListBox.h>
#include <kxplat/TreeCtrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The name of a new market section.
class CNewTabDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CNewTabDlg)
public:
    explicit CNewTabDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CVlmTabManageSet : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CVlmTabManageSet)
public:
    enum : uint8_t { kMarketMode = 0, kListMode = 1 };

    explicit CVlmTabManageSet(CWnd* pParent = nullptr);
    ~CVlmTabManageSet() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The data of one chosen tab.
    struct TabRecord {
        intptr_t code;
        std::string definition;
    };

    uint8_t m_nMode = kMarketMode;
    // "name=definition" texts: the list handed over and, in list mode, the result.
    std::vector<std::string> m_tabList;
    // The market section shown, by its display name.
    std::string m_strMarketName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMarketChanged();
    void OnAdd();
    void OnRemove();
    void OnRemoveAll();
    void OnMoveUp();
    void OnMoveDown();
    void OnTabProperty();
    void OnRestore();
    void OnNewSection();
    void OnListFocus();
    void OnTreeFocus(NMHDR*, LRESULT* result);
    void OnTreeDoubleClick(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillMarketCombo();
    void FillSourceTree();
    void FillMarketRoot(HTREEITEM root, uint16_t marketClass);
    void FillChosenList(bool shippedOnly);
    void AppendEntry(const std::string& name, intptr_t code, const std::string& definition);
    void SwapWithNeighbour(int offset);
    TabRecord* RecordAt(int index) const;
    HTREEITEM InsertSource(const std::string& text, intptr_t data, HTREEITEM parent = TVI_ROOT);
    void SaveMarketSection();

    CTreeCtrl m_sources;
    CListBox m_chosen;
    CComboBox m_markets;
    CImageList m_images;
    std::vector<std::unique_ptr<TabRecord>> m_records;
};
