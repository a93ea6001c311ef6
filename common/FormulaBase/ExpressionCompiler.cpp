// The formula compiler: a recursive-descent parser over the GBK source, one
// function per precedence level, the error raised where a rule fails.
#include "CharClass.h"
#include "CompileError.h"
#include "Expression.h"
#include "FunExpresion.h"
#include "KxDataSource.h"
#include "TextScan.h"

#include <kxplat/Text.h>

#include <cstring>

namespace {
// Nested compiles of referenced formulas; a formula that references itself
// (directly or in a ring) would otherwise recurse without end.
thread_local int g_compileDepth = 0;  // per thread, as the calculation threads compile too
constexpr int kMaxCompileDepth = 16;
// Brackets, bars and unary operators nest by recursion; text from a file
// must not be able to exhaust the stack.
constexpr int kMaxNesting = 200;

ExpNode* MakeNode(uint8_t code, ExpNode* left = nullptr, ExpNode* right = nullptr)
{
    auto* node = new ExpNode;
    node->code = code;
    node->left = left;
    node->right = right;
    UpdateHeight(node);
    return node;
}

ExpNode* MakeNumber(double value)
{
    ExpNode* node = MakeNode(kOpNumber);
    node->number = value;
    return node;
}

bool IsDeclarationHead(const ExpNode* node)
{
    return node && (node->code == kOpAssign || node->code == kOpOutput) && !node->right;
}

// The decimal value of a run of ASCII digits and points; a second point ends it.
double NumberValue(const std::string& digits)
{
    double value = 0, scale = 0;
    for (char c : digits) {
        if (c == '.') {
            if (scale != 0)
                break;
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        }
    }
    return value;
}

uint8_t MathFunctionCode(const std::string& name)
{
    static const std::pair<const char*, uint8_t> table[] = {
        {"SIN", kOpSin},   {"COS", kOpCos},   {"EXP", kOpExp}, {"SQRT", kOpSqrt}, {"LOGX", kOpLogx},
        {"TG", kOpTg},     {"TAN", kOpTan},   {"CTG", kOpCtg}, {"ASIN", kOpAsin}, {"ACOS", kOpAcos},
        {"ATG", kOpAtg},   {"ATAN", kOpAtan},
    };
    for (const auto& [word, code] : table)
        if (name == word)
            return code;
    return 0;
}

int FormulaKindOfWord(const std::string& word)
{
    if (word == "TECH") return 1;
    if (word == "SYSTEM") return 4;
    if (word == "EXPLORER") return 2;
    if (word == "KCOLOR") return 8;
    return 0;
}

// A data source for a '$' or '#' reference: the code or period at byte 22,
// for a '$' call the word 1042 in front.
DataSourceHolder* MakeSwitchHolder(const std::string& code, uint16_t leadingWord)
{
    StockRequestRecord record;
    std::memcpy(record.header, &leadingWord, sizeof leadingWord);
    record.SetCode(code);
    auto* holder = new DataSourceHolder;
    holder->pDataSource = new CKxDataSource(&record, 0x120000);
    holder->owns = true;
    return holder;
}
}  // namespace

class FormulaParser {
public:
    explicit FormulaParser(CExpression& formula) : m_f(formula), m_text(formula.m_source), m_pos(formula.m_nPos) {}

    ExpNode* ParseStatements();

private:
    struct QuotedPart {
        std::string text;
        char separator = 0;
        int32_t start = 0;
    };

    bool Failed() const { return GetCompileErrorCount() > 0; }
    int32_t SourceLength() const { return int32_t(std::strlen(m_text.c_str())); }
    void Skip() { SkipBlanks(m_text, m_pos); }
    void Error(int32_t code, const std::string& text) { AddCompileError(code, m_pos, SourceLength(), text); }
    // Consumes token after blanks; false (nothing consumed) when it is not there.
    bool Accept(Token token);
    ExpNode* Fail(ExpNode* partial, int32_t code, const char* text);
    // The node, or nullptr and the error when it makes the tree too high.
    ExpNode* Bounded(ExpNode* node);
    ExpNode* Join(uint8_t code, ExpNode* left, ExpNode* right = nullptr) { return Bounded(MakeNode(code, left, right)); }

    ExpNode* ParseStatementAndRun();
    ExpNode* ParseStatement();
    ExpNode* ParseDeclaration();
    ExpNode* ParseOr();
    ExpNode* ParseAnd();
    ExpNode* ParseCompare();
    ExpNode* ParseAdditive();
    ExpNode* ParseMultiplicative();
    ExpNode* ParsePower();
    ExpNode* ParseNot();
    ExpNode* ParsePrimary();
    ExpNode* ParsePrimaryAt();
    ExpNode* ParseAtom();
    ExpNode* ParseNumber();
    ExpNode* ParseWord();
    ExpNode* ParseQuotedReference();
    ExpNode* ParseStringConstant();

    ExpNode* ResolveName(const std::string& name, int32_t start, int32_t end);
    ExpNode* MakeFunctionCall(CFunExpresion* function, const std::string& name, int32_t start, int32_t end);
    ExpNode* MakeFormulaReference(CValue* value, const std::string& name, const std::string& lineName,
                                  int32_t start, int32_t end);
    bool ReadCompareOperator(uint8_t& code, std::string& written);

    CExpression& m_f;
    const std::string& m_text;
    int32_t& m_pos;
    int m_nesting = 0;
};

bool FormulaParser::Accept(Token token)
{
    Skip();
    int32_t at = m_pos;
    if (!TestToken(token, m_text, at))
        return false;
    m_pos = at + 1;
    return true;
}

ExpNode* FormulaParser::Fail(ExpNode* partial, int32_t code, const char* text)
{
    if (!Failed())
        Error(code, text);
    FreeTree(partial);
    return nullptr;
}

ExpNode* FormulaParser::Bounded(ExpNode* node)
{
    return node->height <= kMaxTreeHeight ? node : Fail(node, kErrTooDeep, "");
}

ExpNode* FormulaParser::ParseStatements()
{
    if (Failed())
        return nullptr;
    ExpNode* list = ParseStatementAndRun();
    if (!list)
        return nullptr;
    while (!Failed() && Accept(Token::Semicolon)) {
        Skip();
        if (ByteAt(m_text, m_pos) == 0)
            break;  // the optional final ';'
        ExpNode* next = ParseStatementAndRun();
        if (!next)
            break;
        list = Join(kOpStatements, list, next);
    }
    return list;
}

// Every statement, the last one and a lone one included, becomes an unnamed
// output when it declares nothing and runs once in reporting mode, which finds
// constant errors and attaches style items.
ExpNode* FormulaParser::ParseStatementAndRun()
{
    ExpNode* statement = ParseStatement();
    if (!statement || Failed())
        return statement;
    if (statement->code != kOpStatements)
        m_f.DeclareAnonymousOutput(statement);
    CalcParam param(CalcParam::kReportErrors | 0x2);
    m_f.Calc(statement, &param);
    return statement;
}

ExpNode* FormulaParser::ParseStatement()
{
    if (Failed())
        return nullptr;
    ExpNode* node = ParseDeclaration();
    while (node && Accept(Token::Comma)) {
        ExpNode* item = ParseDeclaration();
        if (!item)
            return Fail(node, kErrCommaRight, ",");
        node = Join(kOpComma, node, item);
    }
    return node;
}

ExpNode* FormulaParser::ParseDeclaration()
{
    if (Failed())
        return nullptr;
    ExpNode* head = ParseOr();
    if (!IsDeclarationHead(head))
        return head;
    const bool assign = head->code == kOpAssign;
    ExpNode* value = ParseOr();
    if (!value)
        return Fail(head, assign ? kErrAssignRight : kErrOutputRight, assign ? ":=" : ":");
    ExpNode* declaration = Join(head->code, head, value);
    if (!declaration)
        return nullptr;
    declaration->flags |= ExpNode::kDeclaring;
    m_f.Calc(declaration, nullptr);
    declaration->flags &= uint8_t(~ExpNode::kDeclaring);
    if (Failed()) {
        FreeTree(declaration);
        return nullptr;
    }
    return declaration;
}

ExpNode* FormulaParser::ParseOr()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParseAnd();
    while (left && !IsDeclarationHead(left)) {
        Skip();
        if (!MatchOrKeyword(m_text, m_pos))
            break;
        ExpNode* right = ParseAnd();
        if (!right)
            return Fail(left, kErrOrRight, "||");
        left = Join(kOpOr, left, right);
    }
    return left;
}

ExpNode* FormulaParser::ParseAnd()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParseCompare();
    while (left && !IsDeclarationHead(left)) {
        Skip();
        if (!MatchAndKeyword(m_text, m_pos))
            break;
        ExpNode* right = ParseCompare();
        if (!right)
            return Fail(left, kErrAndRight, "&&");
        left = Join(kOpAnd, left, right);
    }
    return left;
}

bool FormulaParser::ReadCompareOperator(uint8_t& code, std::string& written)
{
    Skip();
    const int32_t start = m_pos;
    int32_t at = m_pos;
    char first = 0;
    if (TestToken(Token::Less, m_text, at))
        first = '<';
    else if (TestToken(Token::Greater, m_text, at))
        first = '>';
    else if (TestToken(Token::Equals, m_text, at))
        first = '=';
    else if (TestToken(Token::Not, m_text, at))
        first = '!';
    else
        return false;
    ++at;
    char second = 0;
    int32_t next = at;
    if (TestToken(Token::Equals, m_text, next))
        second = '=';
    else if (TestToken(Token::Greater, m_text, next))
        second = '>';
    if (second)
        at = next + 1;
    switch (first) {
    case '<': code = second == '=' ? kOpLessEqual : second == '>' ? kOpNotEqual : kOpLess; break;
    case '>': code = second == '=' ? kOpGreaterEqual : kOpGreater; break;
    case '=': code = kOpEqual; break;
    default: code = second == '=' ? kOpNotEqual : kOpIncomplete; break;
    }
    m_pos = at;
    written = m_text.substr(size_t(start), size_t(at - start));
    return true;
}

ExpNode* FormulaParser::ParseCompare()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParseAdditive();
    uint8_t code = 0;
    std::string written;
    while (left && !IsDeclarationHead(left) && ReadCompareOperator(code, written)) {
        ExpNode* right = ParseAdditive();
        if (!right)
            return Fail(left, kErrCompareRight, written.c_str());
        left = Join(code, left, right);
    }
    return left;
}

ExpNode* FormulaParser::ParseAdditive()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParseMultiplicative();
    while (left && !IsDeclarationHead(left)) {
        Skip();
        uint8_t code = 0;
        int32_t at = m_pos;
        if (TestToken(Token::Plus, m_text, at))
            code = kOpAdd;
        else if (!IsUnaryMinus(m_text, m_pos) && TestToken(Token::Minus, m_text, at))
            code = kOpSub;
        else
            break;
        m_pos = at + 1;
        ExpNode* right = ParseMultiplicative();
        if (!right)
            return Fail(left, code == kOpAdd ? kErrPlusRight : kErrMinusRight, code == kOpAdd ? "+" : "-");
        left = Join(code, left, right);
    }
    return left;
}

ExpNode* FormulaParser::ParseMultiplicative()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParsePower();
    while (left && !IsDeclarationHead(left)) {
        uint8_t code = 0;
        if (Accept(Token::Times))
            code = kOpMul;
        else if (Accept(Token::Divide))
            code = kOpDiv;
        else
            break;
        ExpNode* right = ParsePower();
        if (!right)
            return Fail(left, code == kOpMul ? kErrTimesRight : kErrDivideRight, code == kOpMul ? "*" : "/");
        left = Join(code, left, right);
    }
    return left;
}

ExpNode* FormulaParser::ParsePower()
{
    if (Failed())
        return nullptr;
    ExpNode* left = ParseNot();
    while (left && !IsDeclarationHead(left)) {
        Skip();
        if (ByteAt(m_text, m_pos) != '^')
            break;
        ++m_pos;
        ExpNode* right = ParseNot();
        if (!right)
            return Fail(left, kErrPowerRight, "^");
        left = Join(kOpPow, left, right);
    }
    return left;
}

ExpNode* FormulaParser::ParseNot()
{
    if (Failed())
        return nullptr;
    int nots = 0;
    for (;; ++nots, ++m_pos) {
        Skip();
        if (ByteAt(m_text, m_pos) != '!' || ByteAt(m_text, m_pos + 1) == '=')
            break;
    }
    ExpNode* operand = ParsePrimary();
    // NOT gives 0 or 1 (an invalid value stays invalid), so !!!x is !x: a
    // run folds to one or two nodes and evaluation never recurses through it.
    if (nots > 2)
        nots = 2 - nots % 2;
    if (!operand)
        return nots ? Fail(nullptr, kErrNotRight, "!") : nullptr;
    while (operand && nots-- > 0)
        operand = Join(kOpNot, nullptr, operand);
    return operand;
}

ExpNode* FormulaParser::ParsePrimary()
{
    if (Failed())
        return nullptr;
    // A primary that finds nothing consumes nothing: a function without
    // arguments probes for its argument list here.
    const int32_t start = m_pos;
    if (m_nesting >= kMaxNesting) {
        Error(kErrUnrecognised, m_text.c_str() + m_pos);
        return nullptr;
    }
    ++m_nesting;
    ExpNode* node = ParsePrimaryAt();
    --m_nesting;
    if (!node && !Failed())
        m_pos = start;
    return node;
}

ExpNode* FormulaParser::ParsePrimaryAt()
{
    Skip();
    if (const int width = IsUnaryMinus(m_text, m_pos)) {
        // The minus takes its own operand only: -2+3 is 1.
        m_pos += width;
        ExpNode* operand = ParseNot();
        return operand ? Join(kOpMul, MakeNumber(-1.0), operand) : nullptr;
    }
    if (Accept(Token::OpenBracket)) {
        ExpNode* inner = ParseStatement();
        if (!inner)
            return nullptr;
        if (!Accept(Token::CloseBracket))
            return Fail(inner, kErrCloseBracket, "(");
        return inner;
    }
    const int bar = PeekToken(Token::Bar, m_text, m_pos);
    if (bar && !PeekToken(Token::Bar, m_text, m_pos + bar)) {
        m_pos += bar;
        ExpNode* inner = ParseStatement();
        if (!inner)
            return nullptr;
        if (!Accept(Token::Bar))
            return Fail(inner, kErrAbsRight, "|");
        return Join(kOpAbs, inner);
    }
    return ParseAtom();
}

ExpNode* FormulaParser::ParseAtom()
{
    if (Failed())
        return nullptr;
    Skip();
    if (StartsNumber(m_text, m_pos))
        return ParseNumber();
    if (StartsWord(m_text, m_pos))
        return ParseWord();
    if (PeekToken(Token::DoubleQuote, m_text, m_pos))
        return ParseQuotedReference();
    if (PeekToken(Token::SingleQuote, m_text, m_pos))
        return ParseStringConstant();
    return nullptr;
}

ExpNode* FormulaParser::ParseNumber()
{
    const int32_t start = m_pos;
    const std::string run = ReadNumberRun(m_text, m_pos);
    int32_t after = m_pos;
    SkipBlanks(m_text, after);
    if (PeekToken(Token::Colon, m_text, after)) {
        AddCompileError(kErrBadArguments, start, after,
                        kx::Format("\" %s \"为非法字符! (\" %s \"前面必须有字母)", run.c_str(), run.c_str()));
        return nullptr;
    }
    return MakeNumber(NumberValue(HalfWidthDigits(run)));
}

ExpNode* FormulaParser::ParseWord()
{
    const int32_t start = m_pos;
    const std::string written = ReadWord(m_text, m_pos);
    const int32_t end = m_pos;
    const std::string name = NormalizeName(written);
    if (IsOperatorWord(name)) {
        m_pos = start;
        return nullptr;
    }
    int32_t at = m_pos;
    SkipBlanks(m_text, at);
    if (TestToken(Token::Colon, m_text, at)) {
        int32_t next = ++at;
        SkipBlanks(m_text, next);
        const bool assign = TestToken(Token::Equals, m_text, next) != 0;
        m_pos = assign ? next + 1 : at;
        ExpNode* head = MakeNode(assign ? kOpAssign : kOpOutput);
        head->SetText(written);
        return head;
    }
    if (const uint8_t code = MathFunctionCode(name)) {
        ExpNode* operand = ParsePrimary();
        return operand ? Join(code, operand) : nullptr;
    }
    return ResolveName(name, start, end);
}

ExpNode* FormulaParser::ResolveName(const std::string& name, int32_t start, int32_t end)
{
    int kind = 0;
    CValue* value = LookupIdentifier(&m_f, name, kind, -1);
    if (kind == 3)
        return MakeFunctionCall(dynamic_cast<CFunExpresion*>(value), name, start, end);
    if (kind == 0 || !value) {
        AddCompileError(kErrNameNotFound, start, end, name);
        return nullptr;
    }
    ExpNode* node = MakeNode(kOpName);
    node->SetText(name);
    return node;
}

ExpNode* FormulaParser::MakeFunctionCall(CFunExpresion* function, const std::string& name, int32_t start,
                                         int32_t end)
{
    if (!function) {
        AddCompileError(kErrNameNotFound, start, end, name);
        return nullptr;
    }
    ExpNode* arguments = ParsePrimary();
    if (Failed()) {
        FreeTree(arguments);
        return nullptr;
    }
    auto* call = new ExpFunCall;
    call->function = function;
    if (arguments) {
        if ((function->flags & CValue::kVariableArgs) || function->GetParamCount() >= 2)
            CollectArguments(arguments, call->args);
        else
            call->args->Add(arguments);
    }
    if (!CheckArgCount(function, arguments, call->args)) {
        AddCompileError(kErrBadArguments, start, end,
                        kx::Format("\" %s \"函数参数错误! %s", name.c_str(), function->GetHelpText().c_str()));
        delete call;
        FreeTree(arguments);
        return nullptr;
    }
    ExpNode* node = MakeNode(kOpCall, arguments);
    node->SetText(name);
    node->payload = call;
    node->flags |= ExpNode::kOwnsFunCall;
    return Bounded(node);
}

ExpNode* FormulaParser::ParseStringConstant()
{
    int32_t at = m_pos;
    TestToken(Token::SingleQuote, m_text, at);
    const int32_t first = at + 1;
    for (int32_t i = first; ByteAt(m_text, i); i += kx::IsLeadByte(ByteAt(m_text, i)) ? 2 : 1) {
        int32_t probe = i;
        if (TestToken(Token::SingleQuote, m_text, probe)) {
            ExpNode* node = MakeNode(kOpName);
            node->SetText(m_text.substr(size_t(first), size_t(i - first)));
            node->flags |= ExpNode::kStringConstant;
            m_pos = probe + 1;
            return node;
        }
    }
    return nullptr;
}

ExpNode* FormulaParser::ParseQuotedReference()
{
    int32_t at = m_pos;
    TestToken(Token::DoubleQuote, m_text, at);
    ++at;
    std::vector<QuotedPart> parts(1);
    parts.back().start = at;
    bool closed = false;
    while (ByteAt(m_text, at)) {
        int32_t probe = at;
        if (TestToken(Token::DoubleQuote, m_text, probe)) {
            at = probe + 1;
            closed = true;
            break;
        }
        char separator = 0;
        int width = PeekToken(Token::Point, m_text, at);
        if (width)
            separator = '.';
        else if ((width = PeekToken(Token::Dollar, m_text, at)) != 0)
            separator = '$';
        else if ((width = PeekToken(Token::Hash, m_text, at)) != 0)
            separator = '#';
        if (separator) {
            parts.back().separator = separator;
            at += width;
            parts.push_back({{}, 0, at});
            continue;
        }
        const int32_t size = kx::IsLeadByte(ByteAt(m_text, at)) ? 2 : 1;
        parts.back().text += m_text.substr(size_t(at), size_t(size));
        at += size;
    }
    if (!closed) {
        AddCompileError(kErrQuote, parts.back().start, SourceLength());
        return nullptr;
    }
    m_pos = at;

    int formulaKind = 0;
    bool functionForm = false, dollar = false, hash = false;
    std::string formulaName, lineName, code, period;
    int32_t periodStart = 0;
    for (const QuotedPart& part : parts) {
        const std::string upper = NormalizeName(part.text);
        switch (part.separator) {
        case '.':
            if (const int kind = FormulaKindOfWord(upper))
                formulaKind = kind;
            else if (upper == "FUN")
                functionForm = true;
            else
                (formulaName.empty() ? formulaName : lineName) = upper;
            break;
        case '$':
            code = part.text;
            dollar = true;
            break;
        case '#':
            (formulaName.empty() ? formulaName : lineName) = upper;
            hash = true;
            break;
        default:
            if (hash) {
                period = part.text;
                periodStart = part.start;
            } else if (formulaName.empty()) {
                formulaName = upper;
            } else if (lineName.empty()) {
                lineName = upper;
            } else {
                code = part.text;
            }
            break;
        }
    }
    dollar = dollar || functionForm;
    if (hash && !IsPeriodKeyword(period)) {
        AddCompileError(kErrPeriod, periodStart, m_pos, period);
        return nullptr;
    }
    const int32_t lastStart = parts.back().start;
    int kind = 0;
    CValue* value = nullptr;
    if (functionForm || (dollar && formulaKind == 0 && !hash))
        value = LookupIdentifier(&m_f, formulaName, kind, -1);
    else
        value = LookupIdentifier(&m_f, formulaName, kind, formulaKind ? formulaKind : 1);
    if (!value || kind == 0) {
        AddCompileError(kErrNameNotFound, lastStart, m_pos, formulaName);
        return nullptr;
    }
    ExpNode* node = nullptr;
    if (kind == 3) {
        node = MakeFunctionCall(dynamic_cast<CFunExpresion*>(value), formulaName, lastStart, m_pos);
        if (node && dollar) {
            ExpNode* switchNode = MakeNode(kOpDataSource, nullptr, node);
            switchNode->payload = MakeSwitchHolder(code, 1042);
            switchNode->SetText(code);
            switchNode->flags |= ExpNode::kOwnsHolder;
            return Bounded(switchNode);
        }
        return node;
    }
    if (kind != 1) {
        ExpNode* name = MakeNode(kOpName);
        name->SetText(formulaName);
        return name;
    }
    node = MakeFormulaReference(value, formulaName, lineName, lastStart, m_pos);
    if (node && (dollar || hash)) {
        const std::string target = hash ? period : code;
        ExpNode* switchNode = MakeNode(kOpDataSource);
        switchNode->payload = MakeSwitchHolder(target, 0);
        switchNode->SetText(target);
        switchNode->flags |= ExpNode::kOwnsHolder;
        node->right = switchNode;
        UpdateHeight(node);
        return Bounded(node);
    }
    return node;
}

ExpNode* FormulaParser::MakeFormulaReference(CValue* value, const std::string& name, const std::string& lineName,
                                             int32_t start, int32_t end)
{
    auto* formulaValue = dynamic_cast<CExpValue*>(value);
    CExpression* referenced = formulaValue ? formulaValue->GetCompiledExp() : nullptr;
    if (!referenced || Failed()) {
        FreeCompileErrors();
        AddCompileError(kErrReference, start, end,
                        kx::Format("公式\" %s \"里有错误,具体到\" %s \"查看! ", name.c_str(), name.c_str()));
        return nullptr;
    }
    if (!lineName.empty() &&
        !(referenced->GetVariables() && referenced->GetVariables()->Lookup(NormalizeName(lineName)))) {
        AddCompileError(kErrReference, start, end,
                        kx::Format("公式\" %s \"里无\" %s \"变量! %s", name.c_str(), lineName.c_str(),
                                   referenced->GetDescription().c_str()));
        return nullptr;
    }
    ExpNode* arguments = ParsePrimary();
    if (Failed()) {
        FreeTree(arguments);
        return nullptr;
    }
    FunArgList argumentList;
    if (arguments && referenced->GetParamCount() > 0)
        CollectArguments(arguments, &argumentList);

    auto* copy = new CExpression;
    copy->SetName(name);
    {
        ExpFormulaRef source;
        source.formula = formulaValue;
        source.args = arguments ? &argumentList : nullptr;
        copy->CopyFromNamed(&m_f, &source);
        source.formula = nullptr;  // not ours
    }
    auto* privateValue = new CExpValue(copy);
    if (!privateValue->GetCompiledExp() || Failed()) {
        FreeCompileErrors();
        AddCompileError(kErrReference, start, end, " 公式引用失败! ");
        delete privateValue;
        FreeTree(arguments);
        return nullptr;
    }
    auto* reference = new ExpFormulaRef;
    reference->formula = privateValue;
    reference->lineName = lineName;
    ExpNode* node = MakeNode(kOpFormulaRef, arguments);
    node->SetText(name);
    node->payload = reference;
    node->flags |= ExpNode::kOwnsFormulaRef;
    return Bounded(node);
}

// ---- CExpression entry points ----

int32_t CExpression::Compile(const std::string& text)
{
    FreeCompileErrors();
    FreeCompiled();
    SetSource(text);
    Parse();
    return GetCompileErrorCount();
}

int32_t CExpression::Recompile()
{
    FreeCompileErrors();
    if (m_source.empty())
        return 0;
    FreeCompiled();
    Parse();
    return GetCompileErrorCount();
}

int32_t CExpression::Parse()
{
    if (m_source.empty())
        return 0;
    FreeTree(m_pRoot);
    m_pRoot = nullptr;
    m_nPos = 0;
    if (g_compileDepth >= kMaxCompileDepth) {
        AddCompileError(kErrReference, 0, int32_t(std::strlen(m_source.c_str())), " 公式引用失败! ");
        return 0;
    }
    ++g_compileDepth;
    FormulaParser parser(*this);
    m_pRoot = parser.ParseStatements();
    --g_compileDepth;
    SkipBlanks(m_source, m_nPos);
    const int32_t length = int32_t(std::strlen(m_source.c_str()));
    if (ByteAt(m_source, m_nPos) != 0) {
        AddCompileError(kErrUnrecognised, m_nPos, length, m_source.c_str() + m_nPos);
        FreeTree(m_pRoot);
        m_pRoot = nullptr;
    }
    if (m_pRoot) {
        if (!m_pVariables && m_pRoot->code != kOpStatements)
            DeclareAnonymousOutput(m_pRoot);
        m_nPos = -1;
        return -1;
    }
    const int32_t at = std::min(m_nPos, length);
    AddCompileError(kErrNoExpression, at, length, m_source.c_str() + at);
    return m_nPos;
}

void CExpression::DeclareAnonymousOutput(ExpNode* statement)
{
    if (TreeHasDeclaration(statement))
        return;
    auto* sub = new CExpression;
    sub->BindSubExpression(this, CopyTree(statement));
    auto* value = new CExpValue(sub);
    value->flags |= CValue::kOutputLine | CValue::kUnnamedOutput;
    if (!m_pVariables)
        m_pVariables = new CExpressionMap;
    m_pVariables->SetAt(NormalizeName(MakeUniqueName("", "NONE", m_pVariables)), value);
}
