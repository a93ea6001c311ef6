// "指数条设置": which indices the status window's index line shows, four
// columns of up to six securities (one per market kind, in list order),
// whether the third and fourth columns show and the rotation interval. On OK
// the dialog writes the columns and the show flags into the table.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ListBox.h>

#include <array>
#include <cstdint>
#include <functional>

class StatusIndexTable;
class StockCodeInfo;
struct StockCode;

class CDlgIndexUserDef : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgIndexUserDef)
public:
    static constexpr int kMaxPerColumn = 6;

    explicit CDlgIndexUserDef(CWnd* pParent = nullptr, StatusIndexTable* table = nullptr);
    ~CDlgIndexUserDef() override;

    // Whole seconds between kind switches; not exchanged when null.
    int* m_pSeconds = nullptr;
    int32_t m_showThird = 0;
    int32_t m_showFourth = 0;

    // The stock selection dialog "添加" runs (mode 0x800): true and the code
    // when the user chose one. Empty until that dialog is built.
    static std::function<bool(CWnd* parent, StockCode& chosen)>& StockChooser();

    // The list of a column (0 to 3), and the one that last took the focus.
    CDragListBox& ColumnList(int column) { return m_lists[size_t(column)]; }
    CListBox* CurrentList() const { return m_pCurrent; }
    void SetCurrentList(int column) { m_pCurrent = &m_lists[size_t(column)]; }
    // Adds the security to the current list as a drop or "添加" does.
    void AddStock(const StockCode& code);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnListFocus0() { m_pCurrent = &m_lists[0]; }
    void OnListFocus1() { m_pCurrent = &m_lists[1]; }
    void OnListFocus2() { m_pCurrent = &m_lists[2]; }
    void OnListFocus3() { m_pCurrent = &m_lists[3]; }
    void OnIntervalFocus() { m_pCurrent = nullptr; }
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnAdd();
    void OnDelete();
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    StatusIndexTable* m_pTable;
    std::array<CDragListBox, 4> m_lists;
    CListBox* m_pCurrent = nullptr;
};
