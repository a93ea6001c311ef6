// A formula: its texts, kind, flags and parameters, the output lines and
// variables that compiling declares, and the compiled expression tree. The
// same class is the private sub-expression behind each output line, variable,
// style item and reference argument.
#pragma once

#include "ExpNode.h"
#include "ExpressionMap.h"
#include "Value.h"

#include <string>
#include <vector>

class CArchive;

// An output line of a compiled formula as the formula manager lists it.
#pragma pack(push, 1)
struct OutputLineRecord {
    char name[256];
    uint8_t reserved[256];
    uint32_t style;
    int32_t style2;
    int32_t style3;
    int32_t style4;

    OutputLineRecord() { Clear(); }
    void Clear();
};
#pragma pack(pop)
static_assert(sizeof(OutputLineRecord) == 528);

// A formula of another program's format, as the importer builds it.
struct ForeignFormulaRecord {
    struct Header {
        int32_t reserved;
        int32_t type;  // 0-5
    };
    struct Param {
        float upper;
        float lower;
        float value;
        float reserved;
        char name[32];
    };
    struct LengthText {
        int32_t length;
        const char* chars;
    };
    const Header* header = nullptr;
    const std::vector<const Param*>* params = nullptr;
    const LengthText* fullName = nullptr;
    const LengthText* source = nullptr;
    const LengthText* description = nullptr;
    const LengthText* notes = nullptr;
};

class CExpression : public CExpressionBase {
    DECLARE_SERIAL(CExpression)
public:
    enum Kind : uint8_t { kTech = 1, kExplorer = 2, kSystem = 4, kKColor = 8, kKind16 = 16, kCombination = 17 };
    enum SearchFlags : uint32_t {
        kSearchName = 0x200, kSearchFullName = 0x400, kSearchDescription = 0x800, kSearchNotes = 0x1000,
        kSearchSource = 0x2000,
    };
    static constexpr uint32_t kReferenceArgumentFlag = 0x4000000;

    CExpression() = default;
    // The shared maps are reached through the process-wide links, not kept.
    CExpression(CExpressionMap* formulas, CExpressionMap* namedValues, CExpressionMap* functions);
    ~CExpression() override;

    // Writes or reads one formula record. A read that finds the record damaged
    // leaves this formula unchanged and throws the archive's exception.
    void Serialize(CArchive& ar) override;
    double Calc(ExpNode* node, CalcParam* param) override;
    CKxDataSource* GetDataSource() const override;
    virtual void Copy(const CExpression* source);
    virtual void ImportFromRecord(const ForeignFormulaRecord* record);
    virtual void CopyFromNamed(CExpression* parent, const ExpFormulaRef* reference);

    // Identity and flags.
    std::string GetKeyName() const;
    bool IsCompiled() const { return m_pRoot || m_nPos == -1; }
    CExpressionMap* GetParamMap() const { return m_pParams ? m_pParams : m_pFallbackParams; }
    int32_t GetParamCount() const;
    uint32_t TestFlag(uint32_t mask) const { return m_flags & mask; }
    void SetFlag(uint32_t mask) { m_flags |= mask; }
    void ClearFlag(uint32_t mask) { m_flags &= ~mask; }
    uint32_t GetFlags() const { return m_flags; }
    void FreeCompiled();
    static int GetKindImage(int kind);
    int GetFlagImage() const { return (m_flags & 2) ? 3 : 4; }

    // Texts.
    std::string GetName() const { return m_name; }
    std::string GetFullName() const { return m_fullName; }
    std::string GetDescription() const { return m_description; }
    std::string GetNotes() const { return m_notes; }
    std::string GetSource() const { return m_source; }
    std::string GetExtraText() const { return m_extraText; }
    void SetName(const std::string& name) { m_name = name; }
    void SetFullName(const std::string& text) { m_fullName = text; }
    void SetDescription(const std::string& text) { m_description = text; }
    void SetNotes(const std::string& text) { m_notes = text; }
    void SetExtraText(const std::string& text) { m_extraText = text; }
    // Sets the source as held: with its two trailing NULs added when missing.
    void SetSource(const std::string& text);
    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    uint16_t GetPeriod() const { return m_wPeriod; }
    void SetPeriod(uint16_t period) { m_wPeriod = period; }
    uint16_t GetReservedWord() const { return m_wReserved; }
    void SetReservedWord(uint16_t word) { m_wReserved = word; }

    // Password: kept only as a salted hash; an empty text removes it. A
    // successful check upgrades an older stored form to the current one.
    void SetPassword(const std::string& text);
    bool HasPassword() const { return !m_password.empty(); }
    bool CheckPassword(const std::string& text) const;
    // Takes over other's stored hash (or its absence) as it is.
    void CopyPasswordFrom(const CExpression& other) { m_password = other.m_password; }

    // Maps and context.
    CExpressionMap* GetVariables() const { return m_pVariables; }
    CExpressionMap* GetOwnParams() const { return m_pParams; }
    CExpression* GetParent() const { return m_pParent; }
    ExpNode* GetRoot() const { return m_pRoot; }
    int32_t GetParsePosition() const { return m_nPos; }
    void AddParam(const std::string& name, CValue* value);
    void AddVariable(const std::string& name, CValue* value);
    void BindSubExpression(CExpression* parent, ExpNode* root);
    void SetDataSourceHolder(DataSourceHolder* holder) { m_pHolder = holder; }
    DataSourceHolder* GetDataSourceHolder() const { return m_pHolder; }

    // Calculation of the root into a number or an output line.
    int CalcRootValue(double& out, CalcParam* param);
    int CalcLine(FormulaLine* line, int32_t from, int32_t to, CalcParam* out, CExpValue::Range* range);

    // Text services of the formula manager.
    bool GetSearchText(const std::string& text, uint32_t searchFlags, std::string& out) const;
    const std::vector<std::string>& BuildParamPrompt() const;
    static std::string FormatParamValues(const CExpression* formula);
    // The parameter values as titles show them: each "%.3f" less its
    // trailing zeros (and a bare point), joined by ","; empty without any.
    static std::string FormatParamTitle(const CExpression* formula);
    std::string GetFirstLineParamText() const;
    int32_t GetOutputLines(std::string& paramText, std::vector<OutputLineRecord>& lines) const;

    // Compiling: the number of compile errors.
    int32_t Compile(const std::string& text);
    int32_t Recompile();
    int32_t Parse();

    // Evaluation of nodes that have no operator evaluator.
    double CalcNode(ExpNode* node, CalcParam* param);
    double EvalComma(ExpNode* node, CalcParam* out, CalcParam& left, CalcParam& right);
    double EvalDeclaration(ExpNode* node, CalcParam* param);
    double EvalFunctionCall(ExpNode* node, CalcParam* param);
    double EvalDataSourceSwitch(ExpNode* node, CalcParam* param);
    double EvalFormulaRef(ExpNode* node, CalcParam* param);

private:
    friend class FormulaParser;

    void ResetContext();
    void AttachStyles(CExpValue* output, ExpNode* node, CalcParam* param);
    void DeclareAnonymousOutput(ExpNode* statement);
    void EnsureSourceEnd();

    CExpressionMap* m_pVariables = nullptr;
    CExpressionMap* m_pParams = nullptr;
    CExpressionMap* m_pParentVariables = nullptr;
    void* m_pReserved = nullptr;
    CExpressionMap* m_pFallbackParams = nullptr;
    CExpression* m_pParent = nullptr;
    std::string m_source;
    int32_t m_nPos = 0;
    ExpNode* m_pRoot = nullptr;
    std::string m_name;
    std::string m_fullName;
    std::string m_description;
    std::string m_notes;
    // Mutable: a check may replace an older stored form with an equivalent one.
    mutable std::string m_password;
    std::string m_extraText;
    uint16_t m_wReserved = 0;
    uint16_t m_wPeriod = 64;
    uint8_t m_kind = 0;
    uint32_t m_flags = 16;
    DataSourceHolder* m_pHolder = nullptr;  // not owned
};

// Finds a name in formula text: with formulaKind -1 named values (kind 2),
// functions (3), own variables (4), own parameters (6), then the parent;
// otherwise a formula of that kind in the shared formula map (kind 1).
CValue* LookupIdentifier(const CExpression* formula, const std::string& name, int& kind, int formulaKind = -1);
CValue* LookupVariable(const CExpression* formula, const std::string& name);
// The first node along the left chain whose text equals name ignoring case.
ExpNode* FindNamedNode(ExpNode* node, const std::string& name);
// The position after the nearest statement separator before the parse position.
int32_t StatementStart(const CExpression* formula);
bool CheckPassword(const CExpression* formula, const std::string& text);
