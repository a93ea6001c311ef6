#include "PublicData.h"

#include "FontFactory.h"

CFont* CPublicData::CreateFont(const char* face, int size, int flags) { return CreateFontByName(face, size, flags); }
