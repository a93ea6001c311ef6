// The settings text that a server sends with its login answer, in INI form:
// home page, external links, server lists of Communication.ini, real-time
// commentary settings, viewing restrictions and the information column trees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Login answer: uint16 type (0x0102 quote login), header, int16 at +16 (must
// not be negative), int32 text length at +20, the text from +24.
constexpr uint16_t kQuoteLoginAnswer = 0x0102;

// Applies the settings text. 0 for a null or short answer, a negative +16
// field, a text longer than the answer or a text that cannot be taken apart
// (nothing is deleted or written then); 1 otherwise, also for an empty text.
// Server lists are applied only when loginAccepted.
int ApplyServerSettings(const uint8_t* answer, size_t length, std::string* homePage,
                        std::vector<std::string>* expressList, std::vector<std::string>* groupList, int* classNumber,
                        bool loginAccepted);

// The information vendor of the quote site; the information helpers install
// it. Without it a quote login's reset of the vendor name is skipped.
using InfoVendorSetter = void (*)(const char* vendor, bool write);
void SetInfoVendorHook(InfoVendorSetter setter);

// The application profile file (Setting\JovixStar.ini) that the home page and
// the external links are written to.
std::string GetApplicationProfilePath();
