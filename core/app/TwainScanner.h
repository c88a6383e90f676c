// Scanning through the maker's helper program "BwTwain.exe": the core
// never loads a TWAIN data source itself. It starts the helper, waits for
// it with the main window disabled (painting only), and takes the scanned
// images from the helper's shared-memory blocks, handing each to the
// drawing component (document access code 46), which inserts the picture.
//
// The hand-off the helper speaks: the command line (a switch, the main
// window handle in decimal, then -APNAME- and the quoted application
// name), the manual-reset event "ScanEvReadyData1" that the helper signals
// when its data is ready, and the blocks "DuriRoZaziVu0",
// "DuriRoZaziVu1", ...: block 0 starts with a 16-bit little-endian image
// count (1-500) and two further bytes, then the first image; each further
// block holds one image from its start.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shared/CommandTableEntry.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr char kTwainLibraryName[] = "TWAIN_32.DLL";
inline constexpr char16_t kTwainHelperProgram[] = u"BwTwain.exe";
inline constexpr char kTwainSelectSwitch[] = "-Select--";
inline constexpr char kTwainScanSwitch[] = "-Scan2-";
inline constexpr char kTwainAppNameSwitch[] = "-APNAME-";
inline constexpr char kTwainApplicationName[] = "Dravik";
inline constexpr char kScanReadyEventName[] = "ScanEvReadyData1";
inline constexpr char kScanBlockNamePattern[] = "DuriRoZaziVu%d";
inline constexpr size_t kScanBlockHeadBytes = 4;
inline constexpr uint16_t kMostScannedImages = 500;

inline constexpr uint32_t kScanCommand = 3388;
inline constexpr uint32_t kSelectTwainSourceCommand = 3389;

// The helper's arguments for a switch and a main window handle:
// {switch + handle, -APNAME-"Dravik"}; joined by a space they are its
// command line.
std::vector<std::string> TwainHelperArguments(const char* helperSwitch, DWORD mainWindow);

// One per command, on the stack.
class TwainScanner {
 public:
  // available = "TWAIN_32.DLL" exists in the Windows folder; format =
  // "JPG". Answers available.
  BOOL Initialize();
  // 0 when not available; else runs the helper to choose the source and
  // answers 1. Shared memory is never read in this mode.
  BOOL SelectSource();
  // 0 when not available; else runs the helper to scan, inserts what it
  // scanned and answers 1.
  BOOL Scan();

  BOOL available = FALSE;
  char format[4] = {};

 private:
  void RunHelper(const char* helperSwitch);
};

// Reads the scanned blocks from 0 on and hands each image to the drawing
// component, as long as the blocks exist and the count of block 0 asks
// for more. A count above 500 inserts nothing; an image never reaches past
// its block (a block 0 shorter than its head gives nothing). Code 46 gets
// the image's first byte and the address of its byte count (a 32-bit
// word).
void InsertScannedImages();

// Commands 3389 (select the source) and 3388 (scan): nothing is reported
// when TWAIN is missing.
int RunTwainCommand(uint32_t command);

}  // namespace core
