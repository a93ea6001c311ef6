#include "FunExpresion.h"

#include <SysPath.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include "CalcParam.h"
#include "TextScan.h"

IMPLEMENT_DYNCREATE(CFunExpresion, CValue)

namespace {
FunctionHelpReader g_helpReader;

// At most 1,023 characters of a help text, as its reading buffer holds.
std::string ReadHelpFile(const std::string& section, const std::string& key)
{
    char buffer[1024] = {};
    const std::string file = GetSysPath(SysPathSetting) + "FunctionHelp.cfg";
    GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

std::string ReadProfileText(const std::string& section, const std::string& key)
{
    std::string text = g_helpReader ? g_helpReader(section, key) : ReadHelpFile(section, key);
    if (text.size() > 1023)
        text.resize(1023);
    return text;
}

std::string* NewNameText(const std::string& text)
{
    return text.empty() ? nullptr : new std::string(text);
}
}  // namespace

void SetFunctionHelpReader(FunctionHelpReader reader)
{
    g_helpReader = std::move(reader);
}

int32_t FunctionCategoryOfId(uint16_t id)
{
    struct Span {
        uint16_t first, last;
        int32_t category;
    };
    static const Span spans[] = {
        {203, 221, 1}, {224, 232, 2},  {235, 263, 3},  {266, 279, 4},  {282, 295, 5},  {298, 311, 6}, {314, 324, 7},
        {327, 345, 8}, {348, 356, 9}, {359, 397, 10}, {102, 200, 12}, {400, 433, 13}, {436, 464, 11},
    };
    for (const Span& span : spans)
        if (id >= span.first && id <= span.last)
            return span.category;
    return 0;
}

CFunExpresion::CFunExpresion(uint16_t id, const std::string& name, int16_t paramCount, BuiltinHandler handler)
    : m_id(id), m_category(FunctionCategoryOfId(id)), m_name(NewNameText(name)), m_paramCount(paramCount),
      m_handler(handler)
{
    flags |= kFunction;
}

CFunExpresion::~CFunExpresion()
{
    delete m_name;
    delete m_help;
    delete m_description;
}

int CFunExpresion::SetParamCount(int16_t n)
{
    m_paramCount = n;
    return 0;
}

int CFunExpresion::SetName(const char* name)
{
    if (!name)
        return 0;
    delete m_name;
    m_name = new std::string(name);
    return 0;
}

std::string CFunExpresion::ReadHelpKey(const std::string& suffix) const
{
    const std::string name = GetName();
    return ReadProfileText(name, name + suffix);
}

void CFunExpresion::LoadHelp()
{
    delete m_help;
    m_help = new std::string(ReadHelpKey("0"));
}

std::string CFunExpresion::GetHelpText()
{
    if (!m_help || m_help->empty())
        LoadHelp();
    return m_help ? *m_help : std::string();
}

std::string CFunExpresion::GetHelp()
{
    if (!m_description)
        m_description = new std::string(ReadHelpKey(""));
    return *m_description;
}

int32_t CFunExpresion::FormatHelp(std::string& out)
{
    out = GetName();
    if (out.empty())
        return 0;
    const int32_t nameLength = int32_t(out.size());
    const std::string templateText = ReadHelpKey("1");
    if (!templateText.empty()) {
        out = templateText;
        return nameLength + 1;
    }
    if (m_paramCount <= 0)
        return nameLength + 1;
    out += "( ";
    if (m_paramCount == 1) {
        out += " )";
    } else {
        for (int i = 1; i < m_paramCount; ++i)
            out += ", ";
        out += ")";
    }
    return nameLength + 2;
}

int32_t CFunExpresion::Call(CExpression* formula, FunArgList* args, CalcParam* param, double& number)
{
    if (!m_handler)
        return 0;
    int32_t code = -1;
    SeriesValue result;
    const SeriesValue* returned = m_handler(&result, formula, args, param, &code);
    number = returned ? returned->value : result.value;
    return code;
}

int CFunExpresion::Find(const std::string& text, uint32_t searchFlags, std::string& out)
{
    const std::string wanted = kx::ToUpperAscii(text);
    auto found = [&](const std::string& field) { return kx::ToUpperAscii(field).find(wanted) != std::string::npos; };
    auto describe = [&]() {
        std::string line = GetName();
        for (const std::string& part : {GetHelp(), GetHelpText()})
            if (!part.empty())
                line += "-" + part;
        return line;
    };
    if ((searchFlags & kSearchName) && found(GetName())) {
        out = describe();
        return 1;
    }
    if ((searchFlags & kSearchDescription) && found(GetHelp())) {
        out = GetName() + "-" + GetHelp();
        return 1;
    }
    if ((searchFlags & kSearchHelp) && found(GetHelpText())) {
        out = GetName() + "-" + GetHelpText();
        return 1;
    }
    return 0;
}
