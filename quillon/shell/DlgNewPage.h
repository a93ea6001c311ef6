// The page manager dialog (template 10110 "新建页面"): the registered pages
// and a name field, in three modes; the open mode also deletes the chosen
// page. On OK m_page holds the chosen page.
#pragma once

#include "PageInfo.h"

#include <kxplat/Dialog.h>
#include <kxplat/ListBox.h>

#include <string>

struct KxDialogResource;

enum PageDialogMode : int { kPageDialogNew = 0, kPageDialogSaveAs = 1, kPageDialogOpen = 2 };

enum : UINT {
    IDD_NEW_PAGE = 10110,
    IDC_NEW_PAGE_LIST = 1001,
    IDC_NEW_PAGE_LABEL = 1002,
    IDC_NEW_PAGE_NAME = 1003,
    IDC_NEW_PAGE_DELETE = 1004,
};

class CQuorDlgNewPage : public CDialog {
    DECLARE_DYNAMIC(CQuorDlgNewPage)
public:
    explicit CQuorDlgNewPage(CWnd* parent);

    int m_mode = kPageDialogNew;
    std::string m_title;  // the caption; the template's when empty
    PageInfo m_page;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPageChosen();
    void OnPageDoubleClicked();
    void OnDeletePage();
    DECLARE_MESSAGE_MAP()

private:
    // The typed name when it can name a page file; else a message and empty.
    std::string CheckedName();
    CListBox m_list;
};

KxDialogResource NewPageTemplate();
