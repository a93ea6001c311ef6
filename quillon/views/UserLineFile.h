// A security's saved user lines: the drawing tools of the main K-line
// figure, kept in "SaveDrawInfo\<code>.dawline".
#pragma once

#include <string>

class CKxMinuteFigure;
struct StockCode;

// The id of the K-line figure that holds the user lines.
inline constexpr int kUserLineFigureId = 0x20000;

// The file of a code, or "" for a code that could leave the folder.
std::string UserLineFilePath(const StockCode& code);
// save: the figure's tools replace the file; load: the file's tools are
// added to the figure. 1 when done, 0 when there was no file or it could not
// be written; a damaged file is deleted (the tools read so far stay).
int ExchangeUserLineFile(CKxMinuteFigure& figure, const StockCode& code, bool save);
