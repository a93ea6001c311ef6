/*
 * Shows companies with their A, B and H shares in a list whose columns can be replaced, added,
 * deleted and sorted. The first ShowLinkage loads companies and columns, builds the text rows,
 * sends one quote request and fills the list; answers come back through OnCommData and refresh the
 * price columns. m_rows is the model behind the list: each row has one text per entry of m_columns
 * and the index of its company in m_companies, so the three must change together. Changes go into
 * m_rows first, and RebuildList then copies them to the control.
 */
#include "DlgUniteAnalysis.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <FinanceData.h>
#include <GridResources.h>
#include <MarketRecords.h>
#include <QuoteWindowServices.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>

#include <commlet/Commlet.h>
#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CDlgUniteAnalysis, CQuorBaseDialog)

namespace uniteanalysis {

constexpr const char* kCompanyFileName = "UniteAnalyseStock.ini";
constexpr const char* kColumnFileName = "UniteAnalyseColName.def";
constexpr DWORD kProfileValueSize = 100;  // 99 characters and the NUL
constexpr size_t kCodeChars = 6;
constexpr int kColumnWidth = 70;
constexpr uint16_t kQuoteType = 0x0201;
constexpr int kQuoteConnection = 1;
constexpr int kRequestTailBytes = 8;
constexpr WPARAM kCurrentColumnCode = 10;
constexpr WPARAM kOpenStockCommand = 4096;
constexpr WPARAM kOverlayStockCode = 20;
// The cells are drawn centred in the dialogs' face.
constexpr int kCellPointSize10 = 90;
constexpr const char* kCellFace = "宋体";

// Finance fields of the share capital.
enum : int { kTotalShares = 11151, kBShares = 11155, kHShares = 11156, kAShares = 11157 };

struct ClassKeys {
    const char* type;
    const char* code;
};
// Indexed by UniteShareClass, as are kClassColumns and the arrays in UniteCompany, so all of them
// must keep the order A, B, H.
constexpr ClassKeys kClassKeys[kUniteShareClasses] = {
    {"A-Type", "A-Code"}, {"B-Type", "B-Code"}, {"H-Type", "H-Code"}};

// Column ids by class: code, name, latest price, ratio.
struct ClassColumns {
    uint16_t code, name, latest, ratio;
    int ratioField;
};
constexpr ClassColumns kClassColumns[kUniteShareClasses] = {
    {11223, 11224, 11225, 11228, kAShares},
    {11237, 11238, 11239, 11242, kBShares},
    {11251, 11252, 11253, 11256, kHShares},
};
constexpr uint16_t kTotalColumn = 11267;

const UniteColumn kDefaultColumns[] = {
    {11224, "A股名称"}, {11225, "A股价"}, {11228, "A比例"}, {11238, "B股名称"}, {11239, "B股价"}, {11242, "B比例"},
    {11252, "H股名称"}, {11253, "H股价"}, {11256, "H比例"}, {11265, "A/B"},     {11266, "A/H"},   {11267, "总股本"},
};

std::string ReadCompanyValue(const std::string& section, const char* key, const std::string& path)
{
    char value[kProfileValueSize] = {};
    GetPrivateProfileString(section.c_str(), key, "", value, kProfileValueSize, path.c_str());
    return value;
}

// The share of one class, or null when its type or code is empty.
StockCodeInfo* ReadShare(const std::string& section, const ClassKeys& keys, const std::string& path)
{
    const std::string type = ReadCompanyValue(section, keys.type, path);
    std::string code = ReadCompanyValue(section, keys.code, path);
    if (type.empty() || code.empty())
        return nullptr;
    // Trailing blanks are cut so that they do not become part of the code. For a code made of
    // blanks alone, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text is erased.
    code.erase(code.find_last_not_of(" \t") + 1);
    StockCode stockCode{};
    // The market type is read as decimal, so a value written in hexadecimal with "0x" would give
    // 0.
    stockCode.marketType = uint16_t(std::strtol(type.c_str(), nullptr, 10));
    // At most six characters are copied. A shorter code keeps the zero bytes from the
    // initialization behind it.
    std::memcpy(stockCode.code, code.data(), std::min(code.size(), kCodeChars));
    return GetStock(&stockCode, true);
}

bool IsInvalidFinanceValue(double value) { return value == kMissingFinanceValue; }

std::string FormatText(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string PriceText(const StockCodeInfo& stock, int32_t raw)
{
    const int unit = GetStockPriceUnit(&stock.code);
    char text[48];
    // With a unit of 100 and two decimals, raw 1234 becomes "12.34". A unit of zero or less counts
    // as 1, which avoids a division by zero.
    std::snprintf(text, sizeof text, "%.*f", GetCodeDecimals(&stock.code), double(raw) / (unit > 0 ? unit : 1));
    return text;
}

// A cell's number: the whole text but an optional trailing "%".
std::optional<double> CellNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    if (*end == '%')
        ++end;
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
}

KxDialogResource LinkageTemplate()
{
    KxDialogResource d;
    d.id = CDlgUniteAnalysis::kTemplate;
    d.caption = "联动分析";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 276;
    d.cy = 145;
    d.items.push_back({"SysListView32", CDlgUniteAnalysis::kListId, "", 0, 0, 276, 145,
                       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0});
    return d;
}

}  // namespace uniteanalysis

// ---------------------------------------------------------------- data
std::vector<UniteCompany> LoadUniteCompanies(const std::string& path)
{
    using namespace uniteanalysis;
    std::vector<UniteCompany> companies;
    if (!kx::FileExists(path))
        return companies;
    // The sections must be numbered without a gap: with "0", "1" and "3" in the file, loading ends
    // at "2" and "3" is not read. A company with just one usable class still counts.
    for (int index = 0;; ++index) {
        const std::string section = std::to_string(index);
        UniteCompany company;
        bool any = false;
        for (int share = 0; share < kUniteShareClasses; ++share) {
            company.shares[size_t(share)] = ReadShare(section, kClassKeys[share], path);
            any = any || company.shares[size_t(share)];
        }
        if (!any)
            break;
        companies.push_back(company);
    }
    return companies;
}

std::vector<UniteColumn> DefaultUniteColumns()
{
    return {std::begin(uniteanalysis::kDefaultColumns), std::end(uniteanalysis::kDefaultColumns)};
}

std::string UniteColumnTitle(uint16_t id)
{
    std::string title;
    KxLoadString(id, title);
    return title;
}

bool WriteUniteColumns(const std::string& path, const std::vector<UniteColumn>& columns)
{
    try {
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            ar << int32_t(columns.size());
            for (const UniteColumn& column : columns)
                ar << WORD(column.id) << column.title;
            // The archive buffers its output, so it is closed before the memory file's data and
            // length are taken; otherwise the end of the column set could be missing.
            ar.Close();
        }
        // The set is built in memory first, so an error while it is being archived leaves the
        // existing file untouched.
        return kx::ReplaceFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength())));
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadUniteColumns(const std::string& path, std::vector<UniteColumn>& columns)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return false;
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        int32_t count = 0;
        ar >> count;
        // A negative count would turn into a huge size in the cast below, so it is refused here.
        if (count < 0)
            return false;
        // Each column takes at least its id and a one-byte title length.
        ar.CheckAvailable(ULONGLONG(count), sizeof(WORD) + 1);
        // The count comes from the file, so it is checked against the bytes left before this
        // allocation. The columns are read into a local vector and moved out at the end, which
        // leaves the caller's set unchanged when an entry throws halfway.
        std::vector<UniteColumn> read(static_cast<size_t>(count));
        for (UniteColumn& column : read) {
            WORD id = 0;
            ar >> id >> column.title;
            column.id = id;
        }
        columns = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An empty string and nullopt mean different things to FillColumn: the first clears the cell, the
// second leaves its text alone. A class that is not listed gives the empty string in its code,
// name and price columns.
std::optional<std::string> UniteCellText(uint16_t columnId, const UniteCompany& company)
{
    using namespace uniteanalysis;
    for (int share = 0; share < kUniteShareClasses; ++share) {
        const ClassColumns& ids = kClassColumns[share];
        const StockCodeInfo* stock = company.shares[size_t(share)];
        const std::optional<int32_t>& latest = company.latest[size_t(share)];
        if (columnId == ids.code)
            return stock ? GetCodeText(*stock) : std::string();
        if (columnId == ids.name)
            return stock ? std::string(stock->name, strnlen(stock->name, sizeof stock->name)) : std::string();
        if (columnId == ids.latest)
            return stock && latest ? PriceText(*stock, *latest) : std::string();
    }
    const bool ratio = std::any_of(std::begin(kClassColumns), std::end(kClassColumns),
                                   [columnId](const ClassColumns& ids) { return ids.ratio == columnId; });
    // Ids such as 11265 and 11266 match neither a ratio nor the total and end here.
    if (!ratio && columnId != kTotalColumn)
        return std::nullopt;
    // The share capital of all classes is taken from the finance data of the A share, so a company
    // without one gets no text for the B and H ratios or the total either.
    const StockCodeInfo* aShare = company.shares[kUniteShareA];
    const FinanceBlock* finance = aShare ? GetFinanceDataOf(&aShare->code) : nullptr;
    if (!finance)
        return std::nullopt;
    const double total = GetFinanceField(finance, kTotalShares);
    // "%f" prints six decimals, so a total of 1000 reads "1000.000000"; a missing total reads
    // "0.000000".
    if (columnId == kTotalColumn)
        return FormatText("%f", IsInvalidFinanceValue(total) ? 0.0 : total);
    const auto& ids = *std::find_if(std::begin(kClassColumns), std::end(kClassColumns),
                                    [columnId](const ClassColumns& c) { return c.ratio == columnId; });
    const double part = GetFinanceField(finance, ids.ratioField);
    // A missing or zero total gives a ratio of 0 instead of a division by it. With a part of 30
    // and a total of 120, the share is 0.25 and the cell reads "25.00%".
    const double share = IsInvalidFinanceValue(total) || total == 0 ? 0.0 : part / total;
    return FormatText("%2.2f%%", share * 100);
}

// Numbers compare by value, so "9.50" is less than "10.20" although it is greater as text. An
// empty cell is no number and is therefore less than any numeric one; in a descending sort it ends
// up at the bottom.
bool UniteCellLess(const std::string& a, const std::string& b)
{
    const std::optional<double> x = uniteanalysis::CellNumber(a), y = uniteanalysis::CellNumber(b);
    if (x && y)
        return *x < *y;
    if (x || y)
        return y.has_value();  // texts that are no number come first
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

std::vector<uint8_t> BuildUniteQuoteRequest(const std::vector<UniteCompany>& companies, uint8_t serial,
                                            uint32_t requester)
{
    // Every company takes three code slots, listed or not. Two companies with only an A share each
    // still give a count of 6.
    const size_t codes = companies.size() * kUniteShareClasses;
    // The vector starts zeroed, so the two bytes after the count and the tail need no write of
    // their own.
    std::vector<uint8_t> packet(sizeof(PacketHeader) + 4 + codes * sizeof(StockCode) + uniteanalysis::kRequestTailBytes);
    PacketHeader header{};
    header.type = uniteanalysis::kQuoteType;
    header.index = serial;
    header.requester = requester;
    kx::WriteAt(packet.data(), 0, header);
    // The count lies at byte 16 and the codes start at byte 20. The size computed above agrees
    // with these offsets only while PacketHeader is 16 bytes long.
    kx::WriteAt<uint16_t>(packet.data(), 16, uint16_t(codes));
    size_t at = 20;
    for (const UniteCompany& company : companies)
        for (const StockCodeInfo* share : company.shares) {
            kx::WriteAt(packet.data(), at, StockCode::FromStock(share));
            at += sizeof(StockCode);
        }
    return packet;
}

void RegisterUniteAnalysisResources()
{
    // Static because the table's address is handed to the registration and must stay valid after
    // this function returns.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {uniteanalysis::LinkageTemplate()};
        return t;
    }();
    RegisterGridResources();  // the column titles are the report field names of the linkage group
    // The static initializer runs once per process, so further windows do not register the table
    // again.
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

// ---------------------------------------------------------------- window
BEGIN_MESSAGE_MAP(CDlgUniteAnalysis, CQuorBaseDialog)
    ON_COMMAND_RANGE(kUniteFirstColumn, kUniteLastCommand, &CDlgUniteAnalysis::OnColumnCommand)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgUniteAnalysis::kListId, &CDlgUniteAnalysis::OnHeaderClick)
    ON_NOTIFY(NM_DBLCLK, CDlgUniteAnalysis::kListId, &CDlgUniteAnalysis::OnRowDoubleClick)
    ON_NOTIFY(NM_CUSTOMDRAW, CDlgUniteAnalysis::kListId, &CDlgUniteAnalysis::OnListCustomDraw)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgUniteAnalysis::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgUniteAnalysis::OnCommData)
END_MESSAGE_MAP()

CDlgUniteAnalysis::CDlgUniteAnalysis(CWnd* pParent)
    : CQuorBaseDialog(kTemplate, pParent),
      m_strCompanyFile(GetSysPath(SysPathSetting) + uniteanalysis::kCompanyFileName),
      m_strColumnFile(GetSysPath(SysPathSetting) + uniteanalysis::kColumnFileName)
{
    // The dialog template comes from this table, so it is registered before Create asks for it.
    RegisterUniteAnalysisResources();
    Create(kTemplate, pParent);
}

CDlgUniteAnalysis::~CDlgUniteAnalysis()
{
    // The window is destroyed here, while the object is still a CDlgUniteAnalysis with its members
    // alive, so that OnDestroy can still run and take the window off the communication data list.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgUniteAnalysis::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // The list is attached before PlaceList, which does nothing while m_list has no window.
    m_list.SubclassDlgItem(kListId, this);
    m_cellFont.CreatePointFont(uniteanalysis::kCellPointSize10, uniteanalysis::kCellFace);
    PlaceList();
    // Registers the window for communication data; OnDestroy takes the registration back. The
    // service may be unset, and then neither call is made.
    if (const auto& register_ = GetBarServices().commDataWindow)
        register_(m_hWnd, true);
    return TRUE;
}

void CDlgUniteAnalysis::OnDestroy()
{
    if (const auto& register_ = GetBarServices().commDataWindow)
        register_(m_hWnd, false);
    CQuorBaseDialog::OnDestroy();
}

void CDlgUniteAnalysis::ShowLinkage()
{
    OpenOnce();
    AnimateShowWindow(SW_SHOW);
}

void CDlgUniteAnalysis::OpenOnce()
{
    // Without a window nothing is marked as opened, so a later call can still do the loading.
    if (m_bOpened || !m_hWnd)
        return;
    // Set before the message box below, which runs its own message loop: a ShowLinkage arriving
    // meanwhile must not start a second load.
    m_bOpened = true;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (!kx::FileExists(m_strCompanyFile)) {
        const std::string text = "文件" + m_strCompanyFile + "不存在!";
        MessageBox(m_hWnd, text.c_str(), "提示", MB_OK);
    }
    m_companies = LoadUniteCompanies(m_strCompanyFile);
    // Every run starts with the default set.
    m_columns = DefaultUniteColumns();
    WriteUniteColumns(m_strColumnFile, m_columns);
    // The set is read back from the file just written. When the read fails, m_columns keeps the
    // default set.
    ReadUniteColumns(m_strColumnFile, m_columns);
    // The rows need both the companies and the columns, since each gets one text per column. The
    // list columns must exist before the items' texts are set.
    BuildRows();
    RebuildListColumns();
    SendQuoteRequest();
    for (size_t column = 0; column < m_columns.size(); ++column)
        FillColumn(column);
    RebuildList();
}

void CDlgUniteAnalysis::FreeData()
{
    // The rows hold indexes into m_companies, so they are dropped together with it.
    m_companies.clear();
    m_rows.clear();
    m_columns.clear();
}

void CDlgUniteAnalysis::OnCancel()
{
    // Closing only hides the window: companies, rows and quotes stay in memory for the next
    // ShowLinkage, and the edited column set is written out.
    WriteUniteColumns(m_strColumnFile, m_columns);
    ShowWindow(SW_HIDE);
}

void CDlgUniteAnalysis::BuildRows()
{
    m_rows.clear();
    // The company's index also serves as the row's number. Sorting moves the rows but changes
    // neither value.
    for (size_t company = 0; company < m_companies.size(); ++company)
        m_rows.push_back({std::vector<std::string>(m_columns.size()), company, int(company)});
}

void CDlgUniteAnalysis::FillColumn(size_t column)
{
    // The bound on m_columns also covers row.texts, because every row has exactly as many texts as
    // there are columns.
    if (column >= m_columns.size())
        return;
    for (UniteRow& row : m_rows)
        if (std::optional<std::string> text = UniteCellText(m_columns[column].id, m_companies[row.company]))
            row.texts[column] = std::move(*text);
}

void CDlgUniteAnalysis::RebuildListColumns()
{
    m_list.DeleteAllItems();
    // Deleting from the last column backwards keeps the indexes of the remaining ones valid.
    // m_nListColumns ends at 0 and counts up again as the new columns are inserted.
    for (; m_nListColumns > 0; --m_nListColumns)
        m_list.DeleteColumn(m_nListColumns - 1);
    for (const UniteColumn& column : m_columns)
        m_list.InsertColumn(m_nListColumns++, column.title.c_str(), LVCFMT_CENTER, uniteanalysis::kColumnWidth);
}

void CDlgUniteAnalysis::RebuildList()
{
    m_list.DeleteAllItems();
    for (size_t index = 0; index < m_rows.size(); ++index) {
        const UniteRow& row = m_rows[index];
        // InsertItem sets the text of column 0, so the loop below starts at 1. When all columns
        // have been deleted, the row is still inserted with an empty text.
        const int item = m_list.InsertItem(int(index), row.texts.empty() ? "" : row.texts[0].c_str());
        m_list.SetItemData(item, DWORD_PTR(row.number));
        for (size_t column = 1; column < row.texts.size(); ++column)
            m_list.SetItemText(item, int(column), row.texts[column].c_str());
    }
}

void CDlgUniteAnalysis::SendQuoteRequest()
{
    if (m_companies.empty())
        return;
    // The serial is stored before sending because TakeQuoteAnswer compares against it. It is cut
    // to 8 bits, the width of the stored serial and of the request's parameter.
    m_nRequestSerial = uint8_t(AdvanceRequestSerial(1));
    const std::vector<uint8_t> packet = BuildUniteQuoteRequest(m_companies, m_nRequestSerial, kRequesterKey);
    if (const auto& send = QuoteWindowServices::Get().sendServerRequest)
        send(packet.data(), int(packet.size()), 0, uniteanalysis::kQuoteConnection);
}

// Works on m_nCurColumn, which OnCompileData sets beforehand. Deleting needs a valid current
// column; any other id replaces the current column, or is appended when there is none.
void CDlgUniteAnalysis::OnColumnCommand(UINT id)
{
    if (id == kUniteDeleteColumn) {
        if (m_nCurColumn < 0 || size_t(m_nCurColumn) >= m_columns.size())
            return;
        m_columns.erase(m_columns.begin() + m_nCurColumn);
        // The same position is erased from every row to keep texts and columns aligned.
        for (UniteRow& row : m_rows)
            row.texts.erase(row.texts.begin() + m_nCurColumn);
    } else {
        UniteColumn column{uint16_t(id), UniteColumnTitle(uint16_t(id))};
        size_t at = m_columns.size();
        if (m_nCurColumn >= 0 && size_t(m_nCurColumn) < m_columns.size()) {
            at = size_t(m_nCurColumn);
            m_columns[at] = column;  // the rows keep their texts until the fill
        } else {
            m_columns.push_back(column);
            for (UniteRow& row : m_rows)
                row.texts.push_back("0");
        }
        FillColumn(at);
    }
    // Column positions may have changed meaning, so the sort mark is dropped and the next header
    // click sorts descending again. The rows keep their present order.
    m_nSortColumn = kNoSortColumn;
    RebuildListColumns();
    RebuildList();
}

void CDlgUniteAnalysis::SortByColumn(int column)
{
    if (column < 0 || size_t(column) >= m_columns.size())
        return;
    // The first click on column 2 gives descending, the second ascending, the third descending
    // again; a click on another column starts over with descending.
    m_bSortAscending = m_nSortColumn == column ? !m_bSortAscending : false;
    m_nSortColumn = uint8_t(column);
    const bool ascending = m_bSortAscending;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const UniteRow& a, const UniteRow& b) {
        const std::string& x = a.texts[size_t(column)];
        const std::string& y = b.texts[size_t(column)];
        // Descending swaps the arguments instead of negating the result. Equal cells then compare
        // as not less in both directions, as stable_sort requires, and such rows keep their
        // previous order.
        return ascending ? UniteCellLess(x, y) : UniteCellLess(y, x);
    });
    RebuildList();
}

void CDlgUniteAnalysis::OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

// The row's first listed share opens in the active page; the other classes
// are overlaid on it.
void CDlgUniteAnalysis::OnRowDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const int item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    const auto& activeFrame = GetBarServices().activePageFrame;
    CWnd* frame = activeFrame ? activeFrame() : nullptr;
    // The row is found by the number in the item data and not by the item's position. A double
    // click outside the rows gives item -1, which matches nothing.
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [this, item](const UniteRow& r) {
        return item >= 0 && r.number == int(m_list.GetItemData(item));
    });
    if (!frame || row == m_rows.end())
        return;
    bool opened = false;
    // The order is A, B, H: a company without an A share opens its B share and overlays the H
    // share.
    for (StockCodeInfo* share : m_companies[row->company].shares) {
        if (!share)
            continue;
        if (!opened) {
            DragDataRecord record;
            record.command = int32_t(uniteanalysis::kOpenStockCommand);
            record.stock = share->code;
            // SendMessage returns after the frame has handled the message, so the record may live
            // on the stack.
            frame->SendMessage(g_msgCompileDragData, uniteanalysis::kOpenStockCommand,
                               reinterpret_cast<LPARAM>(&record));
            opened = true;
        } else {
            frame->SendMessage(g_msgCompileData, uniteanalysis::kOverlayStockCode, reinterpret_cast<LPARAM>(share));
        }
    }
}

// Every column is centred: the cells are drawn here, in the list's colours.
void CDlgUniteAnalysis::OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    // Cell notifications must be asked for in two steps, first per item and then per subitem;
    // without both replies the drawing code below is never reached.
    case CDDS_PREPAINT: *pResult = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *pResult = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
    default: *pResult = CDRF_DODEFAULT; return;
    }
    CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
    CRect cell(draw->nmcd.rc);
    const bool selected = draw->nmcd.uItemState & CDIS_SELECTED;
    dc->FillSolidRect(&cell, selected ? GetSysColor(COLOR_HIGHLIGHT) : m_list.GetBkColor());
    dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_list.GetTextColor());
    dc->SetBkMode(TRANSPARENT);
    // The previous font is selected back before returning, since the device context belongs to the
    // list control. CDRF_SKIPDEFAULT then keeps the control from drawing its own text over the
    // cell.
    CFont* old = dc->SelectObject(&m_cellFont);
    const std::string text = m_list.GetItemText(int(draw->nmcd.dwItemSpec), draw->iSubItem);
    dc->DrawText(text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SelectObject(old);
    *pResult = CDRF_SKIPDEFAULT;
}

LRESULT CDlgUniteAnalysis::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // The column reported here is the target of the next OnColumnCommand. An index outside
    // m_columns is kept as it is; it makes an added column go to the end.
    if (wParam == uniteanalysis::kCurrentColumnCode)
        m_nCurColumn = int(lParam);
    return 0;
}

LRESULT CDlgUniteAnalysis::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || notify->event != kEventComplete || !notify->data || notify->currentLength <= 0)
        return 0;
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [this](const uint8_t* answer, int length) { TakeQuoteAnswer(answer, length); });
    return 0;
}

// Answer 0x0201 to this window's request: the latest price of every share
// it lists.
void CDlgUniteAnalysis::TakeQuoteAnswer(const uint8_t* answer, int length)
{
    using namespace uniteanalysis;
    if (length < int(sizeof(PacketHeader)))
        return;
    const auto header = kx::ReadAt<PacketHeader>(answer, 0);
    // Type, serial and requester must all match, so the answer to an earlier request with another
    // serial is ignored. The length was checked first because the header is read from these bytes.
    if (header.type != kQuoteType || header.index != m_nRequestSerial || header.requester != kRequesterKey)
        return;
    bool changed = false;
    ForEachRealtimePrice(answer, size_t(length), [this, &changed](const QuotePrices& prices) {
        // The search does not stop at the first match: a share listed under several companies gets
        // its price in each of them.
        for (UniteCompany& company : m_companies)
            for (size_t share = 0; share < company.shares.size(); ++share)
                if (company.shares[share] && company.shares[share]->code == prices.code) {
                    company.latest[share] = prices.last;
                    changed = true;
                }
    });
    if (!changed)
        return;
    // Only the latest price columns are filled again; the ratios and the total come from finance
    // data and do not depend on the quotes.
    for (size_t column = 0; column < m_columns.size(); ++column)
        for (const ClassColumns& ids : kClassColumns)
            if (m_columns[column].id == ids.latest)
                FillColumn(column);
    RebuildList();
}

void CDlgUniteAnalysis::PlaceList()
{
    // OnSize can arrive before OnInitDialog has attached the list, and there is nothing to move
    // then.
    if (!m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(&client);
}

void CDlgUniteAnalysis::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    PlaceList();
}
