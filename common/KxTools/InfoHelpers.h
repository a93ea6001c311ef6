// The information requests (0x0501 to 0x0504 and 0x0507): a 420-byte record
// whose key text names the key format, key name, vendor and settings file of
// the path that the server (or the local store) resolves.
#pragma once

#include "MarketRecords.h"

#include <cstdint>
#include <string>
#include <vector>

struct InfoRecord;

constexpr size_t kInfoRequestSize = 420;

// The restricted column trees, whose items come from the information server.
bool IsInformationTreeFile(const std::string& iniFile);

// Empty for a type outside the information class or a path that does not
// resolve. keyName is the settings key, vendor its section.
std::vector<uint8_t> BuildInfoRequest(const StockCode* code, uint8_t index, uint16_t type,
                                      const std::string& keyFormat, int32_t requesterKey, const InfoRecord* record,
                                      const std::string& keyName, const std::string& vendor,
                                      const std::string& iniFile);
