/*
 * Shows either a splash picture or a table of module versions in one dialog class, chosen by the
 * template id given to the constructor. The constructor registers the templates and texts,
 * OnInitDialog fills the chosen face, and the paint and mouse handlers branch on the same stored
 * id. The bitmap loaded during initialisation is kept in the object because OnPaint draws from it
 * at each repaint.
 */
#include "VerInfoDlg.h"

#include "ModuleVersions.h"
#include "SkinBitmap.h"
#include "SysPath.h"
#include "kxplat/CommCtrl.h"
#include "kxplat/FileSystem.h"
#include "kxplat/ListCtrl.h"
#include "kxplat/Resources.h"
#include "kxplat/Text.h"
#include "kxplat/WindowDc.h"

namespace verinfo {

// COLORREF stores its bytes as blue, green, red from the top, so this value is pure blue, not red.
constexpr COLORREF kStaticText = 0xFF0000;
constexpr size_t kHiddenVersionPrefix = 3;  // the kind letter and two digits

const KxResourceTable& Table()
{
    // Registration passes the address of this table, so it is a static local that is built on the
    // first call and outlives the dialogs.
    static const KxResourceTable table = [] {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        const DWORD text = child | ES_READONLY | ES_AUTOHSCROLL;
        KxDialogResource picture;
        picture.id = kAboutPictureTemplate;
        picture.style = WS_POPUP | WS_BORDER;
        picture.fontFace = "宋体";
        picture.cx = 200;
        picture.cy = 120;
        KxDialogResource versions;
        versions.id = kAboutVersionsTemplate;
        versions.caption = "关于...";
        versions.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        versions.fontFace = "宋体";
        versions.cx = 230;
        versions.cy = 190;
        versions.items = {
            {"Edit", kAboutTitle, "", 7, 7, 216, 12, text},
            {"Edit", kAboutVersionLabel, "", 7, 22, 216, 12, text},
            {"SysListView32", kAboutModuleList, "", 7, 36, 216, 80, child | WS_BORDER | LVS_REPORT | LVS_SINGLESEL},
            {"Edit", kAboutRights, "", 7, 120, 216, 12, text},
            {"Static", kAboutMail, "", 7, 136, 216, 10, child | SS_LEFT},
            {"Static", kAboutWeb, "", 7, 148, 216, 10, child | SS_LEFT},
            {"Button", IDOK, "确定", 173, 168, 50, 16, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        };
        KxResourceTable t;
        t.module = "About";
        t.dialogs = {picture, versions};
        // The texts are keyed by control ids, so InitVersions can use one id both to find a
        // control and to load its text.
        t.strings = {
            {kAboutTitle, "Quillon 行情分析终端"},
            {kAboutVersionLabel, "版本信息:"},
            {kAboutRights, "版权所有, 保留一切权利。"},
            {kAboutMail, "support@quillon.example"},
            {kAboutWeb, "https://www.quillon.example"},
        };
        return t;
    }();
    return table;
}

std::string ResourceText(UINT id)
{
    std::string text;
    KxLoadString(id, text);
    return text;
}

}  // namespace verinfo

void RegisterAboutResources()
{
    // The comma expression turns the call into an initialiser, so registration runs on the first
    // call only, however many dialogs are constructed.
    static const bool registered = (KxRegisterResources(&verinfo::Table()), true);
    (void)registered;
}

BEGIN_MESSAGE_MAP(CVerInfoDlg, CQuorBaseDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CVerInfoDlg::CVerInfoDlg(UINT nIDTemplate, CWnd* pParent) : CQuorBaseDialog(nIDTemplate, pParent), m_nTemplate(nIDTemplate)
{
    RegisterAboutResources();
}

CVerInfoDlg::~CVerInfoDlg() = default;

BOOL CVerInfoDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (IsPictureFace())
        return InitPicture();
    InitVersions();
    return TRUE;
}

BOOL CVerInfoDlg::InitPicture()
{
    // A picture that fails to load does not stop the dialog: it keeps the template's size and
    // OnPaint falls back to the base class.
    m_bHasPicture = LoadBitmapFile(&m_bitmap, GetSysPath(SysPathSetting) + "Splash.bmp", nullptr) != FALSE;
    if (!m_bHasPicture)
        return TRUE;
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    // SWP_NOMOVE makes the two zero coordinates ignored, so only the size changes. Centring has to
    // come afterwards, since it depends on the new size.
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    return TRUE;
}

std::vector<std::string> CVerInfoDlg::ModuleLines(const std::string& strProgramPath)
{
    std::vector<std::string> lines;
    ListModuleVersions(strProgramPath, &lines, 1);
    const size_t slash = strProgramPath.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : strProgramPath.substr(0, slash + 1);
    ListModuleVersions(folder + "*.so", &lines, 1);
    return lines;
}

std::pair<std::string, std::string> CVerInfoDlg::RowOfLine(int nNumber, const std::string& strLine)
{
    // Without a tab the whole line becomes the name and the version stays empty. With number 2,
    // "core(core.so)", a tab and "A011.20" give "2、core(core.so)" and "1.20"; a version of three
    // characters or fewer gives an empty column.
    const size_t tab = strLine.find('\t');
    const std::string version = tab == std::string::npos ? std::string() : strLine.substr(tab + 1);
    return {kx::Format("%i、", nNumber) + strLine.substr(0, tab),
            version.size() > verinfo::kHiddenVersionPrefix ? version.substr(verinfo::kHiddenVersionPrefix) : std::string()};
}

void CVerInfoDlg::InitVersions()
{
    for (UINT id : {UINT(kAboutTitle), UINT(kAboutVersionLabel), UINT(kAboutRights)})
        SetDlgItemText(int(id), verinfo::ResourceText(id).c_str());
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kAboutModuleList))) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, "程序名称", LVCFMT_LEFT, 200);
        list->InsertColumn(1, "版本号", LVCFMT_LEFT, 80);
        int number = 0;
        for (const std::string& line : ModuleLines(kx::GetProgramFilePath())) {
            const auto [name, version] = RowOfLine(++number, line);
            // The text of the second column goes to the index InsertItem returns, so name and
            // version stay on the same row.
            const int row = list->InsertItem(list->GetItemCount(), name.c_str());
            list->SetItemText(row, 1, version.c_str());
        }
    }
    // A control does not own the font it gets from SetFont, so the font is a member and must live
    // as long as the two link controls.
    m_linkFont.CreateFont(9, 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    for (UINT id : {UINT(kAboutMail), UINT(kAboutWeb)})
        if (CWnd* link = GetDlgItem(int(id))) {
            link->SetWindowText(verinfo::ResourceText(id).c_str());
            link->SetFont(&m_linkFont);
        }
    CenterWindow();
}

HBRUSH CVerInfoDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Read-only edit controls also ask for their colours as CTLCOLOR_STATIC, so the title, label
    // and rights lines turn blue along with the static links.
    if (nCtlColor == CTLCOLOR_STATIC)
        pDC->SetTextColor(verinfo::kStaticText);
    return brush;
}

void CVerInfoDlg::OnPaint()
{
    // This test comes before CPaintDC is constructed because BeginPaint validates the update
    // region, which would leave the base class nothing to paint.
    if (!IsPictureFace() || !m_bHasPicture) {
        CQuorBaseDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back before the memory DC is destroyed, since a bitmap can be selected
    // into only one DC at a time and m_bitmap is needed again at the next repaint.
    memory.SelectObject(old);
}

void CVerInfoDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    CQuorBaseDialog::OnLButtonDown(nFlags, point);
    if (IsPictureFace())
        EndDialog(IDCANCEL);
}

void CVerInfoDlg::OnRButtonDown(UINT nFlags, CPoint point)
{
    // Either mouse button closes the picture face, but here the base class sees the click only on
    // the versions face.
    if (IsPictureFace())
        EndDialog(IDCANCEL);
    else
        CQuorBaseDialog::OnRButtonDown(nFlags, point);
}
