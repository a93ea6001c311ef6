/*
 * Holds one formula: its source and texts, its parameters and variables in maps keyed by name, and
 * the compiled tree that Calc evaluates. Copy, ImportFromRecord and CopyFromNamed fill it from
 * another formula, a foreign record or a reference inside a formula; none of them brings a tree,
 * so the source must be compiled before CalcRootValue or CalcLine yields anything. A
 * sub-expression owns its tree but borrows the parent's holder and maps, so the parent must
 * outlive it. The text services and lookups read the same maps.
 */
#include "Expression.h"

#include "CharClass.h"
#include "FormulaLine.h"
#include "KxDataSource.h"
#include "PasswordHash.h"
#include "SeriesLanes.h"
#include "SharedObjects.h"
#include "TextScan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

void OutputLineRecord::Clear()
{
    std::memset(this, 0, sizeof *this);
}

CExpression::CExpression(CExpressionMap*, CExpressionMap*, CExpressionMap*) {}

CExpression::~CExpression()
{
    FreeTree(m_pRoot);
    m_pRoot = nullptr;
    // The formula's own two maps are freed here, while the parent, the parent's maps and the
    // holder are not deleted, only forgotten.
    m_pVariables = FreeExpressionMap(m_pVariables, true);
    m_pParams = FreeExpressionMap(m_pParams, true);
    m_pParentVariables = nullptr;
    m_pFallbackParams = nullptr;
    m_pParent = nullptr;
    m_pHolder = nullptr;
}

CKxDataSource* CExpression::GetDataSource() const
{
    return m_pHolder ? m_pHolder->pDataSource : nullptr;
}

std::string CExpression::GetKeyName() const
{
    const char digit = KindDigit(m_kind);
    return digit ? std::string(1, digit) + m_name : m_name;
}

int32_t CExpression::GetParamCount() const
{
    const CExpressionMap* params = GetParamMap();
    return params ? params->GetCount() : 0;
}

// Takes the formula back to its uncompiled state: tree and variables go, while parameters, source
// and holder stay, so it can be compiled again.
void CExpression::FreeCompiled()
{
    FreeTree(m_pRoot);
    m_pRoot = nullptr;
    m_pVariables = FreeExpressionMap(m_pVariables, true);
    m_nPos = 0;
}

int CExpression::GetKindImage(int kind)
{
    switch (kind) {
    case 2: return 3;
    case 4: return 4;
    case 8: return 8;
    case 16: return 27;
    case 17: return 9;
    default: return 7;
    }
}

void CExpression::EnsureSourceEnd()
{
    // The scanner relies on two NULs at the end; a held source that already
    // ends in them is not grown again.
    const size_t size = m_source.size();
    if (size >= 2 && m_source[size - 1] == '\0' && m_source[size - 2] == '\0')
        return;
    m_source.append(2, '\0');
}

void CExpression::SetSource(const std::string& text)
{
    m_source = text;
    EnsureSourceEnd();
}

void CExpression::SetPassword(const std::string& text)
{
    m_password = text.empty() ? std::string() : HashFormulaPassword(text);
}

bool CExpression::CheckPassword(const std::string& text) const
{
    if (!VerifyFormulaPassword(m_password, text))
        return false;
    // An older stored form is replaced while its password is at hand; the
    // next save writes the current form.
    if (FormulaPasswordNeedsRehash(m_password))
        m_password = HashFormulaPassword(text);
    return true;
}

bool CheckPassword(const CExpression* formula, const std::string& text)
{
    return formula && formula->CheckPassword(text);
}

// Only sets the pointers to null, unlike FreeCompiled, which frees the tree and the variables.
// Copy, ImportFromRecord and CopyFromNamed call it before they add parameters; called later, it
// would drop the map just built.
void CExpression::ResetContext()
{
    m_pVariables = nullptr;
    m_pParams = nullptr;
    m_pHolder = nullptr;
    m_pRoot = nullptr;
    m_nPos = 0;
}

// Copies the stored form, not the compiled one. A source without a name is ignored, and a target
// that already has a name keeps it, so a formula can be copied under another name. Parameters
// become new CNumericValue objects, so the two formulas share none.
void CExpression::Copy(const CExpression* source)
{
    if (!source || source->m_name.empty())
        return;
    m_kind = source->m_kind;
    m_flags = source->m_flags;
    m_password = source->m_password;
    m_source = source->m_source;
    m_fullName = source->m_fullName;
    m_description = source->m_description;
    m_notes = source->m_notes;
    m_extraText = source->m_extraText;
    m_wReserved = source->m_wReserved;
    m_wPeriod = source->m_wPeriod;
    if (m_name.empty())
        m_name = source->m_name;
    ResetContext();
    if (const CExpressionMap* params = source->GetParamMap(); params && params->GetOrder()) {
        for (CValue* value : *params->GetOrder()) {
            const std::string key = params->GetKeyOf(value);
            if (key.empty())
                continue;
            auto* copy = new CNumericValue;
            copy->CopyFrom(value);
            if (auto* numeric = dynamic_cast<CNumericValue*>(value); numeric && !numeric->GetText().empty())
                copy->SetText(numeric->GetText());
            AddParam(key, copy);
        }
    }
    EnsureSourceEnd();
}

namespace {
std::string TextOf(const ForeignFormulaRecord::LengthText* text)
{
    if (!text || !text->chars || text->length <= 0)
        return {};
    return std::string(text->chars, size_t(text->length));
}
}  // namespace

void CExpression::ImportFromRecord(const ForeignFormulaRecord* record)
{
    if (!record || !record->header)
        return;
    m_flags = 0;
    switch (record->header->type) {
    case 3: m_kind = kTech; m_flags = 8; break;
    case 4: m_kind = kTech; m_flags = 16; break;
    case 5: m_kind = kKColor; break;
    case 1: m_kind = kSystem; break;
    case 0: m_kind = kExplorer; break;
    default: m_kind = 0; break;
    }
    m_password.clear();
    // A text the record lacks leaves the field as it was, while one present with length 0 empties
    // it, since TextOf then returns an empty string.
    if (record->source)
        m_source = TextOf(record->source);
    if (record->fullName)
        m_fullName = TextOf(record->fullName);
    if (record->description)
        m_description = TextOf(record->description);
    if (record->notes)
        m_notes = TextOf(record->notes);
    m_extraText.clear();
    m_wReserved = 0;
    m_wPeriod = 0;
    ResetContext();
    if (record->params) {
        for (const ForeignFormulaRecord::Param* param : *record->params) {
            if (!param)
                continue;
            // The name array may be filled to its last byte without a NUL, so the length is
            // bounded by the array.
            const std::string name(param->name, strnlen(param->name, sizeof param->name));
            if (name.empty())
                continue;
            auto* value = new CNumericValue;
            value->SetValues({param->upper, param->lower, param->value});
            AddParam(name, value);
        }
    }
    EnsureSourceEnd();
}

// Builds a private instance of the referenced formula for one call. Parameters and arguments are
// paired by position: with parameters N and M, where GetAt gives an argument for N but none for M,
// N becomes an expression over that argument and M a copy of its declared value.
void CExpression::CopyFromNamed(CExpression* parent, const ExpFormulaRef* reference)
{
    if (!parent || !reference || !reference->formula)
        return;
    const CExpression* referenced = reference->formula->GetExp();
    if (!referenced)
        return;
    m_kind = referenced->m_kind;
    m_flags = referenced->m_flags;
    m_source = referenced->m_source;
    m_password.clear();
    m_fullName.clear();
    m_description.clear();
    m_notes.clear();
    m_extraText.clear();
    m_wReserved = 0;
    m_wPeriod = 0;
    ResetContext();
    const CExpressionMap* params = referenced->GetParamMap();
    for (size_t i = 0; params && params->GetOrder() && i < params->GetOrder()->size(); ++i) {
        CValue* param = (*params->GetOrder())[i];
        const std::string key = params->GetKeyOf(param);
        const ExpNode* argument = reference->args ? reference->args->GetAt(int32_t(i)) : nullptr;
        if (!argument) {
            auto* copy = new CNumericValue;
            copy->CopyFrom(param);
            AddParam(key, copy);
            continue;
        }
        // The argument nodes belong to the caller's tree, and BindSubExpression takes ownership of
        // what it gets, so it must be given a copy. Binding to the parent lets names in the
        // argument resolve in the calling formula.
        ExpNode* tree = CopyTree(argument);
        if (!tree)
            continue;
        auto* sub = new CExpression;
        sub->BindSubExpression(parent, tree);
        sub->m_flags |= kReferenceArgumentFlag;
        auto* value = new CExpValue(sub);
        value->flags |= CValue::kReferenceArgument;
        AddParam(key, value);
    }
    EnsureSourceEnd();
}

void CExpression::AddParam(const std::string& name, CValue* value)
{
    if (name.empty() || !value)
        return;
    if (!m_pParams)
        m_pParams = new CExpressionMap;
    m_pParams->SetAt(NormalizeName(name), value);
}

void CExpression::AddVariable(const std::string& name, CValue* value)
{
    if (name.empty() || !value)
        return;
    if (!m_pVariables)
        m_pVariables = new CExpressionMap;
    m_pVariables->SetAt(NormalizeName(name), value);
}

// Takes ownership of root, which must not be the tree already held, as that is freed first. The
// parent's map pointers are taken as they are now: a map the parent creates later is not seen
// through them.
void CExpression::BindSubExpression(CExpression* parent, ExpNode* root)
{
    FreeTree(m_pRoot);
    m_pVariables = FreeExpressionMap(m_pVariables, true);
    m_pParams = FreeExpressionMap(m_pParams, true);
    if (parent) {
        m_pHolder = parent->m_pHolder;
        m_pParentVariables = parent->m_pVariables;
        m_pFallbackParams = parent->m_pParams;
        m_kind = parent->m_kind;
    }
    m_pParent = parent;
    m_pRoot = root;
}

// ---- Calculation into numbers and lines ----

namespace {
// The valid numbers of source over [from, end) into target; target keeps its
// own where source has none. Two bars at a time, without a branch.
void CopyValidNumbers(const SeriesValue* source, SeriesValue* target, int32_t from, int32_t end)
{
    const SeriesLanes invalid = BroadcastLanes(kInvalidValue);
    int32_t i = from;
    for (; i + 2 <= end; i += 2) {
        // Handles both bars at once and takes, lane by lane, the old target where the source is
        // invalid. For from 0 and end 5 the loop covers bars 0 to 3 and the test after it bar 4.
        const SeriesLanes value = LoadLanes(source, i);
        StoreLanes(target, i, value == invalid ? LoadLanes(target, i) : value);
    }
    if (i < end && source[i].IsValid())
        target[i].value = source[i].value;
}
}  // namespace

int CExpression::CalcRootValue(double& out, CalcParam* param)
{
    if (!m_pRoot)
        return -1;
    out = Calc(m_pRoot, param);
    return 0;
}

// Evaluates the tree once and stores the outcome in one of three ways: a single number over the
// range, a series merged into bars [from, to), or a whole new line. It returns 0 if nothing could
// be evaluated; 1 does not promise that a value was written.
int CExpression::CalcLine(FormulaLine* line, int32_t from, int32_t to, CalcParam* out, CExpValue::Range* range)
{
    if (!line || from < 0 || !m_pRoot)
        return 0;
    CalcParam child(0);
    child.pDataSource = line->pDataSource;
    child.pContext = line->pContext;
    // Local: calculation threads evaluate their own formulas at the same time.
    const double lastResult = Calc(m_pRoot, &child);
    line->style |= int32_t(child.flags & CalcParam::kStyleBit);
    // A fresh line with both bounds 0 asks for the full calculation. Existing values or a non-zero
    // bound limit the writing to the range, so a line with values and bounds 0, 0 keeps its
    // values.
    const bool partial = line->values || from != 0 || to != 0;
    if (!child.pResult) {
        // Without a series the tree gave one number for the whole range. It is tested against the
        // invalid mark by its whole part, and the line must already have values, as this path
        // allocates none.
        if (TruncToInt32(lastResult) != TruncToInt32(kInvalidValue) && partial)
            for (int32_t i = from; line->values && i < to && i < line->count; ++i) {
                line->values[i].value = lastResult;
                line->values[i].FreeExt();
            }
    } else if (partial) {
        // With to 120, 100 calculated bars and a line of 110, end is 100. A line without values
        // gives 0, so neither copy below writes anything.
        const int32_t end = std::min({to, child.nCount, line->values ? line->count : 0});
        if (from < end && !HasSeriesExtensions(child.pResult + from, end - from)) {
            // Numbers alone: what the assignment does, without its call per bar.
            if (HasSeriesExtensions(line->values + from, end - from))
                for (int32_t i = from; i < end; ++i)
                    if (child.pResult[i].IsValid())
                        line->values[i].FreeExt();
            CopyValidNumbers(child.pResult, line->values, from, end);
        } else {
            for (int32_t i = from; i < end; ++i)
                if (child.pResult[i].IsValid())
                    line->values[i] = child.pResult[i];
        }
    } else {
        if (out)
            out->SetResult(child.nCount, SeriesValue(kInvalidValue));
        if (range) {
            range->first = 0;
            range->count = child.nCount;
        }
        if (!out && child.nCount > 0 && !child.TestFlag(CalcParam::kBorrowedResult) &&
            !HasSeriesExtensions(child.pResult, child.nCount)) {
            // The calculated array is what the copy would make: the line takes it.
            line->AdoptValues(child.pResult, child.nCount);
            child.pResult = nullptr;
            child.nCount = 0;
            return 1;
        }
        line->SetSize(child.nCount);
        for (int32_t i = 0; line->values && i < child.nCount; ++i) {
            if (!child.pResult[i].IsValid())
                continue;
            line->values[i] = child.pResult[i];
            if (out && out->pResult && i < out->nCount)
                out->pResult[i] = child.pResult[i];
        }
    }
    return 1;
}

// ---- Text services ----

bool CExpression::GetSearchText(const std::string& text, uint32_t searchFlags, std::string& out) const
{
    // Matching ignores ASCII case. An empty search text is found in any field whose flag is set,
    // and with no field flag set nothing matches.
    const std::string wanted = kx::ToUpperAscii(text);
    const std::pair<uint32_t, const std::string*> fields[] = {
        {kSearchName, &m_name},       {kSearchFullName, &m_fullName}, {kSearchDescription, &m_description},
        {kSearchNotes, &m_notes},     {kSearchSource, &m_source},
    };
    bool found = false;
    for (const auto& [flag, field] : fields) {
        if ((searchFlags & flag) && kx::ToUpperAscii(field->c_str()).find(wanted) != std::string::npos) {
            found = true;
            break;
        }
    }
    // The text is composed whether or not a field matched. c_str() cuts the source at its first
    // NUL, which keeps the two end markers out.
    out = GetKeyName() + "公式全名" + m_fullName + "公式描述" + m_description + "公式注释" + m_notes + "参数精灵" +
          std::string(m_source.c_str()) + "公式表达式";
    return found;
}

namespace {
std::string BoundText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return TrimNumberText(buffer);
}
}  // namespace

// Returns a reference to one static list that the next call on any formula refills, so copy the
// lines to keep them.
const std::vector<std::string>& CExpression::BuildParamPrompt() const
{
    static std::vector<std::string> prompt;
    prompt.clear();
    const CExpressionMap* params = GetParamMap();
    if (!params || !params->GetOrder() || params->GetOrder()->empty())
        return prompt;
    prompt.emplace_back(" 请设置计算参数：");
    int position = 0;
    for (CValue* value : *params->GetOrder()) {
        // Counted before the type test, so the numbers follow the parameter's place: if the second
        // of three is not numeric, the lines read Param#1 and Param#3.
        ++position;
        const auto* numeric = dynamic_cast<const CNumericValue*>(value);
        if (!numeric)
            continue;
        prompt.push_back(params->GetKeyOf(value) + ":" + "Param#" + std::to_string(position) + "(" +
                         BoundText(numeric->GetMax()) + "-" + BoundText(numeric->GetMin()) + ")");
    }
    return prompt;
}

std::string CExpression::FormatParamValues(const CExpression* formula)
{
    const CExpressionMap* params = formula ? formula->GetParamMap() : nullptr;
    if (!params || !params->GetOrder())
        return {};
    std::string text;
    for (CValue* value : *params->GetOrder()) {
        if (!text.empty())
            text += ",";
        text += std::to_string(TruncToInt32(value->GetValue(nullptr)));
    }
    return text;
}

std::string CExpression::FormatParamTitle(const CExpression* formula)
{
    const CExpressionMap* params = formula ? formula->GetParamMap() : nullptr;
    if (!params || !params->GetOrder())
        return {};
    std::string text;
    for (CValue* param : *params->GetOrder()) {
        if (!param)
            continue;
        char number[64];
        std::snprintf(number, sizeof(number), "%.3f", param->GetValue(nullptr));
        if (!text.empty())
            text += ",";
        text += TrimNumberText(number);
    }
    return text;
}

std::string CExpression::GetFirstLineParamText() const
{
    int16_t outputs = 0;
    CountOutputVariables(m_pVariables, &outputs);
    // The count is tested first because the map is dereferenced unchecked after it. front() below
    // is the first variable in order, which need not be an output.
    if (outputs < 1 || m_pVariables->GetOrder()->empty())
        return {};
    CExpression* first = m_pVariables->GetOrder()->front()->GetExp();
    return first ? FormatParamValues(first) : std::string();
}

// Appends to lines and returns its total size, so records the caller already had are counted too;
// an early return of 0 leaves both arguments untouched.
int32_t CExpression::GetOutputLines(std::string& paramText, std::vector<OutputLineRecord>& lines) const
{
    if (!m_pVariables || !m_pVariables->GetOrder())
        return 0;
    int16_t outputs = 0;
    CountOutputVariables(m_pVariables, &outputs);
    if (outputs == 0)
        return 0;
    const auto& order = *m_pVariables->GetOrder();
    if (CExpression* first = order.front()->GetExp())
        paramText = FormatParamValues(first);
    for (CValue* value : order) {
        if (!(value->flags & CValue::kOutputLine))
            continue;
        OutputLineRecord record;
        if (!(value->flags & CValue::kUnnamedOutput)) {
            const std::string key = m_pVariables->GetKeyOf(value);
            // A name as long as the field fills it without a closing NUL, so readers must bound
            // it.
            std::memcpy(record.name, key.data(), std::min(key.size(), sizeof record.name));
        }
        int32_t styles[4] = {0, 0, 0, 0};
        const auto* exp = dynamic_cast<const CExpValue*>(value);
        if (const CExpressionMap* items = exp ? exp->GetParamValues() : nullptr; items && items->GetOrder()) {
            int n = 0;
            for (CValue* item : *items->GetOrder()) {
                if (n == 4)
                    break;
                styles[n++] = TruncToInt32(item->GetValue(nullptr));
            }
        }
        // Parameter values 3 and 2 give style 0x200003, style2 2 and zeros in the other two;
        // values past the fourth are ignored.
        record.style = 0x200000u | uint32_t(styles[0]);
        record.style2 = styles[1];
        record.style3 = styles[2];
        record.style4 = styles[3];
        lines.push_back(record);
    }
    return int32_t(lines.size());
}

// ---- Lookup ----

CValue* LookupVariable(const CExpression* formula, const std::string& name)
{
    if (!formula || !formula->GetVariables())
        return nullptr;
    return formula->GetVariables()->Lookup(kx::ToUpperAscii(name));
}

// With formulaKind other than -1 only the shared formulas are searched. Otherwise each level tries
// its four maps in order before the parent is asked. kind tells where the name was found: 6, 2, 3
// or 4 for those maps, 1 for a shared formula, 0 for nowhere.
CValue* LookupIdentifier(const CExpression* formula, const std::string& rawName, int& kind, int formulaKind)
{
    kind = 0;
    const std::string name = kx::ToUpperAscii(rawName);
    const SharedFormulaMaps& maps = GetSharedMaps();
    CValue* found = nullptr;
    if (formulaKind != -1) {
        if (maps.formulas && maps.formulas->LookupExpression(name, formulaKind, found) && found)
            kind = 1;
        return kind ? found : nullptr;
    }
    struct Step {
        const CExpressionMap* map;
        int kind;
    };
    // A parameter the user declared comes first: one named like a short
    // built-in (L for LOW, V for VOL) would otherwise be read as the built-in and
    // its value, as the user sets or optimises it, never reach the formula.
    const Step steps[] = {
        {formula ? formula->GetParamMap() : nullptr, 6},
        {maps.namedValues, 2},
        {maps.functions, 3},
        {formula ? formula->GetVariables() : nullptr, 4},
    };
    for (const Step& step : steps) {
        if (step.map && (found = step.map->Lookup(name)) != nullptr) {
            kind = step.kind;
            return found;
        }
    }
    if (formula && formula->GetParent())
        return LookupIdentifier(formula->GetParent(), name, kind, -1);
    return nullptr;
}

// Walks the left spine and never enters a right child; nodes without text are passed over.
ExpNode* FindNamedNode(ExpNode* node, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (; node; node = node->left)
        if (const std::string* text = node->GetText(); text && NormalizeName(*text) == NormalizeName(name))
            return node;
    return nullptr;
}

// Steps back from the parse position to the character after the nearest separator. In "A:=1;B:=C"
// at position 8 it passes '=', ':' and B, meets ';' at 4 and returns 5.
int32_t StatementStart(const CExpression* formula)
{
    if (!formula)
        return 0;
    const std::string& text = formula->GetSource();
    for (int32_t i = formula->GetParsePosition() - 1; i >= 0; --i) {
        const uint8_t c = ByteAt(text, i);
        if (c == ';' || c == ',' || c == '\r' || c == '\n' || c == '/')
            return i + 1;
        // A two-byte separator ending at i starts at i - 1; the scratch copy keeps the loop
        // counter out of PeekToken's reach.
        int32_t probe = i - 1;
        if (i >= 1 && (PeekToken(Token::Semicolon, text, probe) == 2 || PeekToken(Token::Comma, text, probe) == 2))
            return i + 1;
    }
    return 0;
}
