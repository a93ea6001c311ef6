// The manager's formula files: "输出", "引入", "临时引入" and the host's
// import of a named file. The library's export files go through the
// selection dialog; formula files of another program are scanned for their
// records here, every read kept inside the file and the record.
#pragma once

#include <Expression.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDlgFormulaMan;
class CExpressionMap;
class CFormulaTree;
class CWnd;
struct FormulaExportItem;

// One formula record of another program's file, in the engine's form; its
// texts point into the file's bytes, which must outlive it.
struct ForeignFormula {
    ForeignFormula() = default;
    ForeignFormula(const ForeignFormula&) = delete;
    ForeignFormula& operator=(const ForeignFormula&) = delete;

    ForeignFormulaRecord record;
    ForeignFormulaRecord::Header header{};
    std::vector<ForeignFormulaRecord::Param> params;
    std::vector<const ForeignFormulaRecord::Param*> paramList;
    ForeignFormulaRecord::LengthText texts[4]{};  // full name, source, description, notes
    std::string name;
    std::string group;  // block 5, the formula's group; empty when absent
};
using ForeignFormulas = std::vector<std::unique_ptr<ForeignFormula>>;

// What a file's bytes are.
enum class FormulaFileKind { Unrecognised, OwnArchive, Foreign };
FormulaFileKind RecogniseFormulaFile(const std::vector<uint8_t>& content);
// The records of another program's file that can be offered; records of
// type 1 and records that overrun their bounds are left out.
ForeignFormulas ScanForeignFile(const std::vector<uint8_t>& file);

// The file's content, an export file's body unpacked; none when the file
// cannot be read, is empty or its packed body is damaged.
std::optional<std::vector<uint8_t>> ReadFormulaFile(const std::string& path);
// IDOK with the chosen path; the open dialog for import, else the save dialog.
int AskFormulaFileName(CWnd* parent, bool import, std::string& path);

// Adds a formula chosen in the selection dialog to the shared map and the
// manager's trees; import flag 1 overwrites a formula of the same name.
int ImportChosenFormula(CDlgFormulaMan& manager, FormulaExportItem& record, int flags);
// Adds a foreign formula to the map and the tree (the manager's tree of its
// kind when none is given).
void ImportForeignFormula(CDlgFormulaMan& manager, CExpressionMap& map, int flags, const ForeignFormula& foreign,
                          CFormulaTree* tree);

void ExportFormulas(CDlgFormulaMan& manager);
// A file chosen in the open dialog, or the given one.
void ImportFormulas(CDlgFormulaMan& manager, const std::string& path = {});
// The host's request to import a named file without a dialog.
void ImportFormulasAtOnce(CDlgFormulaMan& manager, const std::string& path, uint16_t flags);

// Points the manager's file buttons and import at these, and registers the
// import at once with the requests.
void InstallFormulaFileSeams();
