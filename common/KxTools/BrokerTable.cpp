#include "BrokerTable.h"

#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

std::unique_ptr<BrokerTable>& TableSlot()
{
    static std::unique_ptr<BrokerTable> table;
    return table;
}

std::string DefaultBrokerFile() { return GetSysPath(SysPathSetting) + "broker.ini"; }

std::string ReadDetail(const std::string& path, const char* key, int i)
{
    char buffer[4096];
    const std::string name = kx::Format("%s%01d", key, i);
    const DWORD n = GetPrivateProfileString("DETAIL", name.c_str(), "", buffer, sizeof buffer, path.c_str());
    return std::string(buffer, n);
}

void CopyField(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

int BrokerTable::Load(const std::string& path)
{
    char number[64];
    static const char* const kMissing = "\x01missing";
    GetPrivateProfileString("BROKER", "NUM", kMissing, number, sizeof number, path.c_str());
    if (std::strcmp(number, kMissing) == 0)
        return -1;
    const int brokers = std::atoi(number);
    for (int i = 0; i < brokers; ++i) {
        std::vector<std::string> others;
        const std::string more = ReadDetail(path, "CO", i);
        if (!more.empty())
            SplitString(more, ",", others);
        const int first = std::atoi(ReadDetail(path, "CS", i).c_str());
        const int last = std::atoi(ReadDetail(path, "CE", i).c_str());
        const long long count = static_cast<long long>(others.size()) + last - first + 1;
        if (count <= 0 || count > kMaxBrokerNumbers)
            continue;

        auto record = std::make_unique<BrokerRecord>();
        CopyField(record->secondName, sizeof record->secondName, ReadDetail(path, "NE", i));
        CopyField(record->firstName, sizeof record->firstName, ReadDetail(path, "NC", i));
        CopyField(record->telephone, sizeof record->telephone, ReadDetail(path, "TEL", i));
        for (int n = first; n <= last; ++n)
            record->numbers.push_back(kx::Format("%04d", n).substr(0, 4));
        for (const std::string& other : others)
            record->numbers.push_back(other.substr(0, 4));
        Add(std::move(record));
    }
    return static_cast<int>(m_records.size());
}

bool BrokerTable::Add(std::unique_ptr<BrokerRecord> record)
{
    const std::string first = record->firstName;
    if (!first.empty() && m_byText.count(first))
        return false;
    const BrokerRecord* added = record.get();
    m_records.push_back(std::move(record));
    m_byText[first] = added;
    m_byText[added->secondName] = added;
    for (const std::string& number : added->numbers)
        m_byText[number] = added;
    return true;
}

const BrokerRecord* BrokerTable::Find(const std::string& text) const
{
    if (text.empty())
        return nullptr;
    const auto found = m_byText.find(text);
    return found == m_byText.end() ? nullptr : found->second;
}

void BrokerTable::Clear()
{
    m_byText.clear();
    m_records.clear();
}

BrokerTable& GetBrokerTable()
{
    auto& slot = TableSlot();
    if (!slot) {
        slot = std::make_unique<BrokerTable>();
        slot->Load(DefaultBrokerFile());
    }
    return *slot;
}

int LoadBrokerTable(const std::string& path)
{
    return GetBrokerTable().Load(path.empty() ? DefaultBrokerFile() : path);
}

const BrokerRecord* GetBrokerInfo(const std::string& text) { return GetBrokerTable().Find(text); }

void ReleaseBrokerTable(bool destroy)
{
    if (destroy)
        TableSlot().reset();
    else if (TableSlot())
        TableSlot()->Clear();
}
