// The memo browser: the dated notes of one security, one shown and edited
// at a time, with a finder of the securities that have notes. One instance
// in the process.
#pragma once

#include "MemoFiles.h"

#include <ControlRoutines.h>
#include <MarketRecords.h>
#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>
#include <kxplat/RichEdit.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct NMHDR;

class CMemoInfoDataBrowseDlg : public CQuorBaseDialog, public MemoBrowser {
public:
    // Creates the modeless window over the parent, centred on it; the owner
    // pointer is cleared when it goes. Without a code the default security.
    CMemoInfoDataBrowseDlg(CWnd* parent, CQuorBaseDialog** owner, const StockCode* code);
    ~CMemoInfoDataBrowseDlg() override;

    // The security (null keeps it) with its caption, then reset and load.
    void SetStock(const StockCode* code);
    // A new, unsaved memo holding the text.
    void AddMemoFromText(const std::string& title, const std::string& content);

    // The memo browser as the page frame opens it: another security first
    // keeps what is pending of the current one.
    CQuorBaseDialog* Dialog() override { return this; }
    void ShowStock(const StockCode* code, int arg) override;

    const StockCode& CurrentStock() const { return m_stock; }
    bool IsCollapsed() const { return m_collapsed != 0; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    void BeforePostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    void OnNew();
    void OnSaveButton();
    void OnDelete();
    void OnMore();
    void OnPrevious();
    void OnNext();
    void OnEditChange();
    void OnDateChange(NMHDR* notify, LRESULT* result);
    void OnFinderChange();
    DECLARE_MESSAGE_MAP()

private:
    void ResetAndLoad();
    BOOL LoadMemoIndex();
    BOOL SaveMemoIndex();
    int SaveMemoContent(const std::string& text, MemoRecord* record);
    std::string LoadMemoContent(const MemoRecord* record) const;
    void SaveCurrentMemo(bool keepDate);
    int UpdateRow(MemoRecord* record, int row);
    void UpdateButtons(const MemoRecord* record);
    int AddCodeToFinder(const std::string& codeText);
    void LayoutControls();
    // Saves a pending memo and the index, then shows the other security.
    void SwitchStock(const StockCode& code);

    MemoRecord* NewRecord();
    int32_t UniqueCreationTime(time_t now) const;
    MemoRecord* RowRecord(int row) const;
    // The marked row names the current memo; a selection notice arrives
    // before it moves, so it is kept here rather than read from the list.
    int MarkedRow() const;
    MemoRecord* MarkedRecord() const;
    bool IsPending(const MemoRecord* record) const;
    void SelectRow(int row);
    void ShowRecord(const MemoRecord* record);
    void FillFinder();
    std::string SubjectText() const;
    std::string ContentText() const;
    int32_t PickerDate() const;
    void SetPicker(time_t when);
    MemoSet CurrentSet() const { return MemoSet(m_stock.GetCodeString()); }

    std::unique_ptr<CRichEditCtrl> m_content;
    std::unique_ptr<CRichEditCtrl> m_subject;
    CQuorListCtrlBase m_list;
    CDateTimeCtrl m_date;
    CComboBox m_finder;
    StockCode m_stock{};
    std::vector<std::unique_ptr<MemoRecord>> m_records;
    uint16_t m_collapsed = 0;
    std::string m_loadedText;
    bool m_columnsAdded = false;
    // The current set's folder holds an index that could not be read.
    bool m_indexUnreadable = false;
    MemoRecord* m_marked = nullptr;
};

// What the memo browser asks of the page frame.
struct MemoBrowserSeams {
    // After an index was written: the current page of the security is told
    // ("Compile Update Data") unless it shows a table.
    std::function<void(const StockCode& code)> indexWritten;
    // The keyboard wizard's key filter; true when it took the key.
    std::function<bool(CWnd* window, MSG* msg)> keyboardWizard;
};
MemoBrowserSeams& MemoBrowserHooks();

// Makes the browser the first time OpenMemoBrowser needs it.
void ConnectMemoBrowser();
