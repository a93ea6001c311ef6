// Sending the information server's requests: a record in a 0x0C0A packet, or
// an action text in its own record, over the information connection manager
// when one was given, else through the active page frame's sender.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCommDataManager;

// Set by the grade wizard when it is given a manager; null until then.
CCommDataManager*& InfoConnectionManager();

// Each send pauses the calling thread 40 ms: the server paces its requests.
void SendInfoRequest(const std::vector<uint8_t>& record, uint32_t requesterKey);
// On the quote connection (key 1) of the program's manager.
void SendInfoRequestQuote(const std::vector<uint8_t>& record, uint32_t requesterKey);

// The action packet: type 0x0C0A, key at 4, total length at 16, text length
// + 6 at 20, code 0x07B6 at 24, text length at 26, the text from 30.
constexpr uint16_t kActionRecordCode = 0x07B6;
std::vector<uint8_t> PackActionRecord(const std::string& text, uint32_t requesterKey);
void SendActionText(const std::string& text, uint32_t requesterKey);

// The user of the quote connection's login, "" when there is none.
std::string QuoteLoginUserName();
