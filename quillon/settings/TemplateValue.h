// Single entries written into the current settings template: the template
// file's section is the name the application profile's [system] entry for
// that file holds.
#pragma once

#include <string>

enum TemplateValueKind : int {
    kColorTemplate = 1,  // Setting\ColorTempl.cfg
};

// 0 without writing when the profile names no current template (or the
// kind is not known), else the result of the profile write; the file is
// created empty when missing.
int WriteTemplateValue(const std::string& key, const std::string& value, int kind);
