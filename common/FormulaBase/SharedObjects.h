// The engine's process-wide links to its host: the three shared maps, the
// default data source and the "Compile Data" channel. The formula manager
// fills them from the host's shared object array.
#pragma once

#include "FormulaTypes.h"

#include <functional>

struct SharedFormulaMaps {
    CExpressionMap* formulas = nullptr;
    CExpressionMap* namedValues = nullptr;
    CExpressionMap* functions = nullptr;
};

void SetSharedMaps(const SharedFormulaMaps& maps);
const SharedFormulaMaps& GetSharedMaps();

void SetDefaultDataSource(CKxDataSource* dataSource);
CKxDataSource* GetDefaultDataSource();

// Sends "Compile Data" (code, argument) to the host window and returns its
// answer; the formula manager binds it to its host window. Without a sender
// (no host window) every request answers 0.
using CompileDataSender = std::function<LRESULT(WPARAM code, LPARAM argument)>;
void SetCompileDataSender(CompileDataSender sender);
bool HasCompileDataHost();
LRESULT SendCompileData(WPARAM code, LPARAM argument);

// "Compile Drag Data" to the same host window (a stock offered to its page);
// bound next to the "Compile Data" sender.
void SetCompileDragDataSender(CompileDataSender sender);
LRESULT SendCompileDragData(WPARAM code, LPARAM argument);
