// Dialog 222 "図形ｽﾅｯﾌﾟの設定": the set of figure features the mouse snaps
// to (the input setup's "SmartMouseSnap" bits), in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kFigureSnapDialogId = 222;

// The bits of the figure snap set.
inline constexpr int32_t kSnapToFiguresAutomatically = 1;
inline constexpr int32_t kSnapTangent = 2;
inline constexpr int32_t kSnapPerpendicular = 4;
inline constexpr int32_t kSnapIntersection = 8;
inline constexpr int32_t kSnapMidpoint = 16;
inline constexpr int32_t kSnapEndPoint = 32;
inline constexpr int32_t kSnapOnTheLine = 64;
inline constexpr int32_t kSnapCentre = 128;
inline constexpr int32_t kSnapCircleCentre = 256;
// A snap kind the dialog does not show.
inline constexpr int32_t kSnapHiddenKind = 512;

class CFigureSnapDialog : public CBxDialog {
 public:
  CFigureSnapDialog() : CBxDialog(kFigureSnapDialogId) {}

  int32_t m_smartMouseSnap = 0;
};

}  // namespace core
