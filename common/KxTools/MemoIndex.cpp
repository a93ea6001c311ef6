#include "MemoIndex.h"

#include "SysPath.h"

#include <kxplat/FileSystem.h>

#include <cstring>

int LoadMemoIndex(const StockCode* code, std::vector<MemoRecord>& list)
{
    if (!code)
        return 0;
    const std::string text = code->GetCodeString();
    if (text.empty())
        return 0;
    list.clear();
    std::string bytes;
    if (!kx::ReadWholeFile(GetSysPath(SysPathMemo) + text + "\\" + text + ".idx", bytes))
        return 0;
    list.resize(bytes.size() / sizeof(MemoRecord));
    std::memcpy(list.data(), bytes.data(), list.size() * sizeof(MemoRecord));
    return static_cast<int>(list.size());
}
