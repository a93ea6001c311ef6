#include "VlmPrompList.h"

#include <HtmlLinks.h>
#include <InfoBrowserServices.h>
#include <InfoItemFiles.h>
#include <InfoListLook.h>
#include <InfoTreeDisp.h>
#include <InfoUserRights.h>
#include <PageFrame.h>
#include <LetterCodec.h>
#include <RegisteredMessages.h>
#include <SpecialInfoList.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace {

constexpr char kPromptSection[] = "PROMP";
constexpr char kPromptFile[] = "PrompList.dat";
constexpr char kSystemInfoSection[] = "_系统信息_";
constexpr int32_t kPromptSiteNumber = 2;
constexpr DWORD kPromptSlotChars = 4095;
constexpr WPARAM kGradeWizardOffset = 108;
constexpr LPARAM kGradeWizardCode = 38;
constexpr int kTitleColumnMargin = 20;
constexpr int kImageSize = 16;
constexpr int kImageGrow = 3;
constexpr COLORREF kImageMask = RGB(255, 255, 255);
constexpr char kContentListMode = 21;
constexpr int kPromptImage = 0;

// The prompts' image: a folded note with a red corner, on the mask colour.
void DrawPromptImage(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kImageMask);
    CPen outline(PS_SOLID, 1, RGB(64, 64, 64));
    CBrush paper(RGB(255, 248, 200));
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&paper);
    dc.Rectangle(2, 2, 14, 15);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.FillSolidRect(10, 2, 4, 4, RGB(220, 0, 0));
    for (int y = 7; y <= 12; y += 2)
        dc.FillSolidRect(4, y, 7, 1, RGB(96, 96, 96));
}

KxResourceTable MakePromptListResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxDialogResource dialog;
    dialog.id = CVlmPrompList::IDD;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = 435;
    dialog.cy = 194;
    dialog.items = {KxDialogItem{"SysListView32", CVlmPrompList::kListId, "", 0, 0, 435, 194,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, 0}};
    table.dialogs = {dialog};
    KxPictureResource picture;
    picture.id = CVlmPrompList::kPromptImages;
    picture.draw = DrawPromptImage;
    picture.width = kImageSize;
    picture.height = kImageSize;
    picture.transparent = kImageMask;
    table.bitmaps = {picture};
    return table;
}

void RegisterPromptListResources()
{
    static const KxResourceTable table = MakePromptListResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

bool ReadPromptSlot(const std::string& path, int slot, PromptRecord& record)
{
    std::string text(kPromptSlotChars + 1, '\0');
    const DWORD length = GetPrivateProfileString(kPromptSection, std::to_string(slot).c_str(), "", text.data(),
                                                 DWORD(text.size()), path.c_str());
    if (length == 0)
        return false;
    std::vector<uint8_t> decoded(length / 2 + 1, 0);
    const size_t size = DecodeProfileText(text.data(), length, decoded.data(), decoded.size() - 1);
    std::copy_n(decoded.begin(), std::min(size, PromptRecord::kSize), record.bytes.begin());
    return true;
}

// A key written to the tree file stays one key of its line.
bool IsPlainTreeKey(const std::string& key) { return !key.empty() && key.find_first_of("=[]\r\n") == std::string::npos; }

}  // namespace

int32_t PromptRecord::EntryIndex() const { return kx::ReadAt<int32_t>(bytes.data(), 16); }
int32_t PromptRecord::Date() const { return kx::ReadAt<int32_t>(bytes.data(), 87); }
int32_t PromptRecord::Time() const { return kx::ReadAt<int32_t>(bytes.data(), 91); }
int32_t PromptRecord::Grade() const { return kx::ReadAt<int32_t>(bytes.data(), 283); }

std::string PromptRecord::FilePath() const
{
    const char* text = reinterpret_cast<const char*>(bytes.data() + 20);
    return std::string(text, strnlen(text, 87 - 20));
}

std::string PromptRecord::Title() const
{
    const char* text = reinterpret_cast<const char*>(bytes.data() + 95);
    return std::string(text, strnlen(text, 64));
}

std::string PromptRecord::ListText() const
{
    const int32_t date = Date();
    const int32_t time = Time();
    return kx::Format("%4d年%02d月%02d日%02d:%02d:%02d  ", date / 10000, date / 100 % 100, date % 100, time / 10000,
                      time / 100 % 100, time % 100)
           + Title();
}

std::string PromptRecord::ItemName() const
{
    const std::string name = kx::FileNameOf(FilePath());
    return name.substr(0, name.rfind('.'));
}

std::vector<PromptRecord> ReadPromptFile(const std::string& path)
{
    std::vector<PromptRecord> records;
    if (path.empty())
        return records;
    const int count = int(GetPrivateProfileInt(kPromptSection, "LISTCOUNT", 0, path.c_str()));
    const int next = int(GetPrivateProfileInt(kPromptSection, "LIST", 0, path.c_str()));
    std::vector<int> slots;
    for (int slot = next - 1; slot >= 0; --slot)
        slots.push_back(slot);
    for (int slot = count - 1; slot >= next && slot >= 0; --slot)
        slots.push_back(slot);
    for (const int slot : slots)
        if (PromptRecord record; ReadPromptSlot(path, slot, record))
            records.push_back(record);
    return records;
}

std::string PromptFilePath()
{
    const std::string folder = GetItemTempFolder(kPromptSiteNumber, GetKeptLoginUser());
    return folder.empty() ? std::string() : folder + kPromptFile;
}

BEGIN_MESSAGE_MAP(CVlmPrompList, CQuorBaseDialog)
    ON_NOTIFY(NM_DBLCLK, CVlmPrompList::kListId, &CVlmPrompList::OnDblClkList)
END_MESSAGE_MAP()

CVlmPrompList::CVlmPrompList(CWnd* pParent) : CQuorBaseDialog(IDD, pParent) { RegisterPromptListResources(); }

CVlmPrompList::~CVlmPrompList() = default;

BOOL CVlmPrompList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    CenterWindow();
    SetWindowText("信息列表");
    LoadPrompts();
    return TRUE;
}

// The list mode first: it sets its own images and face, which the prompt
// pictures and the display settings then replace.
void CVlmPrompList::ApplyListLook()
{
    m_list.SetListMode(kContentListMode);
    if (!m_images.GetSafeHandle())
        m_images.Create(kPromptImages, kImageSize, kImageGrow, kImageMask);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    ApplyInfoListLook(m_list);
    m_list.ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
}

void CVlmPrompList::LoadPrompts()
{
    ApplyListLook();
    m_list.DeleteAllItems();
    m_records.clear();
    while (m_list.DeleteColumn(0)) {
    }
    CRect client;
    GetClientRect(&client);
    m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, client.Width() - kTitleColumnMargin);
    if (!GetActiveChildFrame(nullptr))
        return;
    std::vector<PromptRecord> records = ReadPromptFile(PromptFilePath());
    // The list sorts by its text, descending: the latest prompt first.
    std::stable_sort(records.begin(), records.end(),
                     [](const PromptRecord& a, const PromptRecord& b) { return a.ListText() > b.ListText(); });
    for (const PromptRecord& record : records) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), record.ListText().c_str(), kPromptImage);
        m_records.push_back(std::make_unique<PromptRecord>(record));
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_records.back().get()));
    }
}

void CVlmPrompList::OnDblClkList(NMHDR*, LRESULT* result)
{
    *result = 0;
    OpenSelectedPrompt();
}

void CVlmPrompList::OpenSelectedPrompt()
{
    const int row = m_list.GetSelectionMark();
    const auto* record = row >= 0 ? reinterpret_cast<const PromptRecord*>(m_list.GetItemData(row)) : nullptr;
    if (!record)
        return;
    if (record->Grade() != 0 && GetInfoUserRights().IsGradeDenied(record->Grade())) {
        const int answer = ::MessageBox(m_hWnd, "您目前的级别已经不够看该条资讯，是否马上提升你的级别？", "提示",
                                        MB_YESNO | MB_ICONQUESTION);
        if (CPageFrame* frame = GetActiveChildFrame(nullptr); answer == IDYES && frame)
            frame->PostMessage(g_msgGetQuorMain, g_msgGetQuorMain + kGradeWizardOffset, kGradeWizardCode);
        return;
    }
    const std::string name = record->ItemName();
    if (!IsPlainTreeKey(name))
        return;
    CDlgKxInfoDataBrowse* browser = ShowInfoTreePage(InfoListRequest{});
    const std::string treeFile = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString(kSystemInfoSection, name.c_str(), (name + "\\" + name + ";" + name + "\\%s").c_str(),
                              treeFile.c_str());
    OpenSpecialInfoList(name, kSystemInfoSection, browser ? browser->GetSafeHwnd().id : 0);
    InfoEntryToOpenIndex() = record->EntryIndex();
    EndDialog(IDOK);
}
