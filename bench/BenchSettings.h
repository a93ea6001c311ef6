// The display settings a drawing benchmark needs, in a scratch program folder.
#pragma once

// prefix names the folder made under /tmp ("<prefix>_XXXXXX").
void PrepareBenchSettings(const char* prefix);
