/*
 * Builds the star field's export as one string and writes it out in a separate step, so the text
 * can be had without touching a file. The header and the star lines go through a snprintf helper
 * that sizes its result to fit. Line ends are spelled out as CR LF, and the binary file mode keeps
 * them as they are.
 */
#include "StarFieldExport.h"

#include <MarketRecords.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

namespace starexport {

// The weekday is written as the C locale names it, whatever the program's.
std::string FormatExportTime(const std::tm& time)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&time, "%Y-%m-%d %A %H:%M");
    return text.str();
}

// The first snprintf only measures and the second fills; size + 1 lets the terminator fall on the
// string's own closing null. A format error gives an empty string.
template <typename... Args>
std::string Printf(const char* format, Args... args)
{
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

} // namespace starexport

std::string FormatStarFieldExport(const StarExportHeader& header, const StarRecord* stars, int32_t count)
{
    using starexport::Printf;
    std::string text = Printf("标    题:星空图数据文本导出文件\r\n导出时间:%s\r\n分类名称:%s; 总:%d个\r\n横轴(X) :%s\r\n"
                              "纵轴(Y) :%s\r\n\r\n代码   \t名称   \t\t横轴数值\t纵轴数值\r\n",
                              starexport::FormatExportTime(header.time).c_str(), header.title.c_str(), count,
                              header.xName.c_str(), header.yName.c_str());
    // With null stars the header is returned alone.
    for (int32_t i = 0; stars && i < count; ++i) {
        const StarRecord& star = stars[i];
        if (!star.stock)
            continue;
        text += Printf("%s\t%s\t%.2f\t%.2f\r\n", GetCodeText(*star.stock).c_str(), star.stock->GetName().c_str(),
                       star.xValue, star.yValue);
    }
    return text;
}

int32_t WriteStarFieldExport(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return -1;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.good() ? 1 : -1;
}
