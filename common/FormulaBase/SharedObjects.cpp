/*
 * Holds the host links in file-level variables that the setters replace and the getters and
 * senders read, without a lock and without owning what the pointers lead to.
 */
#include "SharedObjects.h"

namespace {
SharedFormulaMaps g_maps;
CKxDataSource* g_defaultDataSource = nullptr;
CompileDataSender g_sender;
CompileDataSender g_dragSender;
}  // namespace

void SetSharedMaps(const SharedFormulaMaps& maps) { g_maps = maps; }
// The reference shows the live record: a later SetSharedMaps changes what its holder reads.
const SharedFormulaMaps& GetSharedMaps() { return g_maps; }

void SetDefaultDataSource(CKxDataSource* dataSource) { g_defaultDataSource = dataSource; }
CKxDataSource* GetDefaultDataSource() { return g_defaultDataSource; }

void SetCompileDataSender(CompileDataSender sender) { g_sender = std::move(sender); }
bool HasCompileDataHost() { return bool(g_sender); }

LRESULT SendCompileData(WPARAM code, LPARAM argument)
{
    return g_sender ? g_sender(code, argument) : 0;
}

void SetCompileDragDataSender(CompileDataSender sender) { g_dragSender = std::move(sender); }

LRESULT SendCompileDragData(WPARAM code, LPARAM argument)
{
    return g_dragSender ? g_dragSender(code, argument) : 0;
}
