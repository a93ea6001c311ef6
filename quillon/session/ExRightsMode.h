// Applying a changed ex-rights mode to the page that shows a security.
#pragma once

class CWnd;
class StockCodeInfo;

// The security's ex-rights records are read from the default ex-rights file
// when the table does not hold them yet, and the page asks for its data
// again, so its charts rebuild their records in the mode now set.
void ApplyExRightsMode(CWnd* page, StockCodeInfo* stock, int adjusted);
