// The maker's image filter library "ZADARUZI.DLL", which lies outside the
// system: the shapes of its entries as the core binds them by name, and the
// probe entries of its stand-in.
//
// Pictures cross as packed device-independent bitmaps (a 40-byte
// BITMAPINFOHEADER, its colour table, the pixel bits) allocated with the C
// run time's malloc; the caller frees every block the library answers.
#pragma once

#include <cstdint>

namespace zadaruzi {

// (filter, source picture, parameter block or null, &error) -> the
// filtered picture, or null. Error 0 none, 2 out of memory, 3 failed;
// other codes are the library's own.
using ExecuteFilterEntry = void* (*)(int32_t filter, const void* image, void* parameters,
                                     int32_t* error);
// (flag) -> the previous flag of the library's own progress display.
using EnableProgressBarEntry = int32_t (*)(int32_t flag);

inline constexpr char kExecuteFilterName[] = "IFLT_ExecuteFilter";
inline constexpr char kEnableProgressBarName[] = "IFLT_EnableProgressBar";

// The raster-to-vector entries; each answers 0 for success unless said.
// Their images are packed DIBs without colour table (24-bit pixels) of
// malloc'd blocks. The vectors are the outline nodes the component reads
// (objectmodel/TracedOutlines.h): the pointer handle of the first node, a
// global memory block holding the next node's handle at byte 0, its point
// count at byte 20 and (x, y) pairs of 32-bit integers from byte 24.
using ReverseScanLineEntry = int32_t (*)(const void* source, void* target);
using GrayScaleEntry = int32_t (*)(const void* source, void* target);
using SobelFilterEntry = int32_t (*)(const void* source, void* target);
// Non-zero when no level could be found.
using GetBinalizeLevelEntry = int32_t (*)(void* dialog, const void* image, int32_t* level);
using BinalizeEntry = int32_t (*)(const void* source, void* target, int32_t level);
using ThinningEntry = int32_t (*)(const void* source, void* target);
using LineSegmentationEntry = int32_t (*)(void* dialog, const void* image, void** segments);
using FreeLineSegmentEntry = int32_t (*)(void* dialog, void* segments);
using VectorizeEntry = int32_t (*)(void* dialog, void* segments, double smoothing,
                                   uint32_t* vectors);
using FreeVectorEntry = int32_t (*)(void* dialog, uint32_t vectors);
// The preview: an enhanced metafile of the vectors at the image's size.
using VectorToEmfEntry = int32_t (*)(void* dialog, uint32_t vectors, int32_t width, int32_t height,
                                     void** metafile);
using AutoCloseVectorEntry = int32_t (*)(void* dialog, uint32_t vectors);
using SetDispGaugeDlgEntry = int32_t (*)(void* dialog, int32_t flag);
// (1000, the luminance 0-255 of the background colour).
using SetOutBorderColorEntry = int32_t (*)(int32_t kind, int32_t luminance);

// The fourteen entries, bound together in this order.
struct VectorizeEntries {
  ReverseScanLineEntry reverseScanLine = nullptr;
  GrayScaleEntry grayScale = nullptr;
  SobelFilterEntry sobelFilter = nullptr;
  GetBinalizeLevelEntry getBinalizeLevel = nullptr;
  BinalizeEntry binalize = nullptr;
  ThinningEntry thinning = nullptr;
  LineSegmentationEntry lineSegmentation = nullptr;
  FreeLineSegmentEntry freeLineSegment = nullptr;
  VectorizeEntry vectorize = nullptr;
  FreeVectorEntry freeVector = nullptr;
  VectorToEmfEntry vectorToEmf = nullptr;
  AutoCloseVectorEntry autoCloseVector = nullptr;
  SetDispGaugeDlgEntry setDispGaugeDlg = nullptr;
  SetOutBorderColorEntry setOutBorderColor = nullptr;
};
inline constexpr const char* kVectorizeEntryNames[] = {
    "IFLT_ReverseScanLine",  "IFLT_GrayScale",        "IFLT_SobelFilter",
    "IFLT_GetBinalizeLevel", "IFLT_Binalize",         "IFLT_Thinning",
    "IFLT_LineSegmentation", "IFLT_FreeLineSegment",  "IFLT_Vectorize",
    "IFLT_FreeVector",       "IFLT_VectorToEMF",      "IFLT_AutoCloseVector",
    "IFLT_SetDispGaugeDLG",  "IFLT_SetOutBorderColor"};
inline constexpr int32_t kOutBorderColourKind = 1000;

// The stand-in's probe entries (not in the maker's library).
//
// "BwZadaruziAnswerWith"(error, shape): how the following filter runs
// answer: error is put into the caller's error word (a non-zero error
// answers null); shape is one of the answer shapes below.
using AnswerWithEntry = void (*)(int32_t error, int32_t shape);
inline constexpr char kAnswerWithName[] = "BwZadaruziAnswerWith";
enum AnswerShape : int32_t {
  kFilteredPicture = 0,
  kNoPicture = 1,
  kHeaderSizeNot40 = 2,
  kZeroWidth = 3,
  kZeroHeight = 4,
  kNegativeWidth = 5,
};
// The 32-bit words of a filter's parameter block, by the filter: 1 for 3,
// 4, 5, 6 and 19, 3 for 7 and 14, 4 for 18, else the first word only.
inline constexpr int32_t kMostParameterWords = 4;
inline constexpr int32_t ParameterWords(int32_t filter) {
  switch (filter) {
    case 7:
    case 14:
      return 3;
    case 18:
      return 4;
    default:
      return 1;
  }
}
// One filter run as the stand-in saw it: the filter, its progress display
// flag at the time, the first 32-bit word of the parameter block (-1
// without one) and the block's words for that filter (none without one).
struct FilterCall {
  int32_t filter;
  int32_t progress;
  int32_t firstWord;
  int32_t parameterCount;
  int32_t parameters[kMostParameterWords];
};
// "BwZadaruziCalls"(calls, capacity) -> the number of runs since the load;
// the first capacity of them go to calls.
using CallsEntry = int32_t (*)(FilterCall* calls, int32_t capacity);
inline constexpr char kCallsName[] = "BwZadaruziCalls";
// "BwZadaruziProgress"() -> the progress display flag now.
using ProgressEntry = int32_t (*)();
inline constexpr char kProgressName[] = "BwZadaruziProgress";

// "BwZadaruziLiveResults"() -> the line segments and vector nodes made and
// not yet freed.
using LiveResultsEntry = int32_t (*)();
inline constexpr char kLiveResultsName[] = "BwZadaruziLiveResults";

}  // namespace zadaruzi
