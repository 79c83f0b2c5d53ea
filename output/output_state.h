// The output's program-wide values in one record: the file name remembered for the run, the printer
// code set, kind and page length of the last print command with the page
// being printed, and how long a printer or file may take nothing before its
// write fails. Start-up resets it.
#pragma once

#include <chrono>
#include <cstdint>

#include "common/counted_string.h"
#include "output/printer_codes.h"
#include "output/watched_write.h"

struct OutputState {
  CountedString sendFileName;  // at most 80 characters
  PrinterKind printerKind = PrinterKind::kEpsonDotMatrix;
  PrinterCodeSet printerCodeSet;  // the slots of printerKind, after LoadPrinterCodes
  int16_t pageLength = kStandardPageLength;
  uint16_t pageNumber = 1;  // the page being printed, from 1 in every job
  std::chrono::milliseconds stallLimit = kStallLimit;  // shortened by tests only
};

// The program-wide output record.
OutputState& TheOutput();

// The output's reset: no file name, no code set
// loaded, a page of 66 lines, the stall limit as shipped.
void ResetOutput();
