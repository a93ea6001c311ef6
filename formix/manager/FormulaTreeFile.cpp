// A formula tree in its export file: loading a manager tree, and writing and
// reading the packed or plain archive of its items.
#include "DlgFormulaMan.h"
#include "ExportFile.h"
#include "FormixState.h"
#include "FormulaTree.h"

#include <Expression.h>
#include <FormulaFileHeader.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <Value.h>
#include <kxplat/Archive.h>
#include <kxplat/FileSystem.h>

#include <cstring>

namespace tree_file {

// Every item record takes at least its tag, kind, empty text, type and two images.
constexpr ULONGLONG kSmallestRecord = 1 + 1 + 1 + 1 + 4 + 4;

// The whole archive of a file: unpacked from the packed form, or the file
// itself. None for a damaged packed form.
std::optional<std::vector<uint8_t>> ArchiveBytesOf(const std::vector<uint8_t>& file)
{
    // Anything shorter than the export header, or without its signature, counts as a plain archive
    // and goes back unchanged. An empty file therefore passes here with an empty result, which
    // ReadFile turns down itself.
    if (file.size() < kExportHeaderSize || !IsExportSignature(file.data(), file.size(), kTreeSignatureLength))
        return file;
    const std::optional<ExportFileHeader> header = ExportFileHeader::FromFile(file);
    if (!header)
        return std::nullopt;
    return UnpackExportBody(*header);
}

// Holds the fully parsed file until ReadFile starts inserting, so a bad record 50 of 60 leaves the
// tree as it was. The records are owned here and freed when ReadFile returns; the receiver is just
// pointed to.
struct ReadTree {
    CFormulaTree* receiver = nullptr;
    std::vector<std::unique_ptr<FormulaExportItem>> records;
};

}  // namespace tree_file

using namespace tree_file;

std::string CFormulaTree::DefaultFilePath() const
{
    // Without a base name the path is empty too, and SerializeFile then returns 0 before it
    // touches the disk.
    return m_fileBaseName.empty() ? std::string() : GetSysPath(SysPathSetting) + m_fileBaseName + ".exp";
}

void CFormulaTree::LoadTree(CExpressionMap* formulas, const std::string& name, int kind, int image)
{
    if (!formulas)
        return;
    Clear();
    // Must be set before SerializeFile, because the empty file name passed there is resolved
    // through this base name.
    m_fileBaseName = name;
    // A missing file and an unusable one both end in filling the tree from the map. The unusable
    // one has also set m_keepDamagedFile by then.
    if (!SerializeFile(1, "", nullptr, 0))
        FillFromMap(name, kind, image);
    // Whichever way the tree was filled, it ends up with its own group and a recycle bin.
    // DeleteItem depends on the bin: it refuses to move an item when it finds none.
    if (!FindGroup(name))
        InsertItem(name.c_str(), 0, 0, TVI_ROOT, TVI_LAST);
    if (!FindGroup(kCaptionRecycleBin))
        InsertItem(kCaptionRecycleBin, 0, 0, TVI_ROOT, TVI_LAST);
    SelectItem(GetRootItem());
}

int CFormulaTree::SaveToDefaultFile() { return SerializeFile(0, "", nullptr, 0); }

// Saving builds the complete archive in memory and replaces the file in one step at the end, so an
// exception while the items are written leaves the old file untouched.
int CFormulaTree::SerializeFile(int load, const std::string& fileName, CDlgFormulaMan* router, int flags)
{
    const bool ownFile = fileName.empty();
    const std::string path = ownFile ? DefaultFilePath() : fileName;
    if (path.empty())
        return 0;
    if (load) {
        const int read = ReadFile(path, router, flags);
        // Set just for a file that exists but cannot be used (-1) under the tree's own name. A
        // missing file (0) or a file named by the caller leaves the flag alone.
        if (read < 0 && ownFile)
            m_keepDamagedFile = true;
        return read > 0 ? 1 : 0;
    }
    // A host picker does not write, and an empty tree fails here, so it cannot replace a stored
    // file with one that has no items.
    if (m_mode == kModeHostPicker || !GetRootItem())
        return 0;

    CMemFile memory;
    int32_t count = 0;
    try {
        CArchive ar(&memory, CArchive::store);
        FormulaFileHeader header;
        header.signature = m_treeName;
        header.Serialize(ar);
        WriteItems(ar, count);
        ar.Close();
    } catch (const std::exception& error) {
        ReportError(kFormixLogModule, ".\\FormulaTree", __LINE__, error.what());
        return 0;
    }
    std::vector<uint8_t> raw(memory.GetData(), memory.GetData() + memory.GetLength());
    // This relies on the count being the first four bytes of the serialized header; a field placed
    // ahead of it would be overwritten instead.
    std::memcpy(raw.data(), &count, sizeof count);  // the header was written with count 0
    const std::optional<ExportFileHeader> packed = PackExportBody(raw.data(), raw.size());
    // When packing gives no result the plain archive is written, which ArchiveBytesOf reads back
    // just as well.
    const std::vector<uint8_t> bytes = packed ? packed->FileBytes() : raw;

    if (ownFile && m_keepDamagedFile && kx::FileExists(path)) {
        const std::string kept = path + ".bak";
        if (kx::MovePath(path, kept, true))
            WriteRunLog("Unreadable formula tree file kept as " + kept);
    }
    m_keepDamagedFile = false;
    return kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
               ? 1
               : 0;
}

// 1 read and inserted; 0 no file; -1 a file that cannot be used (nothing inserted).
int CFormulaTree::ReadFile(const std::string& path, CDlgFormulaMan* router, int flags)
{
    std::string fileBytes;
    if (!kx::ReadWholeFile(path, fileBytes))
        return 0;
    const std::vector<uint8_t> file(fileBytes.begin(), fileBytes.end());
    const std::optional<std::vector<uint8_t>> raw = ArchiveBytesOf(file);
    if (!raw || raw->empty())
        return -1;

    ReadTree read;
    try {
        CMemFile memory(const_cast<BYTE*>(raw->data()), UINT(raw->size()));
        CArchive ar(&memory, CArchive::load);
        FormulaFileHeader header;
        header.Serialize(ar);
        if (!header.IsValid() || header.count < 0)
            return -1;
        // A saved file carries its tree's name as the signature, and a router uses it to choose
        // the receiving tree. Without a router the name is not compared with this tree.
        read.receiver = router ? router->FindTreeByName(header.signature) : this;
        if (!read.receiver)
            return -1;
        // Compares the count with the data before the loop trusts it: at 12 bytes for the smallest
        // record, a count of 1000 needs at least 12000 bytes.
        ar.CheckAvailable(ULONGLONG(header.count), kSmallestRecord);
        for (int32_t i = 0; i < header.count; ++i) {
            auto record = std::make_unique<FormulaExportItem>();
            record->Serialize(ar);
            read.records.push_back(std::move(record));
        }
    } catch (const std::exception&) {
        return -1;
    }

    CFormulaTree& tree = *read.receiver;
    const HostNotifyFn notify = Formix().host.notify;
    // The file is flat, so nesting comes from order: a subgroup goes under the last group, a
    // formula under the last group or subgroup read. The sequence group A, formula F1, subgroup B,
    // formula F2 puts F1 under A and F2 under B.
    HTREEITEM group, parent;
    for (const auto& record : read.records) {
        CExpression* formula = record->value ? record->value->GetFormula() : nullptr;
        if (formula && (flags & 0x8000))
            formula->SetFlag(0x8000);
        HTREEITEM item;
        if (record->itemType == FormulaExportItem::kGroup) {
            item = group = parent = tree.InsertExportItem(HTREEITEM(), *record, 0);
        } else if (record->itemType == FormulaExportItem::kSubGroup) {
            item = parent = tree.InsertExportItem(group, *record, 0);
        } else {
            item = tree.InsertExportItem(parent, *record, 0);
        }
        // The host hears of a common indicator with the map entry that holds
        // it after the insertion (an existing entry may have taken it over).
        const FormulaTreeItem* inserted = tree.RecordOf(item);
        if (formula && formula->TestFlag(1) && notify && tree.m_mode != kModeCheckBox && inserted)
            notify(inserted->value, 0, nullptr, 43);
    }
    return 1;
}

void CFormulaTree::WriteItems(CArchive& ar, int32_t& count)
{
    // Walks parents before their children, the order ReadFile needs to rebuild the nesting. The
    // count has to match the records written, since SerializeFile patches it into the header.
    count = 0;
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        const std::string caption = GetItemText(top);
        const int kind = KindOfCaption(caption);
        const int check = GetCheck(top);
        // In a check-box tree a group with something checked below it is written as well, to give
        // those items a parent when they are read.
        if (m_mode != kModeCheckBox || check == kChecked || check == kPartlyChecked || HasCheckedChild(top)) {
            int image = 0, selected = 0;
            GetItemImage(top, image, selected);
            FormulaExportItem::Write(ar, nullptr, uint8_t(kind), caption, FormulaExportItem::kGroup, image, selected);
            ++count;
        }
        WriteSubtree(ar, top, kind, count);
    }
}

void CFormulaTree::WriteSubtree(CArchive& ar, HTREEITEM item, int kind, int32_t& count)
{
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        const FormulaTreeItem* record = RecordOf(child);
        CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
        const int check = GetCheck(child);
        // 0 stands for an item with no children and matches neither checked state in the test
        // below.
        const int firstChildCheck = GetChildItem(child) ? GetCheck(GetChildItem(child)) : 0;
        const bool written = m_mode != kModeCheckBox
                             || (formula ? check != kUnchecked
                                         : check == kChecked || check == kPartlyChecked
                                               || firstChildCheck == kChecked || firstChildCheck == kPartlyChecked);
        if (written) {
            int image = 0, selected = 0;
            GetItemImage(child, image, selected);
            if (formula) {
                // The group decides the kind the formula is saved and read back with.
                formula->SetKind(uint8_t(kind));
                FormulaExportItem::Write(ar, record->value, uint8_t(kind), formula->GetName(),
                                         FormulaExportItem::kFormula, image, selected);
            } else {
                FormulaExportItem::Write(ar, nullptr, uint8_t(kind), GetItemText(child), FormulaExportItem::kSubGroup,
                                         image, selected);
            }
            ++count;
        }
        // The walk goes on below an item that was not written; its children are judged by their
        // own check states.
        WriteSubtree(ar, child, kind, count);
    }
}
