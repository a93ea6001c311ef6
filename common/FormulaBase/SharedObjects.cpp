#include "SharedObjects.h"

namespace {
SharedFormulaMaps g_maps;
CKxDataSource* g_defaultDataSource = nullptr;
CompileDataSender g_sender;
}  // namespace

void SetSharedMaps(const SharedFormulaMaps& maps) { g_maps = maps; }
const SharedFormulaMaps& GetSharedMaps() { return g_maps; }

void SetDefaultDataSource(CKxDataSource* dataSource) { g_defaultDataSource = dataSource; }
CKxDataSource* GetDefaultDataSource() { return g_defaultDataSource; }

void SetCompileDataSender(CompileDataSender sender) { g_sender = std::move(sender); }
bool HasCompileDataHost() { return bool(g_sender); }

LRESULT SendCompileData(WPARAM code, LPARAM argument)
{
    return g_sender ? g_sender(code, argument) : 0;
}
