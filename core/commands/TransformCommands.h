// Moving, enlarging, rotating, skewing and mirroring the selected figures.
// The dialog commands fill their dialog from the selection's extent, hand
// the user's choices to the edit setup (SetMove, SetExpand, SetRotate,
// SetSkew, SetMirror) and start either the transformation itself or the
// mouse mode in which the user drags it. Four quick commands rotate or
// mirror the selection about its centre without a dialog.
//
// Errors the component raises pass to the command runner, which reports
// them.
#pragma once

#include <cstdint>

namespace core {

// The component's methods: the mouse modes and the immediate
// transformations.
inline constexpr int32_t kMoveByMouseMethod = 6006;
inline constexpr int32_t kExpandByMouseMethod = 6007;
inline constexpr int32_t kRotateByMouseMethod = 6008;
inline constexpr int32_t kSkewByMouseMethod = 6009;
inline constexpr int32_t kMoveMethod = 6001;
inline constexpr int32_t kExpandMethod = 6002;
inline constexpr int32_t kRotateMethod = 6003;
inline constexpr int32_t kSkewMethod = 6004;
inline constexpr int32_t kMirrorMethod = 6005;
inline constexpr int32_t kMirrorDialogMethod = 6010;

// 87 move (dialog 298), 86 enlarge (302), 88 rotate (300), 90 skew (301).
// Without selected figures answers 2 and shows no dialog; a dialog not
// confirmed answers 2. After OK: the immediate method when the amounts
// were given as numbers and the user does not place the centre (for a
// move also when the numbers are distances), else the mouse mode, after
// which the runner skips its refresh once. Answers 1.
int TransformDialogCommand(uint32_t command);
// 89: dialog 299; mirrors about the chosen reference point of the
// selection (method 6010). Answers 2 without selected figures or when the
// dialog is not confirmed, else 1.
int MirrorCommand(uint32_t command);
// 1711 and 1712 rotate the selection by 270 and 90 degrees about its
// centre (method 6003); 1713 and 1714 mirror it across and down about its
// centre (method 6005). Without selected figures: the default beep and 2.
int QuickTransformCommand(uint32_t command);

}  // namespace core
