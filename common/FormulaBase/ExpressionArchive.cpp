// The formula record of the archive and the header of formula export files.
#include "Expression.h"
#include "FormulaFileHeader.h"
#include "PasswordHash.h"

#include <kxplat/Archive.h>

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CExpression, CExpressionBase, 1)

void CExpression::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // A legacy plain password read from an older archive is stored hashed.
        if (!m_password.empty() && !IsHashedFormulaPassword(m_password))
            m_password = HashFormulaPassword(m_password);
        ar << int32_t(1) << m_kind << m_name << m_password << m_source << m_fullName << m_description << m_notes
           << m_extraText << m_wReserved << m_wPeriod << m_flags;
        const std::vector<CValue*>* order = m_pParams ? m_pParams->GetOrder() : nullptr;
        ar << int32_t(order ? order->size() : 0);
        for (size_t i = 0; order && i < order->size(); ++i) {
            ar << m_pParams->GetKeyOf((*order)[i]);
            (*order)[i]->Serialize(ar);
        }
        return;
    }

    // Everything is read first, so a damaged record changes nothing here.
    int32_t version = 0;
    uint8_t kind = 0;
    std::string name, password, source, fullName, description, notes, extraText;
    uint16_t reserved = 0, period = 0;
    uint32_t flags = 0;
    ar >> version >> kind >> name >> password >> source >> fullName >> description >> notes >> extraText >>
        reserved >> period >> flags;
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    // A parameter takes at least its key's length byte and 4 x 8 + 1 bytes.
    ar.CheckAvailable(ULONGLONG(count), 34);
    std::vector<std::pair<std::string, std::unique_ptr<CNumericValue>>> params;
    for (int32_t i = 0; i < count; ++i) {
        std::string key;
        ar >> key;
        auto value = std::make_unique<CNumericValue>();
        value->Serialize(ar);
        // A parameter without a name cannot be added; it goes with its value.
        if (!key.empty())
            params.emplace_back(std::move(key), std::move(value));
    }

    m_kind = kind;
    m_name = std::move(name);
    m_password = std::move(password);
    m_source = std::move(source);
    m_fullName = std::move(fullName);
    m_description = std::move(description);
    m_notes = std::move(notes);
    m_extraText = std::move(extraText);
    m_wReserved = reserved;
    m_wPeriod = period;
    m_flags = flags;
    // A formula read into again drops what it held instead of leaking it.
    FreeCompiled();
    m_pParams = FreeExpressionMap(m_pParams, true);
    m_pHolder = nullptr;
    for (auto& [key, value] : params)
        AddParam(key, value.release());
    EnsureSourceEnd();
}

void FormulaFileHeader::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << count << version << signature;
    else
        ar >> count >> version >> signature;
}
