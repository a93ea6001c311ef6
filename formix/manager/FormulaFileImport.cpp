#include "FormulaFileImport.h"

#include "DlgFormulaMan.h"
#include "ExportFile.h"
#include "FormixState.h"
#include "FormulaSelectDlg.h"
#include "FormulaTree.h"
#include "OpenRequests.h"

#include <ExchangeRecords.h>
#include <ExpressionMap.h>
#include <FormulaFileHeader.h>
#include <QuorFileDialogBase.h>
#include <SharedObjects.h>
#include <Value.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>

#include <cmath>
#include <cstring>

namespace formula_file {

constexpr char kFilter[] = "公式类型1 (*.EXP)|*.EXP|公式类型2 (*.FNC)|*.FNC|公式类型3 (*.DTA)|*.DTA|所有文件 (*.*)|*.*||";
constexpr char kOtherGroup[] = "其它";
constexpr int kHostImportNotice = 100;
constexpr uint16_t kTemporaryImport = 0x8000;

// Reads inside one record of a foreign file: nothing at or past its bound.
class RecordReader {
public:
    RecordReader(const std::vector<uint8_t>& file, size_t start, size_t length)
        : m_file(file), m_start(start), m_end(std::min(file.size(), start + length))
    {
    }
    bool Has(size_t offset, size_t bytes) const { return m_start + offset + bytes <= m_end; }
    std::optional<int32_t> Int(size_t offset) const
    {
        if (!Has(offset, 4))
            return std::nullopt;
        int32_t value;
        std::memcpy(&value, m_file.data() + m_start + offset, 4);
        return value;
    }
    const uint8_t* At(size_t offset) const { return m_file.data() + m_start + offset; }
    float Float(size_t offset) const
    {
        float value;
        std::memcpy(&value, At(offset), 4);
        return value;
    }

private:
    const std::vector<uint8_t>& m_file;
    size_t m_start;
    size_t m_end;
};

// A count then seven values, none of them tiny but not zero, as many non-zero
// as counted.
bool IsValueBlock(const RecordReader& reader, size_t at)
{
    const std::optional<int32_t> count = reader.Int(at);
    if (!count || !reader.Has(at, 32))
        return false;
    int nonZero = 0;
    for (size_t i = 0; i < 7; ++i) {
        const float value = reader.Float(at + 4 + 4 * i);
        if (value != 0.0f && std::fabs(value) < 1e-7f)
            return false;
        nonZero += value != 0.0f;
    }
    return nonZero == *count;
}

// A length-prefixed text at the position; the position moves past it.
std::optional<ForeignFormulaRecord::LengthText> ReadText(const RecordReader& reader, size_t& position)
{
    const std::optional<int32_t> length = reader.Int(position);
    if (!length || *length < 0 || !reader.Has(position + 4, size_t(*length)))
        return std::nullopt;
    ForeignFormulaRecord::LengthText text{*length, reinterpret_cast<const char*>(reader.At(position + 4))};
    position += 4 + size_t(*length);
    return text;
}

// The texts from text 1 on; false when they run past the record or block 4
// is not there.
bool ReadTexts(const RecordReader& reader, size_t position, ForeignFormula& formula)
{
    for (int i = 0; i < 3; ++i) {
        const auto text = ReadText(reader, position);
        if (!text)
            return false;
        formula.texts[i] = *text;
    }
    const size_t block4 = position;
    const std::optional<int32_t> mark = reader.Int(block4);
    const std::optional<int32_t> length = reader.Int(block4 + 9);
    if (!mark || *mark != 9 || !length || *length < 0 || !reader.Has(block4 + 14, 0) ||
        !reader.Has(block4 + 13, size_t(*length)))
        return false;
    formula.texts[3] = {*length, reinterpret_cast<const char*>(reader.At(block4 + 13))};
    // Block 5, the group, unless it is the empty marker {0, 8, 784}.
    const size_t block5 = block4 + 13 + size_t(*length);
    const auto a = reader.Int(block5), b = reader.Int(block5 + 4), c = reader.Int(block5 + 8);
    if (a && b && c && !(*a == 0 && *b == 8 && *c == 784)) {
        size_t at = block5;
        if (const auto group = ReadText(reader, at))
            formula.group.assign(group->chars, size_t(group->length));
    }
    return true;
}

// 1 accepted, 0 skipped (type 1), -1 failed.
int ParseForeignRecord(const std::vector<uint8_t>& file, size_t start, size_t length, ForeignFormulas& out)
{
    const RecordReader reader(file, start, length);
    const std::optional<int32_t> type = reader.Int(4);
    if (!type)
        return -1;
    if (*type == 1)
        return 0;
    if (length <= 30 || file.size() <= 30 || !reader.Has(30, 0))
        return -1;
    auto formula = std::make_unique<ForeignFormula>();
    std::memcpy(&formula->header, reader.At(0), sizeof formula->header);
    const char* name = reinterpret_cast<const char*>(reader.At(8));
    formula->name.assign(name, strnlen(name, 18));
    const int32_t count = reader.Int(26).value_or(0);
    size_t entriesEnd = 30;
    for (int32_t i = 0; i < count && i < 4; ++i, entriesEnd += 32) {
        if (!reader.Has(entriesEnd, 32))
            return -1;
        ForeignFormulaRecord::Param param{};
        std::memcpy(&param, reader.At(entriesEnd), 16);
        std::memcpy(param.name, reader.At(entriesEnd + 16), 15);  // 16 bytes with its end
        formula->params.push_back(param);
    }
    if (!reader.Has(entriesEnd, 33))
        return -1;
    // The texts follow the last of the value blocks.
    size_t q = entriesEnd;
    while (!(IsValueBlock(reader, q) && !IsValueBlock(reader, q + 1))) {
        ++q;
        if (!reader.Has(q + 1, 32))
            return -1;
    }
    const size_t advanced = q - entriesEnd;
    if (!ReadTexts(reader, q + 32, *formula) && !ReadTexts(reader, entriesEnd + advanced + 27, *formula))
        return -1;

    for (const auto& param : formula->params)
        formula->paramList.push_back(&param);
    formula->record.header = &formula->header;
    formula->record.params = &formula->paramList;
    formula->record.fullName = &formula->texts[0];
    formula->record.source = &formula->texts[1];
    formula->record.description = &formula->texts[2];
    formula->record.notes = &formula->texts[3];
    out.push_back(std::move(formula));
    return 1;
}

std::optional<int32_t> FileInt(const std::vector<uint8_t>& file, size_t at)
{
    if (at + 4 > file.size())
        return std::nullopt;
    int32_t value;
    std::memcpy(&value, file.data() + at, 4);
    return value;
}

// Kind caption of the manager tree a formula of the kind goes into.
const char* TreeCaptionOfKind(int kind)
{
    switch (kind) {
    case 2: return kCaptionExplorer;
    case 4: return kCaptionSystem;
    case 8: return kCaptionKColor;
    default: return kCaptionTech;
    }
}

void NotifyHostOfImport()
{
    if (const HostNotifyFn notify = Formix().host.notify)
        notify(nullptr, 0, nullptr, kHostImportNotice);
}

void Notice(CWnd* owner, const char* text)
{
    ::MessageBox(owner ? owner->m_hWnd : HWND(), text, "提示", MB_OK | MB_ICONINFORMATION);
}

}  // namespace formula_file

// ---- recognising and reading ------------------------------------------------------------------

FormulaFileKind RecogniseFormulaFile(const std::vector<uint8_t>& content)
{
    FormulaFileHeader header;
    if (content.size() >= 8) {
        std::memcpy(&header.count, content.data(), 4);
        std::memcpy(&header.version, content.data() + 4, 4);
        if (header.IsValid())
            return FormulaFileKind::OwnArchive;
    }
    const std::optional<int32_t> count = formula_file::FileInt(content, 8);
    return count && *count >= 1 ? FormulaFileKind::Foreign : FormulaFileKind::Unrecognised;
}

ForeignFormulas ScanForeignFile(const std::vector<uint8_t>& file)
{
    ForeignFormulas formulas;
    const std::optional<int32_t> count = formula_file::FileInt(file, 8);
    // The table of record ends must fit the file.
    if (!count || *count < 1 || file.size() < 20 || size_t(*count) > (file.size() - 20) / 4)
        return formulas;
    std::vector<size_t> ends;
    for (int32_t k = 0; k < *count; ++k) {
        const int32_t end = *formula_file::FileInt(file, 20 + 4 * size_t(k));
        if (end <= 0 || size_t(end) > file.size() || (!ends.empty() && size_t(end) <= ends.back()))
            return {};
        ends.push_back(size_t(end));
    }
    for (size_t k = 0; k < ends.size(); ++k) {
        const size_t start = k == 0 ? 20 + 4 * ends.size() : ends[k - 1] + 4;
        const size_t length = k == 0 ? ends[0] : ends[k] - ends[k - 1] + 16;
        formula_file::ParseForeignRecord(file, start, length, formulas);
    }
    return formulas;
}

std::optional<std::vector<uint8_t>> ReadFormulaFile(const std::string& path)
{
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.empty())
        return std::nullopt;
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    if (!IsExportSignature(file.data(), file.size()))
        return file;
    const std::optional<ExportFileHeader> header = ExportFileHeader::FromFile(file);
    return header ? UnpackExportBody(*header) : std::nullopt;
}

int AskFormulaFileName(CWnd* parent, bool import, std::string& path)
{
    CQuorFileDialogBase dialog(import ? TRUE : FALSE, "EXP", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               formula_file::kFilter, parent);
    dialog.m_ofn.lpstrTitle = import ? "引入公式" : "输出公式";
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        path = dialog.GetPathName().substr(0, 260);
    return int(result);
}

// ---- adding what was chosen ------------------------------------------------------------------

namespace formula_file {

CFormulaTree* ManagerTreeOfKind(CDlgFormulaMan& manager, int kind)
{
    CFormulaTree* tree = manager.FindTreeByName(TreeCaptionOfKind(kind));
    return tree ? tree : manager.FindTreeByName(kCaptionTech);
}

// A formula overwritten while it sat in the recycle bin comes back to its
// group: it was imported to be used, and the bin hides it from every picker.
void TakeOutOfRecycleBin(CDlgFormulaMan& manager, CValue* value, int kind, const std::string& group)
{
    CFormulaTree* tree = ManagerTreeOfKind(manager, kind);
    if (!tree)
        return;
    for (const auto& record : tree->Records()) {
        if (record->value != value || !tree->IsInRecycleBin(record->item))
            continue;
        const HTREEITEM binned = record->item;
        tree->RemoveItemRecord(binned, false);
        tree->DeleteItem(binned);
        tree->AddFormula(TreeCaptionOfKind(kind), kind, group, value, HTREEITEM(), 0);
        return;
    }
}

}  // namespace formula_file

int ImportChosenFormula(CDlgFormulaMan& manager, FormulaExportItem& record, int flags)
{
    CExpressionMap* formulas = GetSharedMaps().formulas;
    CExpression* imported = record.value ? record.value->GetFormula() : nullptr;
    if (record.itemType == FormulaExportItem::kGroup || (record.itemType == FormulaExportItem::kFormula && !imported))
        return 0;
    const std::string group = record.text.empty() ? formula_file::kOtherGroup : record.text;
    const int kind = imported ? imported->GetKind() & 0xF : record.kind;
    CValue* added = nullptr;
    if (imported && formulas) {
        const std::string key = imported->GetKeyName();
        auto* existing = dynamic_cast<CExpValue*>(formulas->Lookup(key));
        const bool overwrite = existing && (flags & 1);
        const std::string name = existing && !overwrite ? MakeUniqueName(key, imported->GetName(), formulas)
                                                        : imported->GetName();
        auto* copy = new CExpression;
        copy->Copy(imported);
        copy->SetName(name);
        if (overwrite) {
            delete existing->GetFormula();
            existing->SetFormula(copy);
            NotifyHostFormula(copy, 43);
            formula_file::TakeOutOfRecycleBin(manager, existing, kind, group);
            return 1;
        }
        added = new CExpValue(copy);
        formulas->SetAt(copy->GetKeyName(), added);
    }
    if (CFormulaTree* tree = formula_file::ManagerTreeOfKind(manager, kind))
        tree->AddFormula(formula_file::TreeCaptionOfKind(kind), kind, group, added, HTREEITEM(), 0);
    return 1;
}

void ImportForeignFormula(CDlgFormulaMan& manager, CExpressionMap& map, int flags, const ForeignFormula& foreign,
                          CFormulaTree* tree)
{
    auto* formula = new CExpression;
    formula->ImportFromRecord(&foreign.record);
    // Types the reader gives no kind are condition formulas, in key and tree alike.
    if (!(formula->GetKind() & 0xF))
        formula->SetKind(2);
    formula->SetName(foreign.name);
    if (flags & formula_file::kTemporaryImport)
        formula->SetFlag(0x8000);
    const std::string key = formula->GetKeyName();
    auto* existing = dynamic_cast<CExpValue*>(map.Lookup(key));
    if (existing && (flags & 1)) {
        delete existing->GetFormula();
        existing->SetFormula(formula);
        return;
    }
    if (existing)
        formula->SetName(MakeUniqueName(key, foreign.name, &map));
    auto* value = new CExpValue(formula);
    map.SetAt(formula->GetKeyName(), value);
    const int kind = formula->GetKind();
    const char* caption = formula_file::TreeCaptionOfKind(kind);
    if (!tree)
        tree = manager.FindTreeByName(caption);
    if (!tree)
        tree = manager.FindTreeByName(kCaptionTech);
    if (tree)
        tree->AddFormula(caption, kind, foreign.group.empty() ? formula_file::kOtherGroup : foreign.group, value,
                         HTREEITEM(), 0);
}

// ---- the manager's commands ---------------------------------------------------------------------

void ExportFormulas(CDlgFormulaMan& manager)
{
    std::string path;
    if (AskFormulaFileName(&manager, false, path) != IDOK)
        return;
    CFormulaSelectDlg dialog(&manager);
    dialog.m_pManager = &manager;
    dialog.m_mode = CFormulaSelectDlg::kExportMode;
    dialog.m_importFlags = manager.m_importFlags;
    dialog.m_fileName = path;
    dialog.DoModal();
}

void ImportFormulas(CDlgFormulaMan& manager, const std::string& given)
{
    formula_file::NotifyHostOfImport();
    std::string path = given;
    if (path.empty() && AskFormulaFileName(&manager, true, path) != IDOK)
        return;
    const std::optional<std::vector<uint8_t>> content = ReadFormulaFile(path);
    if (!content)
        return;  // unreadable, or an export file whose body is damaged
    const FormulaFileKind kind = RecogniseFormulaFile(*content);
    if (kind == FormulaFileKind::Unrecognised) {
        formula_file::Notice(&manager, "不可识别的文件格式");
        return;
    }
    CFormulaSelectDlg dialog(&manager);
    dialog.m_pManager = &manager;
    dialog.m_importFlags = manager.m_importFlags;
    ForeignFormulas foreign;
    if (kind == FormulaFileKind::Foreign) {
        foreign = ScanForeignFile(*content);
        dialog.m_pForeign = &foreign;
    } else {
        dialog.m_fileName = path;
    }
    dialog.DoModal();
}

void ImportFormulasAtOnce(CDlgFormulaMan& manager, const std::string& path, uint16_t flags)
{
    formula_file::NotifyHostOfImport();
    if (path.empty() || !ReadFormulaFile(path))
        return;
    auto* dialog = new CFormulaSelectDlg(nullptr);
    dialog->m_pManager = &manager;
    dialog->m_importFlags = flags;
    dialog->m_fileName = path;
    if (dialog->Create(CFormulaSelectDlg::IDD, nullptr))
        dialog->ImportNow();
    delete dialog;
}

void InstallFormulaFileSeams()
{
    FormixSeams& seams = Seams();
    seams.fileCommand = [](CDlgFormulaMan& manager, UINT command) {
        switch (command) {
        case CDlgFormulaMan::kExport: ExportFormulas(manager); break;
        case CDlgFormulaMan::kTemporaryImport:
            manager.m_importFlags |= formula_file::kTemporaryImport;
            ImportFormulas(manager);
            // Later imports are kept again.
            manager.m_importFlags &= uint16_t(~formula_file::kTemporaryImport);
            break;
        case CDlgFormulaMan::kImport: ImportFormulas(manager); break;
        default: break;
        }
    };
    seams.importFormula = [](CDlgFormulaMan& manager, FormulaExportItem& record, int flags) {
        return ImportChosenFormula(manager, record, flags);
    };
    FeatureDialogOpeners()[FeatureDialog::ImportAtOnce] = [](CWnd*, ExpressRequest& request) -> LRESULT {
        const auto* file = static_cast<const FormulaImportRequest*>(request.pSecond);
        if (CDlgFormulaMan* manager = Formix().manager; manager && file)
            ImportFormulasAtOnce(*manager, file->path, file->flags);
        return 0;
    };
}
