// The store writer: files every server answer handed to the local data
// session by its type, the after-close K-line saver, the installation of
// received finance and ex-rights tables, the follow-up of received files and
// the intake of data packages.
#pragma once

#include "LocalDataFile.h"
#include "LocalDataFiles.h"

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

class StockCodeInfo;

void SaveAnswerToStore(CLocalDataFile& session, const uint8_t* answer, int32_t length, int32_t stamp);
// The known security of the answer's header; null (and logged) for a null
// answer or a code the stock manager does not know, null for market type 0.
StockCodeInfo* GetAnswerStock(const uint8_t* answer, size_t length);
// Replaces the security's K-line file with count records; 1 when written.
int SaveAfterCloseData(const HistoryBody* body, const DayRecord* records, int count);
// A received "curfinance.fin" or "exright.dat" replaces the table and its
// default file; other names do nothing.
void InstallFinanceOrExRights(const uint8_t* data, size_t length, const std::string& name);
// After a received file (answer 0x0505) was written.
void AfterFileSaved(const uint8_t* answer, size_t length);

// What the information files and the block conversion supply; until they are
// installed, information answers are not saved and no conversion runs.
using InformationSaver = void (*)(const uint8_t* answer, size_t length);
void SetInformationSaver(InformationSaver saver);
using BlockConversionRunner = void (*)(const std::string& iniFile, const std::string& dataFile,
                                       const std::string& blockFolder);
void SetBlockConversionRunner(BlockConversionRunner runner);

// Package intake.
bool IsZipFile(const std::string& path);
bool HasExtension(const std::string& path, const std::string& extension);
int UnzipFile(const std::string& archive, const std::string& destination);
// Unpacks into a private temporary folder (the one of the previous package
// is removed) and appends the unpacked files; the list's count.
int UnzipPackage(const std::string& zipPath, std::vector<std::string>& list);
// With a list: appends what the path holds to install. Without: the reader
// of one list entry (the session itself for a folder), or none.
using ExchangeReaderFactory = CDayRecordReader* (*)(const std::string& extension);
void SetExchangeReaderFactory(ExchangeReaderFactory factory);
CDayRecordReader* ClassifyPackage(CLocalDataFile& session, const std::string& path, int& kind,
                                  std::vector<std::string>* list);
void ReleaseZipLibrary();
