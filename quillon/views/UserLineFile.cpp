/*
 * Forwards the security's code and a 1 or 0 direction to the figure.
 */
#include "UserLineFile.h"

#include <KxMinuteFigure.h>
#include <MarketRecords.h>

int ExchangeUserLineFile(CKxMinuteFigure& figure, const StockCode& code, bool save)
{
    return figure.ExchangeToolFile(code.GetCodeString(), save ? 1 : 0);
}
