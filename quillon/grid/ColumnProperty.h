// The per-user report field properties of Setting\ColProperty.cfg: section
// = the field's group name, key = the id in decimal, value = the name and
// the six integer properties separated by ";".
#pragma once

#include "ReportFieldDictionary.h"

#include <string>

std::string GetColumnPropertyFile();
// Reads the value of the id's key; returns its length (0 when absent).
int ReadColumnProperty(int id, const std::string& section, std::string& text);
// Copies Width into SavedWidth, then writes the line. An empty section is
// the id's group; an empty file is ColProperty.cfg.
bool WriteColumnProperty(int id, ReportFieldDef& def, const std::string& section = {},
                         const std::string& file = {});
// Deletes the id's key from its group's section and drops the field from a
// group that reads overrides and has entries.
bool RemoveColumnProperty(int id);
