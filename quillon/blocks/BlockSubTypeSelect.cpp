/*
 * Lets the user pick one block category and keeps its text in m_strChosen for the caller.
 * OnInitDialog fills the list from a fixed first row and the sections of both definition files,
 * and selects the first row. The OK button and a double click both end in OnOK, which reads the
 * choice.
 */
#include "BlockSubTypeSelect.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "SettingsFiles.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>

#include <cstdio>
#include <vector>

IMPLEMENT_DYNAMIC(CBlockSubTypeSelect, CQuorBaseDialog)

namespace blocksubtype {

constexpr char kAllBlockStocks[] = "全部板块股";
constexpr char kDefaultCaption[] = "板块类型选择";
constexpr int kCategoryImage = 31;
constexpr WPARAM kDoubleClick = 515;

}  // namespace blocksubtype

CBlockSubTypeSelect::CBlockSubTypeSelect(CWnd* pParent, const char* caption)
    : CQuorBaseDialog(IDD_BLOCK_SUBTYPE, pParent)
{
    RegisterBlockResources();
    char text[128];
    // A null caption selects the default one; longer texts are cut to 127 bytes.
    std::snprintf(text, sizeof text, "%s", caption ? caption : blocksubtype::kDefaultCaption);
    m_strCaption = text;
}

void CBlockSubTypeSelect::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SUBTYPE_LIST, m_categoryList);
}

BEGIN_MESSAGE_MAP(CBlockSubTypeSelect, CQuorBaseDialog)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CBlockSubTypeSelect::OnListNotify)
END_MESSAGE_MAP()

BOOL CBlockSubTypeSelect::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText(m_strCaption.c_str());
    blocks::PrepareColumn(m_categoryList);
    m_categoryList.SetListMode(16);
    std::vector<std::string> sections{blocksubtype::kAllBlockStocks};
    ReadIniKeys(nullptr, sections, GetBlockDefPath(), GetUserBlockDefPath());
    for (const std::string& section : sections)
        m_categoryList.InsertItem(m_categoryList.GetItemCount(), section.c_str(), blocksubtype::kCategoryImage);
    // Also sets the selection mark, so OK works at once with the first row.
    blocks::SelectRow(m_categoryList, 0);
    return TRUE;
}

LRESULT CBlockSubTypeSelect::OnListNotify(WPARAM wParam, LPARAM)
{
    if (wParam == blocksubtype::kDoubleClick)
        OnOK();
    return 0;
}

void CBlockSubTypeSelect::OnOK()
{
    // Without a marked row the dialog stays open. The text is copied before the base class closes
    // the window, while the list can still be read.
    const int mark = m_categoryList.GetSelectionMark();
    if (mark < 0)
        return;
    m_strChosen = m_categoryList.GetItemText(mark, 0);
    CQuorBaseDialog::OnOK();
}
