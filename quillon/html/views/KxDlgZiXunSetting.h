// Which information vendors' content is read (application profile section
// "资讯商配置", one key per vendor, 1 by default) and which one is read by
// default; the vendors are the sections of Setting\infopath.ini.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

class CKxDlgZiXunSetting : public CQuorBaseDialog {
public:
    static constexpr char kSection[] = "资讯商配置";

    explicit CKxDlgZiXunSetting(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl m_vendors;
    CComboBox m_defaultVendor;
};

// Runs the vendor dialog; true when it was closed with OK.
bool ShowZiXunSettingDlg(CWnd* parent);
