// What one report tab shows: its page tag, market class and popup menu,
// composed into a new tab definition.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <cstdint>
#include <string>

class VlmTabPropertySet : public CQuorBaseDialog {
    DECLARE_DYNAMIC(VlmTabPropertySet)
public:
    VlmTabPropertySet(const std::string& tabName, const std::string& definition, CWnd* pParent = nullptr);

    // The tab's definition on entry, the composed one after IDOK.
    std::string m_strDefinition;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The popup mask's name, empty for a mask not in the table.
    static std::string PopupMaskName(int32_t mask);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPageTagChanged();
    void OnPopupChanged();
    DECLARE_MESSAGE_MAP()

private:
    void ParseDefinition();
    void FillPopupMenus();

    std::string m_strTabName;
    int32_t m_nPageTag = -1;
    std::string m_strMarketName;
    std::string m_strPopupName;
    CComboBox m_pageTags;
    CComboBox m_markets;
    CComboBox m_popups;
};
