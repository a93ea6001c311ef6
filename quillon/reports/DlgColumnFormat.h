// The column format dialog "设置列格式": the display name, alignments, value
// type, number attribute, colour and width of report fields, written at
// once to ColProperty.cfg so every table that shows the field follows.
#pragma once

#include <DragReorderListBox.h>
#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <cstdint>
#include <string>
#include <vector>

struct ReportColumn;
struct ReportFieldDef;

class CDlgColumnFormat : public CQuorBaseDialog, public DragReorderOwner {
public:
    // Value types, in the order of the type list.
    static constexpr uint32_t kTypeBits[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0xA000000, 0xC000000,
                                             0x8000000};
    static constexpr uint32_t kAllTypeBits = 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x2000000 |
                                             0x4000000 | 0x8000000;
    // Number attributes, in the order of the attribute list.
    static constexpr uint32_t kAttributeBits[] = {0x100, 0x200, 0x400, 0x800, 0x600, 0xC00};
    static constexpr uint32_t kAllAttributeBits = 0xF00;
    static constexpr uint32_t kSameColour = 0x1000;
    static constexpr uint32_t kFixedColumn = 0x200000;
    static constexpr uint32_t kBestFit = 0x400000;
    static constexpr uint32_t kAbsoluteSort = 0x800000;

    explicit CDlgColumnFormat(CWnd* owner);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Loads the field of a list index (-1: the selected one) into the controls.
    void ShowField(int index);
    // Stores the controls into the field of a list index; -1: the selected
    // one, or every listed field in all-fields mode.
    void SaveField(int index);

    std::string m_strGroup;
    std::string m_strField;
    const std::vector<ReportColumn*>* m_pColumns = nullptr;

    CDragReorderListBox m_fields;
    CComboBox m_groups;
    CComboBox m_types;
    CComboBox m_attributes;
    CComboBox m_colours;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void StoreLineSettings(CDragReorderListBox* list) override;
    void OnFieldSelection();
    void OnGroupChange();
    void OnTypeChange();
    void OnTextChange();
    void OnAllFields();
    void OnSelectionCancelled() { SaveField(-1); }
    DECLARE_MESSAGE_MAP()

private:
    bool AllFields() const;
    // The checked button of a group of three (0-2), -1 for none.
    int Choice(UINT first) const;
    void SetChoice(UINT first, int choice);
    void SaveOne(int index);
    void FillColours();
};
