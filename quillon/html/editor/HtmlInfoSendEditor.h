// The publishing dialog's editor made of the HTML editor and its formatting
// tool bar.
#pragma once

#include <memory>

class InfoSendEditor;

std::unique_ptr<InfoSendEditor> MakeHtmlInfoSendEditor();
