/*
 * Keeps stock blocks as files of one folder: a member file holds a four-byte mark followed by raw
 * StockCode records, and profile files list block names as keys under category sections. Listings
 * gather names from either source into a vector, a list control or both. Saving checks the name,
 * updates the definitions where asked and replaces the member file as a whole. The merge rebuilds
 * block.def from the received and the user's definitions, and the block market turns block names
 * into stock records while holding the stock table lock.
 */
#include "BlockLists.h"

#include "MainDataManager.h"
#include "PublicData.h"
#include "SettingsFiles.h"
#include "SettingsServices.h"
#include "SharedObjectArray.h"

#include <BlockFile.h>
#include <PinyinTable.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace blocklists {

constexpr char kConditionBlockName[] = "条件选股";
constexpr char kHotBlockSection[] = "热门板块定义";
constexpr char kBlockExtension[] = "blk";
constexpr WPARAM kBlockChangeNotice = 45;
// The type carried both by the block records and by the market's single sub-market; the two must
// agree.
constexpr uint16_t kBlockStockType = MarketType::LongNameGroup | 0x1;
constexpr char kBlockMarketTitle[] = "热门板块报价表";
constexpr int kBlockNumberModulus = 10000;
constexpr size_t kPinyinSourceBytes = 8;
// The first member record starts at this offset, right after the mark.
constexpr size_t kHeadBytes = sizeof(uint32_t);

// The rows of a list control and the names of a listing, filled together.
class Listing {
public:
    // Either target may be null. The control is emptied at once, but names already in the vector
    // stay, and new ones are added behind them.
    Listing(std::vector<std::string>* names, CListCtrl* list) : m_names(names), m_list(list) { ClearRows(); }

    void ClearRows()
    {
        if (m_list)
            m_list->DeleteAllItems();
        m_rows = 0;
    }
    void AddRow(const std::string& name)
    {
        if (m_list)
            m_list->InsertItem(m_rows, name.c_str(), kBlockImage);
        // Counted without a control too, so the row count is a valid result for a listing that
        // fills names only.
        ++m_rows;
    }
    void AddName(const std::string& name)
    {
        if (m_names)
            m_names->push_back(name);
    }
    int Rows() const { return m_rows; }
    // Counts the whole vector, including names the caller had put there, and gives 0 without a
    // vector.
    int NameCount() const { return m_names ? int(m_names->size()) : 0; }

private:
    std::vector<std::string>* m_names;
    CListCtrl* m_list;
    int m_rows = 0;
};

// The key names of a section (the section names without one), file order.
std::vector<std::string> KeysOf(const char* section, const std::string& file)
{
    std::vector<std::string> keys;
    ReadIniKeys(section, keys, file);
    return keys;
}

// Kinds 0 and 1: the own block first, then the keys of a definition section.
int ListDefinedBlocks(Listing& listing, const char* section, const std::string& file, bool ownBlockNamed)
{
    const std::vector<std::string> keys = KeysOf(section, file);
    // The own block always gets a row, but its name joins the vector only on request: user
    // listings ask for it, hot block listings do not.
    if (ownBlockNamed)
        listing.AddName(kOwnBlockName);
    listing.ClearRows();
    listing.AddRow(kOwnBlockName);
    for (const std::string& key : keys) {
        // The own block is already the first row, so a key of that name would show it twice. A
        // section with that key, A and B gives three rows.
        if (key == kOwnBlockName)
            continue;
        listing.AddName(key);
        listing.AddRow(key);
    }
    return listing.Rows();
}

// Returns the number of keys added. A block filed under two sections is listed and counted twice.
int ListSystemBlocks(Listing& listing)
{
    const std::string file = GetBlockDefPath();
    int added = 0;
    for (const std::string& section : KeysOf(nullptr, file)) {
        // The user's own section reaches block.def through the merge but is no system category.
        if (section == kUserBlockSection)
            continue;
        for (const std::string& key : KeysOf(section.c_str(), file)) {
            listing.AddName(key);
            listing.AddRow(key);
            ++added;
        }
    }
    return added;
}

// The block name of a member file ("name.blk"); empty for any other file.
std::string BlockNameOfFile(const std::string& fileName)
{
    // The split is at the first dot: "a.blk" gives "a", while "a.b.blk" leaves "b.blk" as its
    // extension and gives no name.
    const size_t dot = kx::FindChar(fileName, '.');
    if (dot == std::string::npos || !kx::EqualsNoCase(fileName.substr(dot + 1), kBlockExtension))
        return {};
    return fileName.substr(0, dot);
}

// With a match text the search stops and returns 1 at the first file of that name, ignoring case.
// Otherwise the result is the number of names in the vector.
int ListBlockFiles(Listing& listing, const char* match)
{
    listing.AddRow(kOwnBlockName);
    listing.AddName(kOwnBlockName);
    CFileFind finder;
    // FindNextFile must run before the current file can be read, and its result tells whether
    // another follows. Keeping that result in the loop condition lets the last file be handled
    // too.
    for (BOOL more = finder.FindFile((GetBlockFolder() + "*.*").c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        // The match is tested before the exclusions below, so the condition block, which is left
        // out of listings, can still be found by name.
        const std::string name = BlockNameOfFile(finder.GetFileName());
        if (match && *match && kx::EqualsNoCase(name, match))
            return 1;
        if (name.empty() || name == kConditionBlockName || name == kOwnBlockName)
            continue;
        listing.AddRow(name);
        listing.AddName(name);
    }
    return listing.NameCount();
}

// The size is tested first, as the mark cannot be read from fewer than four bytes. An empty file
// is therefore not a block file.
bool IsBlockFile(const std::string& bytes)
{
    return bytes.size() >= kHeadBytes && kx::ReadAt<uint32_t>(bytes.data(), 0) == kBlockFileMark;
}

// The member codes of a block file's bytes.
std::vector<StockCode> MembersOf(const std::string& bytes)
{
    std::vector<StockCode> members;
    // Stops before a record that does not fit completely: two and a half records after the mark
    // give two members.
    for (size_t at = kHeadBytes; at + sizeof(StockCode) <= bytes.size(); at += sizeof(StockCode))
        members.push_back(kx::ReadAt<StockCode>(bytes.data(), at));
    return members;
}

// The trimmed block name when it may name a member file; empty otherwise.
std::string CheckedBlockName(const char* name)
{
    if (!name)
        return {};
    // The name becomes part of a path, so it is checked after trimming. Empty covers both a
    // missing and a refused name, and SaveBlock and ReplaceBlockMembers stop on it.
    const std::string trimmed = TrimBlanks(name);
    return IsSafeFileName(trimmed) ? trimmed : std::string();
}

// A new block must show in the listing, which cuts names at their first ".".
bool CanCreateBlock(const std::string& name)
{
    // BlockNameOfFile finds no name in "a.b.blk", so such a block would be missing from every file
    // listing. Blocks whose file already exists are not held to this rule.
    return kx::FindChar(name, '.') == std::string::npos;
}

void NotifyBlockChange()
{
    CMainDataManager* manager = GetMainDataManager();
    // SendMessage returns only after the window has handled the notice. Without a manager or a
    // notice window nothing is sent.
    if (const HWND window = manager ? manager->GetBlockNoticeWindow() : HWND())
        SendMessage(window, g_msgCompileData, kBlockChangeNotice, 0);
}

void EnsureFileExists(const std::string& path)
{
    if (!kx::FileExists(path))
        kx::ReplaceFileAtomically(path, {}, false);
}

// The key alone files the block, so its value is left empty. An empty category means the block is
// not filed anywhere.
void WriteCategoryKey(const std::string& category, const std::string& name, const std::string& file)
{
    if (!category.empty() && !name.empty())
        WritePrivateProfileString(category.c_str(), name.c_str(), "", file.c_str());
}

// Appends the codes the block lacks; the number offered, or 0 when the file
// is not a block file. A missing file is created only when create is set.
int AppendMembers(const std::string& path, const std::vector<StockCode>& codes, bool create)
{
    // Counts the codes handed in, not those added: with A and B in the file, offering B, C and C
    // stores A, B, C and returns 3.
    const int offered = int(codes.size());
    std::string bytes;
    if (!kx::FileExists(path)) {
        if (!create)
            return offered;
    } else if (!kx::ReadWholeFile(path, bytes))
        return 0;
    // A file just made by SaveBlock has no bytes yet and gets its mark here, as does a missing
    // one. A file with other contents is refused and left unchanged.
    if (bytes.empty())
        bytes.assign(reinterpret_cast<const char*>(&kBlockFileMark), kHeadBytes);
    else if (!IsBlockFile(bytes))
        return 0;
    std::vector<StockCode> members = MembersOf(bytes);
    // Without this cut, new records would follow the leftover bytes and be read from the wrong
    // offsets.
    bytes.resize(kHeadBytes + members.size() * sizeof(StockCode));  // drops a partial record
    for (const StockCode& code : codes) {
        if (std::find(members.begin(), members.end(), code) != members.end())
            continue;
        // New codes join the comparison list too, so a code offered twice is written once.
        members.push_back(code);
        bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
    }
    return kx::ReplaceFileAtomically(path, bytes) ? offered : 0;
}

std::vector<StockCode> CodesOf(const std::vector<StockCodeInfo*>& stocks)
{
    std::vector<StockCode> codes;
    for (const StockCodeInfo* stock : stocks)
        codes.push_back(StockCode::FromStock(stock));
    return codes;
}

// Record of the block market for the block at a 1-based number.
void FillBlockRecord(StockCodeInfo& stock, int number, const std::string& name)
{
    // Only the extended record has the long name field; a record of another kind is left as it is.
    auto* record = dynamic_cast<StockCodeInfoEx*>(&stock);
    if (!record)
        return;
    char code[8];
    // Number 1 gives "BK0001". The remainder keeps four digits, so 10000 gives "BK0000" and 10001
    // gives "BK0001" again: codes repeat in very large lists.
    std::snprintf(code, sizeof code, "BK%04d", number % kBlockNumberModulus);
    std::memset(record->name, 0, sizeof record->name);
    record->code.marketType = kBlockStockType;
    std::memcpy(record->code.code, code, sizeof record->code.code);
    // Zeroed before the copy, because the memcpy below writes no terminator after a shorter name.
    std::memset(record->longName, 0, sizeof record->longName);
    const std::string longName = kx::Truncate(name, sizeof record->longName);
    std::memcpy(record->longName, longName.data(), longName.size());
    MakePinyinInitials(longName.c_str(), record->pinyin, kPinyinSourceBytes);
    record->prevClose = 0;
    record->extra = 0;
}

// The indexes lead from code, name and pinyin to a position in the market, so a record must be
// filled before it is indexed and must keep its place afterwards.
void IndexBlockRecord(MarketRecord& market, int index)
{
    const StockCodeInfo* stock = market.GetMarketStock(index);
    if (stock)
        market.AddStockToIndexes(stock->code.GetCodeString(), stock->GetName(), GetPinyinText(*stock), index);
}

// Covers the whole market with one sub-market that starts at record 0. The count is narrowed to 16
// bits, so ResizeBlockMarket must have accepted it first.
void SetBlockSubMarket(MarketRecord& market, int count)
{
    SubMarketInfo& sub = market.subMarkets[0];
    market.subMarketCount = 1;
    sub.marketType = kBlockStockType;
    sub.firstStock = 0;
    sub.stockCount = int16_t(count);
    kx::CopyTruncated(sub.name, sizeof sub.name, kBlockMarketTitle);
    kx::CopyTruncated(market.displayNames[0], sizeof market.displayNames[0], kBlockMarketTitle);
}

// Sizes the market to count records, keeping the first kept ones and their
// index entries; false when the 16-bit lists cannot hold them.
bool ResizeBlockMarket(MarketRecord& market, int count, int kept)
{
    // At most 32767 records pass, and a count of 0 is refused as well, so an empty market is
    // reported as failure.
    if (count <= 0 || count > INT16_MAX || !market.ResizeStockList(count))
        return false;
    // The kept records are entered into the indexes again after the resize; new ones are indexed
    // by AddBlockRecords once they are filled. A full build keeps none.
    for (int index = 0; index < kept; ++index)
        IndexBlockRecord(market, index);
    return true;
}

void AddBlockRecords(MarketRecord& market, const std::vector<std::string>& names, int first)
{
    for (size_t i = 0; i < names.size(); ++i) {
        // Block numbers follow the position, counted from 1: with first at 120, the first new name
        // fills record 120 and gets "BK0121". The list must already have its final size.
        const int index = first + int(i);
        if (StockCodeInfo* stock = market.GetMarketStock(index)) {
            FillBlockRecord(*stock, index + 1, names[i]);
            IndexBlockRecord(market, index);
        }
    }
}

// yyyymmdd of block.def's modification in local time; 0 when it has none.
int BlockDefDate(bool& failed)
{
    // Tells the two zero results apart: it stays false for a missing file and turns true when the
    // file exists but its time cannot be used.
    failed = false;
    const std::string path = GetBlockDefPath();
    if (!kx::FileExists(path))
        return 0;
    const time_t modified = kx::GetFileModifiedTime(path);
    tm local{};
    if (modified <= 0 || !localtime_r(&modified, &local)) {
        failed = true;
        ReportError("DrawBaseLib", ".\\PublicData", 526, "得到时间错误");
        return 0;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is 2024 * 10000 + 3 * 100 + 5 =
    // 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Sections of a merge in order, each with its keys; both compared ignoring case.
class MergedDefinitions {
public:
    // The first spelling of a section or key wins, and the order of first appearance is kept. A
    // section is created with its first key, so one without keys does not reach the merged text.
    void Add(const std::string& section, const std::string& key)
    {
        auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                  [&](const auto& entry) { return kx::EqualsNoCase(entry.first, section); });
        if (found == m_sections.end())
            found = m_sections.insert(m_sections.end(), {section, {}});
        auto& keys = found->second;
        if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return kx::EqualsNoCase(k, key); }))
            keys.push_back(key);
    }
    // Writes the keys without values, as the block listings look at the key names alone.
    std::string Text() const
    {
        std::string text;
        for (const auto& [section, keys] : m_sections) {
            text += "[" + section + "]\r\n";
            for (const std::string& key : keys)
                text += key + "=\r\n";
        }
        return text;
    }

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_sections;
};

void ReportMergeFileError(const std::string& path)
{
    // Reads errno at this point, so the call must come straight after the file operation that
    // failed.
    ReportError("DrawBaseLib", ".\\PublicData", 782, FormatFileError(path, 1, errno));
}

// The merge runs when the settings schema is set up.
const bool g_mergeInstalled = [] {
    // Runs while the program's globals are initialised. The settings services then hold a pointer
    // to the merge and can start it without naming this module; the constant exists to trigger the
    // assignment.
    GetSettingsServices().mergeBlockDefinitions = &MergeBlockDefinitions;
    return true;
}();

}  // namespace blocklists

// File names are appended directly to this text, so it has to end with a separator.
std::string GetBlockFolder()
{
    return GetSysPath(SysPathBlock);
}

std::string GetBlockDefPath()
{
    return GetBlockFolder() + "block.def";
}

std::string GetUserBlockDefPath()
{
    return GetBlockFolder() + "UsrDefblock.def";
}

std::string GetHotBlockDefPath()
{
    return GetBlockFolder() + "UsrDefHot.def";
}

int CPublicData::ListBlocks(int kind, std::vector<std::string>* names, CListCtrl* list, const char* match)
{
    blocklists::Listing listing(names, list);
    // The low four bits choose the kind, and the 0xF0 that callers add has no effect here. The
    // result depends on the kind: rows including the own block, keys added, or names in the
    // vector.
    switch (kind & 0xF) {
    case kListHotBlocks:
        return blocklists::ListDefinedBlocks(listing, blocklists::kHotBlockSection, GetHotBlockDefPath(), false);
    case kListUserBlocks:
        return blocklists::ListDefinedBlocks(listing, kUserBlockSection, GetUserBlockDefPath(), true);
    case kListSystemBlocks:
        return blocklists::ListSystemBlocks(listing);
    default:
        return blocklists::ListBlockFiles(listing, match);
    }
}

// The names are cached by the first call that finds any. Later calls return the cached size and do
// not see changes in block.def, while an empty cache is read again.
int CPublicData::GetSystemBlockCount()
{
    if (!m_systemBlockNames)
        m_systemBlockNames = std::make_unique<std::vector<std::string>>();
    if (m_systemBlockNames->empty())
        return ListBlocks(0xF0 | kListSystemBlocks, m_systemBlockNames.get(), nullptr, nullptr);
    return int(m_systemBlockNames->size());
}

std::string CPublicData::GetSystemBlockName(int index)
{
    // Called for its effect: it creates and fills the cache that the next lines dereference.
    GetSystemBlockCount();
    if (index < 0 || size_t(index) >= m_systemBlockNames->size())
        return {};
    return (*m_systemBlockNames)[size_t(index)];
}

int CPublicData::IsBlockName(const std::string& name)
{
    if (name.empty())
        return 0;
    std::vector<std::string> blocks;
    // The user listing begins with the own block, so that name passes even if no definition file
    // mentions it.
    ListBlocks(0xF0 | kListUserBlocks, &blocks, nullptr, nullptr);
    return std::any_of(blocks.begin(), blocks.end(), [&](const std::string& b) { return kx::EqualsNoCase(b, name); })
               ? 1
               : 0;
}

// Takes the candidates from the keys of a category, or from the block files when none is given,
// and keeps those whose file holds the stock. The result is the size of the vector, including
// entries the caller had there.
int CPublicData::FindBlocksContaining(const StockCodeInfo* stock, std::vector<std::string>& out,
                                      const std::string& category)
{
    std::vector<std::string> candidates;
    if (!category.empty())
        ReadIniKeys(category.c_str(), candidates, GetUserBlockDefPath(), GetBlockDefPath());
    else
        ListBlocks(0xF0 | kListBlockFiles, &candidates, nullptr, nullptr);
    const StockCode code = StockCode::FromStock(stock);
    for (const std::string& candidate : candidates)
        if (LoadBlockFile(nullptr, candidate.c_str(), true, &code, nullptr, nullptr))
            out.push_back(candidate);
    return int(out.size());
}

// Works in two modes. With test set it only answers whether the file holds the code; otherwise it
// resolves the members to stocks, fills the targets that are given and returns how many were
// known. A refused name or a file without the mark gives 0 in both.
int CPublicData::LoadBlockFile(std::vector<StockCodeInfo*>* stocks, const char* name, bool test,
                               const StockCode* code, CListCtrl* list, std::vector<std::string>* names)
{
    const std::string path = GetBlockFilePath(blocklists::CheckedBlockName(name));
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || !blocklists::IsBlockFile(bytes))
        return 0;
    const std::vector<StockCode> members = blocklists::MembersOf(bytes);
    // Needs no lock, since it compares codes from the file and touches no stock record.
    if (test)
        return code && std::find(members.begin(), members.end(), *code) != members.end() ? 1 : 0;

    // Held until the end, so that the tables cannot change between finding a stock and reading its
    // name.
    auto lock = LockStockTables();
    int known = 0;
    for (const StockCode& member : members) {
        // A member that no table knows is skipped and not counted, so the result may be lower than
        // the number of records in the file.
        StockCodeInfo* stock = GetStock(&member, false);
        if (!stock)
            continue;
        if (stocks)
            stocks->push_back(stock);
        if (list) {
            // The returned row is used for the item data because a sorting control may insert
            // elsewhere than at the end.
            const int row = list->InsertItem(list->GetItemCount(), stock->GetName().c_str(), kStockImage);
            list->SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        }
        if (names)
            names->push_back(stock->GetName());
        ++known;
    }
    return known;
}

int CPublicData::EditBlockEntry(const char* key, const char* section, const char* file, int operation,
                                const char* newName, const char* secondFile)
{
    // The first non-empty choice wins: the file, then the second file, then the main settings
    // file.
    std::string path = file && *file ? file : (secondFile && *secondFile ? secondFile : GetMainSettingsFile());
    if (path.empty())
        return 0;
    blocklists::EnsureFileExists(path);
    // Without a key the call merely makes sure that the file exists.
    if (!key)
        return 1;
    switch (operation) {
    case kWriteBlockEntry:
        WritePrivateProfileString(section, key, "", path.c_str());
        break;
    case kDeleteBlockEntry:
        // A null value removes the key, while the empty string above keeps it with no value.
        WritePrivateProfileString(section, key, nullptr, path.c_str());
        break;
    case kDeleteBlockEntryEverywhere:
        for (const std::string& name : blocklists::KeysOf(nullptr, path))
            WritePrivateProfileString(name.c_str(), key, nullptr, path.c_str());
        break;
    case kRenameBlockEntry:
        for (const std::string& name : blocklists::KeysOf(nullptr, path)) {
            const std::vector<std::string> keys = blocklists::KeysOf(name.c_str(), path);
            // Sections without the old key are passed over; otherwise the new name would appear in
            // all of them.
            if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return kx::EqualsNoCase(k, key); }))
                continue;
            // The old key goes first. Profile keys ignore case, so in the other order a rename
            // from "abc" to "ABC" would delete the entry just written.
            WritePrivateProfileString(name.c_str(), key, nullptr, path.c_str());
            WritePrivateProfileString(name.c_str(), newName ? newName : "", "", path.c_str());
        }
        break;
    default:
        break;
    }
    // Says that the operation ran; the results of the profile writes are not looked at.
    return 1;
}

// The meaning of the result depends on the operation: filing and unfiling return 0 even when they
// worked, creating and deleting return 1, and the saves return the number of codes offered.
int CPublicData::SaveBlock(const char* name, int operation, const StockCodeInfo* stock,
                           const std::vector<StockCodeInfo*>* stocks, const char* category, int systemFile)
{
    const std::string definitions = systemFile ? GetBlockDefPath() : GetUserBlockDefPath();
    const std::string block = blocklists::CheckedBlockName(name);
    if (block.empty())
        return 0;
    const std::string section = category ? category : "";
    const std::string memberFile = GetBlockFilePath(block);
    // Saving a list makes a block when its file is missing, so it must meet the same name rule as
    // an explicit creation.
    const bool creates = operation == kCreateBlock || (operation == kSaveStockList && !kx::FileExists(memberFile));
    if (creates && !blocklists::CanCreateBlock(block))
        return 0;
    blocklists::NotifyBlockChange();

    switch (operation) {
    case kFileBlock:
        blocklists::WriteCategoryKey(section, block, definitions);
        return 0;
    case kDeleteBlock:
        kx::DeleteFilePath(memberFile);
        // Takes the name out of every section of the user's definitions, whatever category was
        // passed. Entries in block.def are not touched here.
        EditBlockEntry(block.c_str(), nullptr, GetUserBlockDefPath().c_str(), kDeleteBlockEntryEverywhere, nullptr,
                       nullptr);
        return 1;
    case kUnfileBlock:
        EditBlockEntry(block.c_str(), section.c_str(), definitions.c_str(), kDeleteBlockEntry, nullptr, nullptr);
        return 0;
    case kCreateBlock:
        blocklists::WriteCategoryKey(section, block, definitions);
        // Leaves a file of zero bytes, which also empties an existing block. AppendMembers adds
        // the mark with the first save, and until then loading returns 0.
        return kx::ReplaceFileAtomically(memberFile, {}) ? 1 : 0;
    case kSaveSelectedStocks: {
        // A given stock takes precedence; without one, the active page supplies its selection.
        // Neither way creates a missing block file.
        if (stock)
            return blocklists::AppendMembers(memberFile, {stock->code}, false);
        CMainDataManager* manager = GetMainDataManager();
        IChartPage* active = manager ? manager->GetActiveObject() : nullptr;
        if (!active)
            return 0;
        std::vector<StockCodeInfo*> selected;
        active->SelectStocks(selected, kBlockSelection);
        return blocklists::AppendMembers(memberFile, blocklists::CodesOf(selected), false);
    }
    case kSaveStockList:
        if (!stocks)
            return 0;
        // The one save that may create the member file, which is why its name was checked above.
        return blocklists::AppendMembers(memberFile, blocklists::CodesOf(*stocks), true);
    default:
        return 0;
    }
}

// Unlike the saves of SaveBlock, this starts from a bare mark and drops the former members. An
// empty stock list leaves a valid block without members.
int ReplaceBlockMembers(const std::string& name, const std::vector<StockCodeInfo*>& stocks,
                        const std::string& category, bool systemFile)
{
    const std::string block = blocklists::CheckedBlockName(name.c_str());
    if (block.empty())
        return 0;
    const std::string memberFile = GetBlockFilePath(block);
    if (!kx::FileExists(memberFile) && !blocklists::CanCreateBlock(block))
        return 0;
    blocklists::NotifyBlockChange();
    blocklists::WriteCategoryKey(category, block, systemFile ? GetBlockDefPath() : GetUserBlockDefPath());
    std::string bytes(reinterpret_cast<const char*>(&kBlockFileMark), blocklists::kHeadBytes);
    std::vector<StockCode> members;
    // The first appearance decides the order: A, B, A is stored as A, B.
    for (const StockCode& code : blocklists::CodesOf(stocks)) {
        if (std::find(members.begin(), members.end(), code) != members.end())
            continue;
        members.push_back(code);
        bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
    }
    return kx::ReplaceFileAtomically(memberFile, bytes) ? 1 : 0;
}

int MergeBlockDefinitions()
{
    const std::string current = GetBlockDefPath();
    const std::string received = current + ".def";
    const std::string user = GetUserBlockDefPath();
    // Equal times are the sign, left by an earlier merge, that block.def has not been replaced
    // since.
    if (kx::FileExists(current) && kx::FileExists(received) &&
        kx::GetFileModifiedTime(current) == kx::GetFileModifiedTime(received))
        return 1;

    // The present block.def takes the place of the old received copy and becomes the merge's
    // input, so it has to be moved away before the merged text is written under its name.
    kx::DeleteFilePath(received);
    kx::MovePath(current, received, true);
    kx::ReplaceFileAtomically(GetBlockFolder() + "UsrblockInfo.dat", {}, false);

    std::vector<std::string> sections = blocklists::KeysOf(nullptr, received);
    const std::vector<std::string> userSections = blocklists::KeysOf(nullptr, user);
    // Received sections come first and so lead the order. A section found in both files is visited
    // twice, which MergedDefinitions absorbs.
    sections.insert(sections.end(), userSections.begin(), userSections.end());
    blocklists::MergedDefinitions merged;
    // With a and b under X in the received file and B and c under x in the user's, the result is
    // one section X with a, b, c.
    for (const std::string& section : sections)
        for (const std::string& file : {received, user})
            for (const std::string& key : blocklists::KeysOf(section.c_str(), file))
                merged.Add(section, key);
    if (!kx::ReplaceFileAtomically(current, merged.Text()))
        blocklists::ReportMergeFileError(current);

    // Both files carry one time now, which tells the next start nothing changed.
    if (!kx::SetFileModifiedTime(received, kx::GetFileModifiedTime(current)))
        blocklists::ReportMergeFileError(received);
    return 1;
}

int BuildBlockMarket(int rebuild)
{
    const std::string user = GetUserBlockDefPath();
    char value[8] = {};
    // The length is 0 for a missing key and for an empty value alike. Writing "-" gives the key a
    // value, so later calls leave the file alone.
    if (GetPrivateProfileString(kUserBlockSection, kOwnBlockName, "", value, sizeof value, user.c_str()) == 0)
        WritePrivateProfileString(kUserBlockSection, kOwnBlockName, "-", user.c_str());

    auto lock = LockStockTables();
    MarketRecord* market = GetMarketInfo(MarketType::LongNameGroup);
    if (!market || market->groupKey != MarketType::LongNameGroup)
        return 0;
    bool failed = false;
    if (const int date = blocklists::BlockDefDate(failed); date != 0) {
        if (!rebuild) {
            // An unchanged date means the records still fit block.def, and only user blocks that
            // are not yet in the market are added. Another date empties the market, which lets the
            // test below go on to the full build.
            if (market->date == date)
                return AppendUserBlocksToMarket(market);
            market->Clear();
        }
        market->date = date;
    }
    // Reached with records in place when block.def has no usable date; the market is then kept as
    // it is.
    if (!rebuild && !market->stocks.empty())
        return 1;

    market->Clear();
    std::vector<std::string> names;
    // The file listing puts the own block first, so it becomes record 0 with the code "BK0001".
    GetPublicData()->ListBlocks(0xF0 | kListBlockFiles, &names, nullptr, nullptr);
    if (!blocklists::ResizeBlockMarket(*market, int(names.size()), 0))
        return 0;
    blocklists::SetBlockSubMarket(*market, int(names.size()));
    blocklists::AddBlockRecords(*market, names, 0);
    return 1;
}

// Adds the user blocks whose names the market lacks. Returns 0 when there is nothing to add as
// well as on failure.
int AppendUserBlocksToMarket(MarketRecord* market)
{
    if (!market)
        return 0;
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(0xF0 | kListUserBlocks, &names, nullptr, nullptr);
    // BuildBlockMarket calls this with the lock already held, so the lock has to allow a second
    // entry by the same thread.
    auto lock = LockStockTables();
    // Runs backwards, so that erasing a name does not shift those still to be checked.
    for (size_t i = names.size(); i-- > 0;)
        if (market->FindStockIndexByText(names[i].c_str(), LookupByName) != kStockNotFound)
            names.erase(names.begin() + std::ptrdiff_t(i));
    if (names.empty())
        return 0;
    const int old = int(market->stocks.size());
    const int total = old + int(names.size());
    // Growing comes before filling. With 3 records and 2 new names the market is sized to 5, the
    // first 3 are indexed again, and the new ones land at 3 and 4 as "BK0004" and "BK0005".
    if (!blocklists::ResizeBlockMarket(*market, total, old))
        return 0;
    market->subMarkets[0].stockCount = int16_t(total);
    blocklists::AddBlockRecords(*market, names, old);
    return 1;
}
