// The update check: the versions the server offers (Setting\clientversion.ini)
// against the installed modules and settings files; what needs an update goes
// to the update thread.
#pragma once

#include <UpdateThread.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One check. The kind's bit 0x4000 says that the user asked for it: only then
// are the up-to-date and failure messages shown.
struct UpdateCheckRequest {
    static constexpr int32_t kAutomatic = 1;
    static constexpr int32_t kUserAsked = 0x4001;
    int32_t kind = 2;
    std::vector<std::string> names;
    bool IsUserAsked() const { return (kind & 0x4000) != 0; }
};

// The tagged modules of the program folder ("*.exe" first, then "*.dll");
// the module-version scanner fills it when it exists.
using ModuleScanner = std::function<std::vector<ModuleVersionRecord>(const std::string& folder)>;
// The program file's and its libraries' tags.
std::vector<ModuleVersionRecord> ScanProgramModules(const std::string& folder);
ModuleScanner& CurrentModuleScanner();

// The dotted versions compared part by part as numbers; a different number
// of parts counts as newer.
bool IsOfferedVersionNewer(const std::string& local, const std::string& offered);
// The module file a version key names here: "Formix.dll" is libFormix.so,
// "Quillon.exe" the program file of that stem.
bool ModuleMatchesVersionKey(const std::string& moduleFile, const std::string& key);
