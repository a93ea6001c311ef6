#include "KxHtmlDlg.h"

#include <PageFrame.h>
#include <LetterCodec.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/Thread.h>
#include <kxplat/WidgetWindow.h>

#include <cstring>
#include <filesystem>

#include "HtmlLinks.h"

IMPLEMENT_DYNAMIC(CKxHtmlDlg, CQuorBaseDialog)

namespace {

constexpr int32_t kDownloadEvent = 1024;
constexpr size_t kIndexRequestSize = 276;
constexpr size_t kNameSize = 260;
constexpr size_t kItemHeaderSize = kNameSize + 4;

CKxHtmlDlg* g_htmlDlg = nullptr;

// The program's only tab.
const HtmlTabItem& AddUserTab()
{
    static const HtmlTabItem tab{HtmlTabItem::kLocal | HtmlTabItem::kResource, "添加账户",
                                 std::to_string(CKxHtmlDlg::kAddUserPage)};
    return tab;
}

// A kind-9 name: relative, inside the program folder, and none of the
// program's own files (its program, libraries and settings).
bool IsSafeDownloadName(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    std::string lower;
    for (size_t i = 0; i < name.size(); i += kx::CharLength(name, i)) {
        const std::string piece = name.substr(i, kx::CharLength(name, i));
        lower += piece.size() == 1 ? std::string(1, char(std::tolower(static_cast<unsigned char>(piece[0])))) : piece;
    }
    std::string part;
    for (size_t i = 0; i <= lower.size(); ++i) {
        if (i == lower.size() || lower[i] == '\\' || lower[i] == '/') {
            if (part == ".." || part == ".")
                return false;
            part.clear();
        } else {
            part += lower[i];
        }
    }
    const std::string ext = kx::ExtensionOf(lower);
    const std::string file = kx::FileNameOf(lower);
    return ext != "so" && ext != "dll" && ext != "exe" && file != kx::FileNameOf(kx::GetProgramFilePath())
           && lower.rfind("setting\\", 0) != 0 && lower.rfind("setting/", 0) != 0;
}

bool WriteDownloadFile(const std::string& path, const uint8_t* data, size_t length)
{
    kx::CreateFolderChain(kx::FolderOf(path));
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::shareDenyNone))
        return false;
    const bool written = file.Write(data, UINT(length));
    file.Close();
    return written;
}

}  // namespace

std::vector<uint8_t> BuildIndexDownloadRequest(const std::string& target)
{
    std::vector<uint8_t> request(kIndexRequestSize, 0);
    const uint16_t type = 8;
    std::memcpy(request.data(), &type, sizeof type);
    request[2] = AdvanceInfoRequestIndex();
    std::memcpy(request.data() + 16, target.data(), std::min(target.size(), kNameSize));
    return request;
}

void HtmlTabItem::Open(CKxHtmlDlg* dialog, std::string address) const
{
    if (!dialog)
        return;
    if (flags & kLocal) {
        if ((flags & kResource) && dialog->EnsureView())
            dialog->GetView()->LoadFromResource(UINT(atoi(target.c_str())));
        return;
    }
    if (flags & kIndexDownload) {
        const std::vector<uint8_t> request = BuildIndexDownloadRequest(target);
        if (GetActiveChildFrame(nullptr))
            address = InfoServerUrl("info/Info.dll?");
        address += "QuorDownIndexCommand";
        address += char(request[2]);
        address += "&" + EncodeMarkedText(request.data(), request.size());
    } else if (address.empty()) {
        address = target;
    }
    dialog->Navigate(address);
}

std::vector<std::string> SaveDownloadBlock(const uint8_t* block, size_t size)
{
    std::vector<std::string> written;
    if (!block || size < 20)
        return written;
    uint16_t kindWord;
    int32_t count;
    std::memcpy(&kindWord, block, sizeof kindWord);
    std::memcpy(&count, block + 16, sizeof count);
    const int kind = kindWord & 0x0F;
    if ((kind != 8 && kind != 9) || count < 0)
        return written;
    size_t at = 20;
    for (int32_t i = 0; i < count; ++i) {
        if (size - at < kItemHeaderSize)
            break;
        const char* nameField = reinterpret_cast<const char*>(block + at);
        const size_t nameLength = strnlen(nameField, kNameSize);
        uint32_t length;
        std::memcpy(&length, block + at + kNameSize, sizeof length);
        const size_t dataAt = at + kItemHeaderSize;
        // A name without its NUL, or data past the block, ends the block.
        if (nameLength == kNameSize || length > size - dataAt)
            break;
        const std::string name(nameField, nameLength);
        const uint8_t* data = block + dataAt;
        at = dataAt + length + 1;
        std::string path;
        if (kind == 9) {
            if (!IsSafeDownloadName(name)) {
                WriteRunLog("HTML: download item refused: " + name);
                continue;
            }
            path = kx::GetProgramFolder() + name;
        } else {
            path = GetSysPath(SysPathSelfTemp) + MakeUniqueFileName(kx::FileNameOf(name));
        }
        if (WriteDownloadFile(path, data, length))
            written.push_back(path);
        if (at > size)
            break;
    }
    return written;
}

void CHtmlDlgTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult)
{
    if (auto* dialog = dynamic_cast<CKxHtmlDlg*>(GetParent()))
        dialog->OpenSelectedTab();
    if (pResult)
        *pResult = 0;
}

int CHtmlDlgTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo)
{
    return CQuorDrawTabCtrl::HitTest(pHitTestInfo) >= 0 ? 0 : -1;
}

BEGIN_MESSAGE_MAP(CKxHtmlDlg, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgDownloadOtherData, &CKxHtmlDlg::OnDownloadData)
END_MESSAGE_MAP()

CKxHtmlDlg::CKxHtmlDlg(CWnd* pParent, CKxHtmlDlg** ppHolder) : CQuorBaseDialog(IDD, pParent)
{
    RegisterHtmlResources();
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(ppHolder);
    if (ppHolder)
        *ppHolder = this;
    Create(IDD, pParent);
}

CKxHtmlDlg::~CKxHtmlDlg() = default;

BOOL CKxHtmlDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kTabId, this);
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPSTR>(AddUserTab().text.c_str());
    item.lParam = reinterpret_cast<LPARAM>(&AddUserTab());
    m_tab.InsertItem(0, &item);
    m_tab.SetCurSel(0);
    EnsureView();
    return TRUE;
}

CKxHtmlView* CKxHtmlDlg::EnsureView()
{
    if (m_pView)
        return m_pView;
    auto* view = new CKxHtmlView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), this, kViewId)) {
        return nullptr;  // a failed creation leaves no window and frees itself
    }
    m_pView = view;
    view->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    view->m_pOwner = this;
    // The page lies over the tab control, which came first and so stands above it.
    ::SetWindowPos(view->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    view->MoveWindow(GetPageRect());
    view->OnInitialUpdate();
    OpenSelectedTab();
    return m_pView;
}

CRect CKxHtmlDlg::GetPageRect()
{
    if (!m_tab.GetSafeHwnd())
        return CRect();
    CRect rect;
    m_tab.GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect tab;
    m_tab.GetItemRect(0, &tab);
    rect.top += tab.Height() + 2;
    return rect;
}

void CKxHtmlDlg::OpenSelectedTab()
{
    const int selected = m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : -1;
    if (selected < 0)
        return;
    TCITEM item;
    item.mask = TCIF_PARAM;
    if (m_tab.GetItem(selected, &item) && item.lParam)
        reinterpret_cast<const HtmlTabItem*>(item.lParam)->Open(this, {});
}

void CKxHtmlDlg::Navigate(const std::string& address)
{
    if (m_pView && !address.empty())
        m_pView->Navigate2(address.c_str());
}

void CKxHtmlDlg::OnExpressCommand(const std::string& argument)
{
    const std::vector<uint8_t> record = BuildExpressRequest(argument);
    if (CPageFrame* frame = GetActiveChildFrame(nullptr))
        frame->SendMessage(g_msgZiXunDataRequest, WPARAM(record.size()), reinterpret_cast<LPARAM>(record.data()));
}

void CKxHtmlDlg::OnAddUserCommand(const std::string& query)
{
    const std::vector<uint8_t> record = BuildAddUserRequest(query);
    if (CPageFrame* frame = GetActiveChildFrame(nullptr))
        frame->SendMessage(g_msgZiXunDataRequest, WPARAM(record.size()), reinterpret_cast<LPARAM>(record.data()));
}

LRESULT CKxHtmlDlg::OnDownloadData(WPARAM, LPARAM lParam)
{
    const auto* notice = reinterpret_cast<const CommNotify*>(lParam);
    if (!notice || notice->event != kDownloadEvent || !notice->text || notice->totalLength <= 0)
        return 0;
    const auto* block = static_cast<const uint8_t*>(notice->text);
    const std::vector<std::string> written = SaveDownloadBlock(block, size_t(notice->totalLength));
    if ((block[0] & 0x0F) == 8 && !written.empty() && m_pView)
        m_pView->Navigate2(("file://" + kx::ToNativePath(written.front())).c_str());
    return 0;
}

void CKxHtmlDlg::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (cx + cy == 0 || !m_tab.GetSafeHwnd())
        return;
    m_tab.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pView && m_pView->GetSafeHwnd()) {
        m_pView->MoveWindow(GetPageRect());
        m_pView->Invalidate();
    }
}

void CKxHtmlDlg::OnDestroy()
{
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->DestroyWindow();
    m_pView = nullptr;
    CQuorBaseDialog::OnDestroy();
}

void CKxHtmlDlg::OnCancel() { DestroyWindow(); }

CKxHtmlDlg* GetHtmlDlg() { return g_htmlDlg; }

CDialog* ShowHtmlDlg(int nCmdShow)
{
    if (g_htmlDlg && g_htmlDlg->GetSafeHwnd()) {
        g_htmlDlg->AnimateShowWindow(nCmdShow);
        return g_htmlDlg;
    }
    CWinThread* thread = AfxGetThread();
    CWnd* parent = thread ? thread->m_pMainWnd : nullptr;
    new CKxHtmlDlg(parent, &g_htmlDlg);
    if (g_htmlDlg && !g_htmlDlg->GetSafeHwnd()) {
        delete g_htmlDlg;
        g_htmlDlg = nullptr;
    }
    return g_htmlDlg;
}
