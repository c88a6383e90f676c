// The entries of the maker's helper libraries that the drawing component
// loads by name ("bwqira.dll", "bweffect.dll", "bwdrfl.dll", "bwtrfd.dll"),
// each with its argument count. The component's forwarding functions and
// the stand-in libraries are both generated from these lists, so a name or
// an argument count cannot drift between them.
//
// Every argument is one machine word (a number, a handle or a pointer) and
// every entry answers one word, except the figure-file entries, which answer
// a 16-bit status (-1 on failure), and EFF_TypeChange32to16, whose first
// four words are one rectangle passed by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "win/Geometry.h"
#include "win/WinTypes.h"

namespace byname {

using Word = intptr_t;

template <typename Result, typename Sequence>
struct EntryShapeOf;
template <typename Result, size_t... I>
struct EntryShapeOf<Result, std::index_sequence<I...>> {
  template <size_t>
  using Arg = Word;
  using type = Result (*)(Arg<I>...);
};
// The function type of an entry taking count words.
template <typename Result, size_t Count>
using EntryShape = typename EntryShapeOf<Result, std::make_index_sequence<Count>>::type;

// The figure-file entries' status.
using FileStatus = int16_t;
inline constexpr FileStatus kFileStatusFailed = -1;

}  // namespace byname

// The parameter list of an entry of n words (a0, a1, ...) and the matching
// argument list, for writing the entries and their forwarders.
#define BW_ENTRY_PARAMS(n) BW_ENTRY_PARAMS_##n
#define BW_ENTRY_ARGS(n) BW_ENTRY_ARGS_##n
// The argument list after a leading argument: empty, or ", a0, ...".
#define BW_ENTRY_TAIL_ARGS(n) BW_ENTRY_TAIL_ARGS_##n
#define BW_ENTRY_TAIL_ARGS_0
#define BW_ENTRY_TAIL_ARGS_1 , a0
#define BW_ENTRY_TAIL_ARGS_2 , a0, a1
#define BW_ENTRY_TAIL_ARGS_3 , a0, a1, a2
#define BW_ENTRY_TAIL_ARGS_4 , a0, a1, a2, a3
#define BW_ENTRY_TAIL_ARGS_5 , a0, a1, a2, a3, a4
#define BW_ENTRY_TAIL_ARGS_6 , a0, a1, a2, a3, a4, a5
#define BW_ENTRY_TAIL_ARGS_7 , a0, a1, a2, a3, a4, a5, a6
#define BW_ENTRY_TAIL_ARGS_8 , a0, a1, a2, a3, a4, a5, a6, a7
#define BW_ENTRY_TAIL_ARGS_9 , a0, a1, a2, a3, a4, a5, a6, a7, a8
#define BW_ENTRY_TAIL_ARGS_10 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9
#define BW_ENTRY_TAIL_ARGS_11 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10
#define BW_ENTRY_TAIL_ARGS_12 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11
#define BW_ENTRY_PARAMS_0
#define BW_ENTRY_ARGS_0
#define BW_ENTRY_PARAMS_1 byname::Word a0
#define BW_ENTRY_ARGS_1 a0
#define BW_ENTRY_PARAMS_2 byname::Word a0, byname::Word a1
#define BW_ENTRY_ARGS_2 a0, a1
#define BW_ENTRY_PARAMS_3 byname::Word a0, byname::Word a1, byname::Word a2
#define BW_ENTRY_ARGS_3 a0, a1, a2
#define BW_ENTRY_PARAMS_4 byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3
#define BW_ENTRY_ARGS_4 a0, a1, a2, a3
#define BW_ENTRY_PARAMS_5 \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4
#define BW_ENTRY_ARGS_5 a0, a1, a2, a3, a4
#define BW_ENTRY_PARAMS_6                                                              \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4, \
      byname::Word a5
#define BW_ENTRY_ARGS_6 a0, a1, a2, a3, a4, a5
#define BW_ENTRY_PARAMS_7                                                              \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4, \
      byname::Word a5, byname::Word a6
#define BW_ENTRY_ARGS_7 a0, a1, a2, a3, a4, a5, a6
#define BW_ENTRY_PARAMS_8                                                              \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4, \
      byname::Word a5, byname::Word a6, byname::Word a7
#define BW_ENTRY_ARGS_8 a0, a1, a2, a3, a4, a5, a6, a7
#define BW_ENTRY_PARAMS_9                                                              \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4, \
      byname::Word a5, byname::Word a6, byname::Word a7, byname::Word a8
#define BW_ENTRY_ARGS_9 a0, a1, a2, a3, a4, a5, a6, a7, a8
#define BW_ENTRY_PARAMS_10                                                             \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4, \
      byname::Word a5, byname::Word a6, byname::Word a7, byname::Word a8, byname::Word a9
#define BW_ENTRY_ARGS_10 a0, a1, a2, a3, a4, a5, a6, a7, a8, a9
#define BW_ENTRY_PARAMS_11                                                                 \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4,     \
      byname::Word a5, byname::Word a6, byname::Word a7, byname::Word a8, byname::Word a9, \
      byname::Word a10
#define BW_ENTRY_ARGS_11 a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10
#define BW_ENTRY_PARAMS_12                                                                 \
  byname::Word a0, byname::Word a1, byname::Word a2, byname::Word a3, byname::Word a4,     \
      byname::Word a5, byname::Word a6, byname::Word a7, byname::Word a8, byname::Word a9, \
      byname::Word a10, byname::Word a11
#define BW_ENTRY_ARGS_12 a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11

// X(name, argument count) for every word-shaped entry of a library.
#define BW_QIRA_ENTRIES(X)                                                                        \
  X(QiraOpen, 3)                                                                                  \
  X(QiraClose, 1)                                                                                 \
  X(QiraCheckSearchExp, 3)                                                                        \
  X(QiraPaternMatching, 2) X(QiraGetMatchingResult, 1) X(QiraSetMatchingResult, 2)                \
      X(QiraSetUnitBool, 3) X(QiraGetUnitInfo, 1) X(QiraGetParaInfo, 2) X(QiraGetFactorInfo, 1)   \
          X(QiraGetExpInfo, 2) X(QiraGetUnitId, 4) X(QiraRonriHyouka, 1) X(QiraReOpen, 1)         \
              X(QiraGetVersion, 0) X(QiraGetErrorInfo, 1) X(QiraSetRule, 2) X(QiraGetRule, 2)     \
                  X(QiraRegulateString, 2) X(QiraGetExclusiveRule, 2)                             \
                      X(QiraGetExclusiveExpRule, 2) X(ParserOpen, 3) X(ParserClose, 1)            \
                          X(ParserRonriHyouka, 1) X(ParserSetLogicVal, 3) X(ParserGetLogicVal, 2) \
                              X(ParserGetFactorInfo, 1) X(ParserGetPolish, 1)                     \
                                  X(ParserCheckUnknownUnit, 1) X(ParserCheckSearchExp, 2)         \
                                      X(ParserGetErrorInfo, 1) X(RegOpen, 3) X(RegClose, 1)       \
                                          X(RegRegulateString, 3) X(RegCompareString, 4)          \
                                              X(RegGetErrorInfo, 1)

// EFF_TypeChange32to16 is listed apart (its rectangle argument).
#define BW_EFFECT_ENTRIES(X)                                                              \
  X(EFF_DrawBitmap, 5)                                                                    \
  X(EFF_TypeChange16to32, 3)                                                              \
  X(EFF_GetEffectType, 2)                                                                 \
  X(BGS_LoadObject, 1) X(BGS_SaveObject, 3) X(BGS_LoadObject16, 1) X(BGS_SaveObject16, 3) \
      X(BGS_DeleteObject, 1) X(BGS_GetType, 1) X(BGS_Display, 2)

#define BW_CONVERSION_ENTRIES(X)                                                            \
  X(ZODI_SSF32toFD, 2)                                                                      \
  X(ZODI_LoadToFdmConvert, 8)                                                               \
  X(ZODI_SaveFdmToConvert, 11)                                                              \
  X(ZODI_SaveFdmToConvertFdmParam, 12) X(ZODI_GetScaleToPictureSize, 4)                     \
      X(ZODI_GetImageThreshold, 2) X(ZODI_SetImageThreshold, 2)                             \
          X(ZODI_CreateImageHandleFromBMD, 1) X(ZODI_CreateImageOutline, 1)                 \
              X(ZODI_CreateImageVector, 1) X(ZODI_CreateImageVectorMetafile, 2)             \
                  X(ZODI_CreateImageVectorFDM, 2) X(ZODI_CreateImageVectorDRAV, 2)          \
                      X(ZODI_SetImageAcceptableError, 2) X(ZODI_GetImageAcceptableError, 2) \
                          X(ZODI_IsImageVector, 1) X(ZODI_DeleteImageHandle, 1)

// X(name, argument count, the component's export ordinal); the entries
// answer a byname::FileStatus.
#define BW_FIGURE_FILE_ENTRIES(X) \
  X(DRFL_LoadFD2, 7, 5)           \
  X(DRFL_LoadFD3A, 7, 6)          \
  X(DRFL_LoadFD3_Pal, 8, 7)       \
  X(DRFL_LoadFDM, 6, 8)           \
  X(DRFL_SaveFD3A_ErrFig, 7, 9)   \
  X(DRFL_SaveFDM, 5, 10)

namespace byname {
using TypeChange32to16Shape = Word (*)(RECT rect, Word target);
}
