// The print job's entry: the five print members of the document (kinds 1
// PrintOut, 2 expanded, 3 layout, 4 tack seal, 5 part of a page) read their
// positional arguments into the job's options and run the job.
//
// Not built yet: waits for printing (the sheet list, the printer through
// the printer library and the drawing of each sheet). Until then the
// options are read and checked as the job reads them, nothing is printed
// and the job answers that it did not print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/ScriptValue.h"

inline constexpr int kPrintOutKind = 1;
inline constexpr int kExpandPrintKind = 2;
inline constexpr int kLayoutPrintKind = 3;
inline constexpr int kTackPrintKind = 4;
inline constexpr int kPartPrintKind = 5;

struct LayoutPrintOptions {
  int16_t hDivision = 2;
  int16_t vDivision = 2;
  // Margins in 1/100 mm: top, bottom, left, right as the member passes
  // them.
  double topMargin = 1000;
  double bottomMargin = 1000;
  double leftMargin = 1000;
  double rightMargin = 1000;
  int16_t target = 1;
  bool planeInfo = false;
  bool paperFrame = true;
  bool marginFrame = false;
};

struct PartPrintOptions {
  double regionTop = 0;
  double regionBottom = 0;
  double regionLeft = 0;
  double regionRight = 0;
  double positionX = 0;
  double positionY = 0;
};

struct PrintJobOptions {
  int kind = kPrintOutKind;
  int16_t target = 1;
  int32_t from = 1;
  int32_t to = 99;
  int32_t copies = 1;
  bool pageNumbers = true;
  // Absent: the page setup's initial page number.
  std::optional<int32_t> initialPageNumber;
  bool reverse = false;
  int16_t pageType = 1;
  bool printToFile = false;
  std::u16string paperName;
  std::optional<int32_t> ratio;
  LayoutPrintOptions layout;
  int32_t tackSealStart = 1;
  PartPrintOptions part;
};

// The options of a print member of kind from its argument frame (defaults
// already supplied by the run time).
PrintJobOptions ReadPrintJobArguments(shared::ArgFrame* frame, int kind);

// Reads the options and runs the job; the result becomes a boolean, true
// when the job printed.
void PrintEntry(shared::ArgFrame* frame, shared::ScriptValue* result, int kind);
