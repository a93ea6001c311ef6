#pragma once

// The dialog templates of the ticker's settings page and the commentary window.
void RegisterTickerResources();
