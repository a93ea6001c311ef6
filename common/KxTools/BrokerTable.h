// The Hong Kong broker table of Setting\broker.ini: names, telephone and the
// four-digit broker numbers, found by either name or any of the numbers.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct BrokerRecord {
    char secondName[36]{};  // key NE
    char firstName[36]{};   // key NC
    char telephone[16]{};
    std::vector<std::string> numbers;  // four characters each
};

class BrokerTable {
public:
    // Brokers in the table afterwards; -1 when "NUM" cannot be read.
    int Load(const std::string& path);
    const BrokerRecord* Find(const std::string& text) const;
    void Clear();
    size_t Count() const { return m_records.size(); }

private:
    bool Add(std::unique_ptr<BrokerRecord> record);

    std::vector<std::unique_ptr<BrokerRecord>> m_records;
    std::unordered_map<std::string, const BrokerRecord*> m_byText;
};

constexpr int kMaxBrokerNumbers = 200;

// Made and loaded from Setting\broker.ini on first use.
BrokerTable& GetBrokerTable();
// Empty path: Setting\broker.ini.
int LoadBrokerTable(const std::string& path);
const BrokerRecord* GetBrokerInfo(const std::string& text);
// With destroy the next GetBrokerTable loads the file again.
void ReleaseBrokerTable(bool destroy);
