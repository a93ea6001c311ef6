#include "ViewInfo.h"

#include "InfoPageRules.h"
#include "InfoTextCtrl.h"

#include <IndexMinuteSeries.h>
#include <InfoCommands.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <PageFrame.h>
#include <KxHtmlManView.h>
#include <KxIEView.h>
#include <PublicData.h>
#include <QuorCoolTab.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Print.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

namespace {

constexpr uint32_t kInfoStripStyle = 0x88000;
constexpr uint32_t kInfoStripMultiRow = 0x4000;
constexpr int32_t kF10PageKind = 80;
constexpr int32_t kInformationSubPage = 96;
constexpr int32_t kFeaturedSubPage = 101;
constexpr uint32_t kFundamentalFlag = 0x20000;
// The embedded F10 browser shows the page menu on a right click.
constexpr uint32_t kEmbeddedBrowserFlags = 0x20006;
constexpr const char* kUserDefInfoFile = "userdefinfo.ini";
constexpr const char* kBrowserTitle = "[个股资料]";
// The vendor button is a left item of a kind the strip only reports back.
constexpr int32_t kVendorButtonKind = 0x2000000;
void* const kVendorButtonData = reinterpret_cast<void*>(uintptr_t(kInfoVendorButton));
constexpr UINT kIgnoredCommands[] = {16130, 16131, 16132, 16133, 33161, 33162, 33165, 33166};

std::string InfoPathFile() { return GetSysPath(SysPathSetting) + kDefaultInfoSettingsFile; }

std::vector<std::string> InfoVendors()
{
    std::vector<std::string> names;
    ReadProfileSectionNames(nullptr, names, InfoPathFile().c_str());
    return names;
}

}  // namespace

CViewInfo::CViewInfo() = default;
CViewInfo::~CViewInfo() = default;

int CViewInfo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CViewCutPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateChildren();
    return 0;
}

void CViewInfo::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    CreateChildren();
}

void CViewInfo::CreateChildren()
{
    if (m_pTabStrip || m_pTextView)
        return;
    m_pTabStrip = CQuorCoolTab::CreateCoolTab(this, kInfoStripStyle);
    if (m_pTabStrip) {
        CPublicData* settings = GetPublicData();
        m_pTabStrip->SetFontItem(settings ? settings->GetFontItem(kInfoFontItem) : nullptr);
        // The strip's menu button lists the tabs ("%i、%s") and selects the chosen one.
        m_pTabStrip->ModifyStyleWord(0, kTabMenuButton | kInfoStripMultiRow);
        if (InfoVendors().size() > 1)
            m_pTabStrip->InsertItem(kTabInsertLeftItem, -1, "配置^", kVendorButtonKind, kVendorButtonData);
    }
    m_keyFormat = kF10KeyFormat;
    m_pTextView = std::make_unique<CInfoTextCtrl>();
    CRect client;
    GetClientRect(&client);
    if (!m_pTextView->CreateView(this, client))
        m_pTextView.reset();
}

void CViewInfo::RecalcLayout()
{
    CRect client;
    GetClientRect(&client);
    const bool browser = m_browserState != 0;
    const bool stripShown = m_pTabStrip && !(browser && m_tabMode == 0);
    int top = client.top;
    if (m_pTabStrip) {
        m_pTabStrip->ShowWindow(stripShown ? SW_SHOW : SW_HIDE);
        if (stripShown) {
            const int height = m_pTabStrip->IsListMode() ? client.Height() : m_pTabStrip->GetBarSize();
            m_pTabStrip->MoveWindow(client.left, top, client.Width(), height);
            top += height;
        }
    }
    const CRect below(client.left, std::min<int>(top, client.bottom), client.right, client.bottom);
    if (m_pTextView) {
        m_pTextView->ShowWindow(browser ? SW_HIDE : SW_SHOW);
        if (!browser)
            m_pTextView->MoveWindow(below);
    }
    if (m_pBrowser) {
        m_pBrowser->ShowWindow(browser ? SW_SHOW : SW_HIDE);
        if (browser)
            m_pBrowser->MoveWindow(m_tabMode == 0 ? client : below);
    }
}

void CViewInfo::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (cx + cy != 0)
        RecalcLayout();
}

const InfoRecord* CViewInfo::GetSelectedEntry() const
{
    if (!m_pTabStrip || m_entries.empty())
        return nullptr;
    const int selected = m_pTabStrip->GetCurSel();
    CoolTabItem* item = selected >= 0 ? m_pTabStrip->GetItem(selected) : nullptr;
    return item ? static_cast<const InfoRecord*>(item->Data) : nullptr;
}

void CViewInfo::EnterBrowserState()
{
    m_browserState = 1;
    RecalcLayout();
}

void CViewInfo::EnterTextState()
{
    m_browserState = 0;
    RecalcLayout();
}

PacketBuffer CViewInfo::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    return BuildPageRequest(serial, length);
}

bool CViewInfo::UserDefRequest(std::string& text)
{
    std::string keyName;
    const std::string entry =
        GetUserDefInfoEntry(kUserDefInfoFile, m_pageItem.value1 - (kFirstUserDefSubPage + 1), keyName);
    if (entry.empty())
        return false;
    m_titleText = keyName;
    const UserDefTarget target = SplitUserDefEntry(entry);
    if (target.openInBrowser) {
        EnterBrowserState();
        OpenUrl(target.text, m_addressBar);
        return false;
    }
    EnterTextState();
    text = target.text;
    return true;
}

PacketBuffer CViewInfo::BuildPageRequest(int serial, int16_t* length)
{
    *length = 0;
    if (!ActivePageFrame())
        return nullptr;
    const int32_t subPage = m_pageItem.value1;
    const InfoRecord* entry = nullptr;
    uint16_t type = 0x0502;
    std::string keyText = m_keyFormat;
    StockCode code = m_pageItem.code;
    if (subPage == kInformationSubPage || subPage == kFeaturedSubPage || m_tabMode != 0) {
        entry = GetSelectedEntry();
        const std::string codeText = TrimBlanks(code.GetCodeString());
        StockCodeInfo* stock = GetStockByCodeText(codeText.c_str(), code.marketType, LookupByCode | LookupNoDefault, false);
        if (!stock)
            return nullptr;
        m_titleText = stock->GetName();
        EnterTextState();
        type = entry ? 0x0503 : 0x0502;
        const std::string key = ReplacePlaceholders(m_keyFormat, GetInfoMarketName(stock->code.marketType));
        const std::string value =
            TrimBlanks(ReadProfileStringGrow(GetInfoVendor().c_str(), key.c_str(), "", InfoPathFile().c_str()));
        if (FindText(value, "http:") != std::string::npos && FindText(value, "%s") != std::string::npos) {
            EnterBrowserState();
            SetUrlTemplate(ReplacePlaceholders(value, codeText));
            OpenUrl(m_urlTemplate, 0);
            if (m_pTextView)
                m_pTextView->SendMessage(kInfoTabTextMessage, 0, 0);
            return nullptr;
        }
    } else if (subPage == kInfoBrowserSubPage) {
        EnterBrowserState();
        GetHtmlManView();
        RecalcLayout();
        return nullptr;
    } else if (subPage >= kFirstUserDefSubPage && subPage <= kLastUserDefSubPage) {
        if (!UserDefRequest(keyText))
            return nullptr;
        type = 0x0504;
    } else {
        return nullptr;
    }
    if (m_pTextView) {
        m_pTextView->SendMessage(kInfoTabTextMessage, 0, 0);
        m_pTextView->SendMessage(kInfoTabTextMessage, kInfoTabSetStock, reinterpret_cast<LPARAM>(&m_pageItem.code));
    }
    StockCode converted = code;
    ToExchangeIndexCode(code, converted);
    const std::vector<uint8_t> record =
        BuildInfoRequest(type == 0x0504 ? nullptr : &converted, uint8_t(serial), type, keyText,
                         int32_t(RequesterKey()), entry, "", "", kDefaultInfoSettingsFile);
    UpdateCaption(0);
    if (record.empty())
        return nullptr;
    PacketBuffer buffer(new uint8_t[record.size()]);
    std::memcpy(buffer.get(), record.data(), record.size());
    *length = int16_t(record.size());
    return buffer;
}

void CViewInfo::RequestAll()
{
    const int serial = AdvanceRequestSerial(1);
    int16_t length = 0;
    PacketBuffer record = BuildPageRequest(serial, &length);
    if (record && length > 0) {
        if (CPageFrame* frame = ActivePageFrame())
            frame->SendDataRequest(record.get(), length, 1, 0);
        return;
    }
    const int32_t subPage = m_pageItem.value1;
    if (m_tabMode == 0 && (subPage == kInfoBrowserSubPage || (subPage == kEmbeddedF10SubPage && !m_pTextView)))
        OpenUrl("", subPage == kEmbeddedF10SubPage ? 0 : m_addressBar);
}

LRESULT CViewInfo::HandlePageData(WPARAM, const CommNotify* notify)
{
    if (!m_pTextView)
        return 0;
    return m_pTextView->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
}

int CViewInfo::OnIndexAnswer(int kind, const CommNotify* notify)
{
    if (!OnInfoPathAnswer(kind, notify, &m_entries, nullptr))
        return 0;
    FillIndexTabs(TRUE);
    RecalcLayout();
    return 1;
}

void CViewInfo::FillIndexTabs(BOOL request)
{
    if (!m_pTabStrip)
        return;
    m_pTabStrip->DeleteAllItems();
    for (const std::unique_ptr<InfoRecord>& entry : m_entries)
        m_pTabStrip->InsertItem(0, m_pTabStrip->GetItemCount(), entry->Title(), -1, entry.get());
    const int count = static_cast<int>(m_entries.size());
    const int position = m_tabPosition >= 0 && m_tabPosition < count ? m_tabPosition : 0;
    if (count > 1)
        m_tabPosition = 0;
    m_pTabStrip->SetCurSel(position, TRUE);
    if (request && !m_pTabStrip->IsListMode())
        RequestSelectedContent();
}

void CViewInfo::RequestSelectedContent()
{
    if (!m_pTabStrip || m_pTabStrip->GetCurSel() < 0)
        return;
    EnterTextState();
    if (m_tabMode == 2) {
        m_tabMode = 1;
        EnterBrowserState();
        m_pTabStrip->SetCurSel(-1);
        return;
    }
    if (!GetSelectedEntry())
        return;
    if (m_pTextView)
        m_pTextView->SendMessage(kInfoTabTextMessage, kInfoTabClearText, 0);
    int16_t length = 0;
    PacketBuffer record = BuildPageRequest(AdvanceRequestSerial(1), &length);
    if (record && length > 0)
        if (CPageFrame* frame = ActivePageFrame())
            frame->SendDataRequest(record.get(), length, 1, 0);
}

void CViewInfo::ChooseVendor()
{
    const std::vector<std::string> vendors = InfoVendors();
    const std::string current = GetInfoVendor();
    CMenu menu;
    menu.CreatePopupMenu();
    for (size_t i = 0; i < vendors.size(); ++i)
        menu.AppendMenu(MF_STRING | (kx::EqualsNoCase(vendors[i], current) ? MF_CHECKED : 0), i + 1,
                        kx::Format("%i、%s", int(i + 1), vendors[i].c_str()).c_str());
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kInfoSettingsCommand, "设置...");
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const auto chosen = UINT(menu.TrackPopupMenu(TPM_RETURNCMD, cursor.x, cursor.y, this));
    if (chosen == 0 || (chosen != kInfoSettingsCommand && chosen > vendors.size()))
        return;
    if (chosen == kInfoSettingsCommand) {
        const auto& showSettings = CurrentInfoMenuSeams().showProviderSettings;
        if (!showSettings)
            return;
        showSettings();
    } else {
        SetInfoVendor(vendors[chosen - 1], true);
    }
    ClearInfo(FALSE);
    RequestAll();
}

int CViewInfo::OnTabNotify(int code, WPARAM item)
{
    if (code == kTabHover)
        return 0;
    if (code == kTabItemRan || code == kTabLeftItemRightClick) {
        const auto* clicked = reinterpret_cast<const CoolTabItem*>(item);
        if (clicked && clicked->Data == kVendorButtonData)
            ChooseVendor();
        return 1;
    }
    if (code == kTabSelectedAgain)
        return 1;
    m_tabPosition = m_pTabStrip ? m_pTabStrip->GetCurSel() : -1;
    RequestSelectedContent();
    return 1;
}

std::string CViewInfo::LocalPageFile() const
{
    const int32_t subPage = m_pageItem.value1;
    return GetSysPath(SysPathHtml) + (subPage > 0 ? kx::Format("%d.htm", subPage) : std::string("content.htm"));
}

bool CViewInfo::WriteLocalPage(const std::string& content, const std::string& title)
{
    ContentHeaderStyle style;
    style.text = InfoSettingsColour(kForegroundColourItem, 0x00FFFF);
    style.background = InfoSettingsColour(kBackgroundColourItem, 0);
    style.title = title;
    CPublicData* settings = GetPublicData();
    if (FontItem* font = settings ? settings->GetFontItem(kInfoFontItem) : nullptr; font && font->m_font) {
        LOGFONT log{};
        font->m_font->GetLogFont(&log);
        style.hasFont = true;
        style.fontFace = log.lfFaceName;
        style.fontSize = std::abs(int(log.lfHeight)) - 12;
    }
    if (const InfoRecord* entry = GetSelectedEntry()) {
        style.hasEntry = true;
        style.big5 = entry->bytes[199] != 0;
    }
    CFile file;
    if (!file.Open(LocalPageFile().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone |
                                               CFile::typeBinary))
        return false;
    const std::string page = BuildContentHeader(style) + content;
    return file.Write(page.data(), UINT(page.size()));
}

void CViewInfo::ShowContent(const std::string& content, int mode, const std::string& title)
{
    const bool html = IsHtmlContent(content) || IsSingleLineShortUrl(content);
    const bool url = IsUrlContent(content);
    m_browserState = html ? 1 : (mode == -1 ? 0 : mode);
    if (m_browserState && url) {
        OpenUrl(content, 0);
        return;
    }
    if (m_browserState) {
        if (WriteLocalPage(content, title))
            OpenUrl(LocalPageFile(), 0);
        return;
    }
    RecalcLayout();
    if (m_pTextView)
        m_pTextView->ShowText(content);
}

CKxHtmlManView* CViewInfo::GetHtmlManView()
{
    if (m_pBrowser)
        return m_pBrowser;
    auto* browser = new CKxHtmlManView;
    CRect client;
    GetClientRect(&client);
    if (!browser->Create(nullptr, kBrowserTitle, WS_CHILD, client, this, kInfoBrowserId)) {
        if (browser->GetSafeHwnd())
            browser->DestroyWindow();  // the view goes with its window
        else
            delete browser;
        return nullptr;
    }
    browser->OnInitialUpdate();
    m_pBrowser = browser;
    return m_pBrowser;
}

int CViewInfo::OpenUrl(const std::string& url, int addressBar)
{
    m_addressBar = addressBar;
    m_pageItem.value0 = kF10PageKind;
    if (m_pageItem.value1 != kEmbeddedF10SubPage)
        m_pageItem.value1 = kInfoBrowserSubPage;
    m_browserState = 1;
    CKxHtmlManView* browser = GetHtmlManView();
    if (!browser)
        return 0;
    browser->ShowAddressBar(addressBar);
    browser->OpenUrl(url);
    RecalcLayout();
    UpdateCaption(0);
    return 1;
}

void CViewInfo::SetAddressBar(int flag)
{
    m_addressBar = flag;
    if (m_pBrowser)
        m_pBrowser->ShowAddressBar(flag);
    if (GetSafeHwnd())
        RecalcLayout();
}

void CViewInfo::GetPageText(std::string& text, int& browserState)
{
    browserState = m_browserState;
    text.clear();
    if (m_browserState)
        kx::ReadWholeFile(GetSysPath(SysPathSetting) + "temp.htm", text);
    else if (m_pTextView)
        m_pTextView->GetWindowText(text);
}

int CViewInfo::ShowIndexListFull(int how)
{
    if (!m_pTabStrip || (how != 2 && !m_pTabStrip->IsListMode()))
        return 0;
    CRect client;
    GetClientRect(&client);
    const CRect none(0, 0, 0, 0);
    m_pTabStrip->MoveWindow(how == 0 ? client : none);
    if (m_pTextView)
        m_pTextView->MoveWindow(how == 0 ? none : client);
    if (m_pBrowser && m_tabMode != 0)
        m_pBrowser->MoveWindow(how == 0 ? none : client);
    return 1;
}

bool CViewInfo::OnTextDoubleClick() { return ShowIndexListFull(0) != 0; }

void CViewInfo::ClearInfo(BOOL keepTabs)
{
    if (!keepTabs) {
        if (m_pTabStrip)
            m_pTabStrip->DeleteAllItems();
        m_entries.clear();
    }
    if (m_pTextView)
        m_pTextView->SendMessage(kInfoTabTextMessage, kInfoTabClearText, 0);
}

int CViewInfo::ChangeStock(const StockCodeInfo* stock, BOOL refresh, PageItem* record)
{
    if (m_pTabStrip && m_pTabStrip->IsListMode()) {
        m_keyFormat = (m_pageItem.value0 == 105 || m_pageItem.value0 == 36) ? kAfterCloseKeyFormat : kTrendKeyFormat;
    } else {
        m_keyFormat = kF10KeyFormat;
        m_entries.clear();
    }
    if (stock)
        m_pageItem.code = stock->code;
    if (m_pageItem.value1 != kInfoBrowserSubPage && m_pageItem.value1 != kEmbeddedF10SubPage) {
        ClearInfo(FALSE);
        m_pageItem.value1 = kInformationSubPage;
        if (refresh)
            RequestAll();
        return 1;
    }
    const std::string url = m_urlTemplate;
    if (url.empty())
        return 0;
    const PageItem& page = record ? *record : m_pageItem;
    OpenUrl(ReplacePlaceholders(url, TrimBlanks(page.code.GetCodeString())), m_addressBar);
    return 1;
}

void CViewInfo::RemoveAllObjects()
{
    m_entries.clear();
    m_pTabStrip.reset();
    if (m_pBrowser)
        m_pBrowser->DestroyWindow();
    m_pBrowser = nullptr;
    if (m_pTextView && m_pTextView->GetSafeHwnd())
        m_pTextView->DestroyWindow();
    CViewCutPage::RemoveAllObjects();
}

void CViewInfo::SetPageItem(const PageItem* item)
{
    CViewCutPage::SetPageItem(item);
    if (m_pTabStrip) {
        if (m_pTabStrip->GetItemCount() > 0)
            m_pTabStrip->SetCurSel(-1);
        m_pTabStrip->SetListMode(m_pageItem.value1 == kFeaturedSubPage);
    }
    ClearInfo(FALSE);
}

std::string CViewInfo::GetPageTitle()
{
    if (TestViewFlags(kFundamentalFlag))
        return "基本面分析";
    if (m_pageItem.value1 == kInfoBrowserSubPage && m_tabMode == 0)
        return "浏览器";
    return m_titleText.empty() ? std::string("信息浏览") : m_titleText;
}

int CViewInfo::ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                             bool forceTrend)
{
    const int shown = CViewCutPage::ShowStockPage(item, withSecurity, request, extra1, extra2, forceTrend);
    if (m_pageItem.value1 == kInfoBrowserSubPage) {
        if (CKxHtmlManView* browser = GetHtmlManView())
            browser->ShowAddressBar(1);
        m_addressBar = 1;
    } else if (m_pageItem.value0 == kF10PageKind && m_pageItem.value1 == kEmbeddedF10SubPage) {
        if (CKxHtmlManView* browser = GetHtmlManView())
            browser->SetViewFlags(kEmbeddedBrowserFlags, false);
        SetAddressBar(0);
        ShowContent("", -1);
    }
    return shown;
}

void CViewInfo::SerializeObjects(CArchive& ar)
{
    CViewCutPage::SerializeObjects(ar);
    if (ar.IsStoring()) {
        ar << uint32_t(uint8_t(m_browserState) | (uint32_t(uint8_t(m_tabMode)) << 8));
        return;
    }
    uint32_t word = 0;
    ar >> word;
    m_browserState = int32_t(word & 0xFF);
    m_tabMode = int32_t((word >> 8) & 0xFF);
}

BOOL CViewInfo::ExportPicture(const std::string& file, CWnd* window, int value)
{
    if (value != 2)
        return CViewCutPage::ExportPicture(file, window, value);
    if (WriteViewBitmap(file, window, value))
        return TRUE;
    ::MessageBox(m_hWnd, "导出文件失败!", "提示", MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CViewInfo::OnFilePrintPreview()
{
    m_printing = 1;
    if (m_pTextView)
        m_pTextView->SetPrinting(true);
    CViewCutPage::OnFilePrintPreview();
}

void CViewInfo::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The base view prints one page and starts it again at 1 on every page.
    const UINT page = pInfo ? pInfo->m_nCurPage : 1;
    CViewCutPage::OnBeginPrinting(pDC, pInfo);
    if (!pDC || !pInfo || !m_pTextView)
        return;
    pInfo->SetMaxPage(m_pTextView->BeginPrinting(pDC, pInfo->m_rectDraw));
    pInfo->m_nCurPage = page;
}

void CViewInfo::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CViewCutPage::OnPrint(pDC, pInfo);
    if (!pDC || !pInfo || !m_pTextView)
        return;
    // The text and the guides are in device units of the paper, whatever
    // mapping the header and footer used.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    m_pTextView->PrintPage(pDC, pInfo->m_nCurPage);
    if (!pInfo->m_bPreview || !m_pTextView->IsPrinting())
        return;
    const CRect& paper = pInfo->m_rectDraw;
    m_pTextView->DrawMarginGuides(pDC, SIZE{paper.Width(), paper.Height()}, pDC->GetDeviceCaps(LOGPIXELSX));
}

void CViewInfo::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CViewCutPage::OnEndPrinting(pDC, pInfo);
    if (m_pTextView)
        m_pTextView->EndPrinting();
}

LRESULT CViewInfo::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0 && lParam == 0) {
        m_printing = 0;
        if (m_pTextView) {
            m_pTextView->SetPrinting(false);
            m_pTextView->EndPrinting();
        }
    }
    return 0;
}

void CViewInfo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || !m_pTextView) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (nChar == VK_ESCAPE) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    m_pTextView->SetFocus();
    m_pTextView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CViewInfo::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB && nFlags == 0xFFFF && m_pTabStrip && m_pTabStrip->IsWindowVisible()) {
        m_pTabStrip->SendMessage(WM_CHAR, 9, LPARAM(0xFFFF0000));
        return;
    }
    CViewCutPage::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CViewInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_msgTabActiveChange) {
        const auto* notice = reinterpret_cast<const CoolTabNotice*>(lParam);
        if (!notice || notice->strip != m_pTabStrip.get())
            return CViewCutPage::WindowProc(message, wParam, lParam);
        return OnTabNotify(notice->Code, wParam);
    }
    return CViewCutPage::WindowProc(message, wParam, lParam);
}

BOOL CViewInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    for (const UINT ignored : kIgnoredCommands)
        if (id == ignored)
            return TRUE;
    if (id >= 28464 && id <= 28489 && m_pTextView) {
        m_pTextView->SendMessage(WM_COMMAND, id);
        return TRUE;
    }
    return CViewCutPage::OnCommand(wParam, lParam);
}
