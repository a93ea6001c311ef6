// "预警设置": the conditions of the price alarm ("预警条件": which kinds are
// on and their thresholds), the watched stocks with their break prices and
// whether the alarm list pops up ("指定品种"), and the break-price dialog
// "修改绝对预警条件".
#pragma once

#include "QuoteAlarmManager.h"

#include <KxPropertySheetBase.h>
#include <QuorBaseDialog.h>
#include <QuorPropertyPage.h>
#include <RegisteredMessages.h>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

struct tagMSG;

// True when every character is a digit, at most one "." or a leading "-";
// an empty text passes.
bool IsAlarmNumberText(const std::string& text);

class CHQAlarmSetPageCon : public CQuorPropertyPage {
    DECLARE_DYNAMIC(CHQAlarmSetPageCon)
public:
    CHQAlarmSetPageCon();

    void SetEngine(CQuoteAlarmManager* engine) { m_pEngine = engine; }
    // Checks every ticked field first: on an invalid one its message shows
    // and nothing changes. Then kinds and thresholds go to the engine and
    // the engine to its file. False when the sheet must stay open.
    bool ApplyConditions();

    BOOL OnInitDialog() override;

protected:
    void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    CQuoteAlarmManager* m_pEngine = nullptr;
};

class CHQAlarmSetPageStock : public CQuorPropertyPage {
    DECLARE_DYNAMIC(CHQAlarmSetPageStock)
public:
    CHQAlarmSetPageStock();

    // The working copy of the watch list and the pop-up flag.
    void LoadFrom(CQuoteAlarmManager* engine);
    std::vector<QuoteAlarmEntry>& WorkingList() { return m_entries; }
    int32_t PopUpValue() const { return m_popUp; }
    CListCtrl& List() { return m_list; }
    // Adds the stock as the keyboard wizard's choice does.
    void AddStock(const StockCodeInfo* stock);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnAdd();
    void OnDelete();
    void OnEdit();
    void OnClearAll();
    void OnPopUp();
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillRows();
    void EnableButtons();
    // The selected row, or -1 after the warning.
    int SelectedRow();
    bool OfferToWizard(MSG* message);

    CQuoteAlarmManager* m_pEngine = nullptr;
    std::vector<QuoteAlarmEntry> m_entries;
    int32_t m_popUp = 0;
    CListCtrl m_list;
    CImageList m_images;
};

class CDlgHQAlarmParam : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgHQAlarmParam)
public:
    CDlgHQAlarmParam(QuoteAlarmEntry& entry, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double m_upper = 0;
    double m_lower = 0;

private:
    // The price of the edit, or false after its message.
    bool ReadPrice(UINT edit, const char* invalid, const char* negative, double& price);

    QuoteAlarmEntry& m_entry;
};

class CHQAlarmSetSheet : public CKxPropertySheetBase {
    DECLARE_DYNAMIC(CHQAlarmSetSheet)
public:
    CHQAlarmSetSheet(const char* caption, CWnd* pParent, UINT firstPage, CQuoteAlarmManager* engine);

    CHQAlarmSetPageCon m_pageCon;
    CHQAlarmSetPageStock m_pageStock;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CQuoteAlarmManager* m_pEngine;
};
