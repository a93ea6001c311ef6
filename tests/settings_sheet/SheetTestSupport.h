// The settings sheet under test: a page style whose templates the sheet
// reads, the sheet run modally with a step inside its loop, and the
// services the pages ask of the shell, recorded.
#pragma once

#include <SettingsSheetServices.h>
#include <SystemSetProSheet.h>

#include <functional>
#include <string>
#include <vector>

namespace sheettest {

// windowstyle.ini with the style "经典" current and the given template names.
void UseStyleTemplates(const std::string& colour, const std::string& font, const std::string& hotKey);
std::string TemplateFile(const char* name);  // Setting\<name>
// The application profile's [system] entry naming the current template of a file.
void SetCurrentTemplateEntry(const char* file, const std::string& name);

// Fills the service slots while it lives: prompts answer from a queue, the
// rest is recorded.
struct RecordedServices {
    RecordedServices();
    ~RecordedServices();
    std::vector<std::string> answers;  // prompt answers, first first; none left: cancel
    std::vector<std::string> prompts;  // "title|prompt"
    std::vector<std::string> calls;    // "refresh", "options", "colours", "notice 4106 MA", "open 0 8192"
    int Count(const std::string& call) const;
};

// Runs the nine pages' sheet from the start key, calls `act` once it shows,
// then closes it with the button (IDOK or IDCANCEL); the modal result.
INT_PTR RunSheet(int start, const std::function<void(CSystemSetProSheet&)>& act, UINT closeWith = IDOK);
// The page of the key made current (created when first shown).
CPropertyPage* ShowPage(CSystemSetProSheet& sheet, int key);
// Runs the posted messages.
void Pump();
// A control's notification to its page.
void Notify(CWnd& page, UINT controlId, UINT code);

}  // namespace sheettest
