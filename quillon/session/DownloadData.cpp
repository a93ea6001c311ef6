#include "DownloadData.h"

#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>

#include <cstdlib>

namespace downloaddata {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

KxDialogResource PageTemplate(UINT id, const char* caption)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_CHILD | WS_CAPTION;
    dialog.fontFace = "宋体";
    dialog.cx = 250;
    dialog.cy = 130;
    return dialog;
}

KxDialogItem Label(const char* text, short y)
{
    return {"Static", 0xFFFF, text, 10, short(y + 2), 62, 10, kChild | SS_RIGHT, 0};
}

// The installation kinds of the setup page, as the job runner numbers them.
struct SetupKind {
    UINT button;
    uint8_t kind;
};
constexpr SetupKind kSetupKinds[] = {{IDC_SETUP_DAY, 0}, {IDC_SETUP_MINUTE, 1}, {IDC_SETUP_FINANCE, 3}};

// A date of the build page: yyyymmdd or 0 when the text is none.
int32_t ParseDate(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' && value >= 19000101 && value <= 29991231 ? int32_t(value) : 0;
}

}  // namespace downloaddata

KxDialogResource DataSetupPageTemplate()
{
    using namespace downloaddata;
    KxDialogResource dialog = PageTemplate(IDD_DATA_SETUP_PAGE, "数据安装");
    const DWORD radio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
    dialog.items = {
        Label("数据文件：", 12),
        {"Edit", IDC_SETUP_PATH, "", 76, 12, 164, 13, kEdit, 0},
        Label("数据类型：", 34),
        {"Button", IDC_SETUP_DAY, "日线数据", 76, 34, 52, 12, radio | WS_GROUP, 0},
        {"Button", IDC_SETUP_MINUTE, "分钟数据", 132, 34, 52, 12, radio, 0},
        {"Button", IDC_SETUP_FINANCE, "财务数据", 188, 34, 52, 12, radio, 0},
        {"Button", IDC_SETUP_START, "开始安装", 190, 108, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource DataBuildPageTemplate()
{
    using namespace downloaddata;
    KxDialogResource dialog = PageTemplate(IDD_DATA_BUILD_PAGE, "数据生成");
    dialog.items = {
        Label("开始日期：", 12),
        {"Edit", IDC_BUILD_FIRST_DATE, "", 76, 12, 70, 13, kEdit | ES_NUMBER, 0},
        Label("结束日期：", 32),
        {"Edit", IDC_BUILD_LAST_DATE, "", 76, 32, 70, 13, kEdit | ES_NUMBER, 0},
        Label("生成到：", 52),
        {"Edit", IDC_BUILD_TARGET, "", 76, 52, 164, 13, kEdit, 0},
        {"Button", IDC_BUILD_MINUTES, "分钟数据", 76, 74, 60, 12, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_BUILD_START, "开始生成", 190, 108, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

// ---------------------------------------------------------------- pages
CDataJobPage::CDataJobPage(UINT templateId, HWND jobWindow)
    : CQuorPropertyPage(templateId, 0), m_jobWindow(jobWindow)
{
}

std::string CDataJobPage::ItemText(UINT id)
{
    std::string text;
    GetDlgItemText(int(id), text);
    return text;
}

BOOL CDataJobPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != StartButton() || HIWORD(wParam) != BN_CLICKED)
        return CQuorPropertyPage::OnCommand(wParam, lParam);
    DataJobRecord job;
    if (MakeJob(job))
        ::SendMessage(m_jobWindow, g_msgDownloadData, JobMessage(), reinterpret_cast<LPARAM>(&job));
    else
        ::MessageBox(m_hWnd, "请填写完整的数据设置!", "提示", MB_OK | MB_ICONWARNING);
    return TRUE;
}

CDataSetupPage::CDataSetupPage(HWND jobWindow) : CDataJobPage(IDD_DATA_SETUP_PAGE, jobWindow) {}

BOOL CDataSetupPage::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    CheckDlgButton(IDC_SETUP_DAY, BST_CHECKED);
    return TRUE;
}

bool CDataSetupPage::MakeJob(DataJobRecord& job)
{
    job.path = ItemText(IDC_SETUP_PATH);
    if (job.path.empty())
        return false;
    job.flags = kJobInstall;
    job.options = {0, 0, 0, 255};
    for (const auto& kind : downloaddata::kSetupKinds)
        if (IsDlgButtonChecked(int(kind.button)) == BST_CHECKED)
            job.options[0] = kind.kind;
    return true;
}

CDataBuildPage::CDataBuildPage(HWND jobWindow) : CDataJobPage(IDD_DATA_BUILD_PAGE, jobWindow) {}

bool CDataBuildPage::MakeJob(DataJobRecord& job)
{
    using downloaddata::ParseDate;
    job.startDate = ParseDate(ItemText(IDC_BUILD_FIRST_DATE));
    const int32_t lastDate = ParseDate(ItemText(IDC_BUILD_LAST_DATE));
    job.outputPath = ItemText(IDC_BUILD_TARGET);
    if (!job.startDate || lastDate < job.startDate || job.outputPath.empty())
        return false;
    job.flags = kJobGenerate;
    job.span = lastDate;  // a span past 9999999 is the last date itself
    job.minuteFlag = IsDlgButtonChecked(IDC_BUILD_MINUTES) == BST_CHECKED ? 1 : 0;
    return true;
}

// ---------------------------------------------------------------- the sheet
CDownloadData::CDownloadData(LPCSTR caption, CWnd* parent, UINT startPage)
    : CKxPropertySheetBase(caption, parent, startPage), m_jobWindow(parent ? parent->GetSafeHwnd() : HWND())
{
}

CDownloadData::~CDownloadData() = default;

void CDownloadData::AddPages()
{
    m_pages.push_back(std::make_unique<CDataSetupPage>(m_jobWindow));
    m_pages.push_back(std::make_unique<CDataBuildPage>(m_jobWindow));
    for (const auto& page : m_pages)
        AddPage(page.get());
}
