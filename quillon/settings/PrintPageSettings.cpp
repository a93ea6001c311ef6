#include "PrintPageSettings.h"

PrintPageSettings* GetPrintPageSettings()
{
    static PrintPageSettings settings;
    return &settings;
}
