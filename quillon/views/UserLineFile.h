// A security's saved user lines: the drawing tools of the main K-line
// figure, kept in "SaveDrawInfo\<code>.dawline".
#pragma once

class CKxMinuteFigure;
struct StockCode;

// The id of the K-line figure that holds the user lines.
inline constexpr int kUserLineFigureId = 0x20000;

// save: the figure's tools replace the file; load: the file's tools are
// added to the figure. 1 when done, 0 when there was no file or it could not
// be written or the code could name a path; a damaged file is kept and the
// tools read so far stay.
int ExchangeUserLineFile(CKxMinuteFigure& figure, const StockCode& code, bool save);
