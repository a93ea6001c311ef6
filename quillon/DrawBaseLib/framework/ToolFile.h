// A figure's drawing tools in a file of their own: a 16-byte header, then
// the figure's stored tool list.
#pragma once

#include <string>

class CKxBase;

// Loads (adds the file's tools) or saves the object; 1 when done, 0 when
// nothing was read or written. A save replaces the file only when the new
// content was written whole.
int SerializeObjectFile(CKxBase& object, const std::string& path, bool load);
