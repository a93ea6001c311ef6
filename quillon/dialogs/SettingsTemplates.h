// The named colour, font and column-group schemes ("templates") of the
// display settings: the three template files of Setting\, reading, writing
// and applying their sections, and the single option lines the system pages
// write into the current colour scheme.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OptionItem;
struct SettingsItem;

// Kind bits of every function below.
enum TemplateKind : int {
    kTemplateColours = 0x1,
    kTemplateFonts = 0x2,
    kTemplateColumnGroups = 0x4,
    kTemplateOptions = 0x8,  // lines go into the colour file
    kTemplateExternalPrograms = 0x80,
};

// One template line split at ";".
using TemplateFields = std::vector<std::string>;

// ColorTempl.cfg, FontTempl.cfg, TableColGroup.cfg, or "外部程序" for 0x80
// (a section of the application profile, no file).
std::string GetTemplateFileName(int kind);
// The settings folder and the file name; the file is created empty when missing.
std::string GetTemplateFilePath(int kind);
// Appends the section names of the kind's file; the array's size.
int ReadTemplateNames(std::vector<std::string>& names, int kind);
// Appends one field list per line of the section; the array's size.
int ReadTemplateSection(const std::string& name, std::vector<TemplateFields>& lines, int kind);
// Writes the line into the template the application profile's [system]
// entry names for the kind's file; 0 without writing when it names none.
int WriteCurrentTemplateEntry(const std::string& key, const std::string& value, int kind);
// The option line of the item into the colour template the [system] entry
// names, else the current colour scheme (made "默认方案" when there is none):
// a switch stores its bit test, any other item the text (already stored in
// the item). Saving the colour list later keeps these lines.
int SaveOptionItem(const OptionItem& item, int entryKind, const std::string& text);
// Writes the entries as the named template (kind 4: each entry's nId is a
// report field id and the list is the column group).
void SaveSettingsTemplate(const std::string& name, const std::vector<SettingsItem>& entries, int kind);
// Applies templates to the display settings; -1 when no colour template can
// be found for a kind that asks for colours or column groups. Kind 4 with
// groupLines fills them with the group's lines and returns their number.
int ApplySettingsTemplate(std::string colour, std::string font, int kind,
                          std::vector<TemplateFields>* groupLines);
int ApplySettingsTemplateByKind(const std::string& name, int kind, std::vector<TemplateFields>* groupLines);

// Both texts non-empty and beginning with the same byte.
bool OptionTextFirstCharEquals(const OptionItem* item, const std::string& text);
