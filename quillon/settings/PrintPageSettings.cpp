/*
 * Hands out one function-local settings record, so readers see whatever was last edited, and draws
 * both footer texts over the same band.
 */
#include "PrintPageSettings.h"

#include <kxplat/Dc.h>

#include <cstdio>
#include <ctime>

PrintPageSettings* GetPrintPageSettings()
{
    static PrintPageSettings settings;
    return &settings;
}

std::string FormatPrintPageFooter(int page, int pageCount)
{
    char text[64];
    std::snprintf(text, sizeof text, "第 %d 页,共 %d 页", page, pageCount);
    return text;
}

void DrawPrintFooterTexts(CDC* dc, const RECT& band, int page, int pageCount)
{
    // DrawText gets a pointer to a writable rectangle, so each text works on its own copy of the
    // band.
    RECT left = band;
    dc->DrawText(FormatPrintPageFooter(page, pageCount).c_str(), &left,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d-%H:%M:%S", &local);
    RECT right = band;
    dc->DrawText(stamp, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
