// The command states that follow the current selection: after every change
// of the selection the document posts the update codes whose condition
// holds (the host greys the commands tied to them) and cancels the others.
#pragma once

#include <cstdint>

class CDravDoc;

namespace selection_grayout {
inline constexpr uint32_t kOneUnprotected = 0x2020021;
inline constexpr uint32_t kOneImageFrame = 0x2020069;
inline constexpr uint32_t kSeveralUnprotected = 0x2020022;
inline constexpr uint32_t kAllProtected = 0x2020023;
inline constexpr uint32_t kNothingSelected = 0x2020020;
inline constexpr uint32_t kNoProtected = 0x2020024;
inline constexpr uint32_t kNoComposite = 0x2020025;
inline constexpr uint32_t kNoSeveralParts = 0x2020026;
inline constexpr uint32_t kNoReference = 0x2020046;
inline constexpr uint32_t kNotOneImageFrame = 0x2020044;
inline constexpr uint32_t kImageOrPasteFrame = 0x2020027;
inline constexpr uint32_t kNoPointFigure = 0x2020028;
inline constexpr uint32_t kNoOutlineOrGroup = 0x2020029;
inline constexpr uint32_t kNoCurve = 0x202002A;
inline constexpr uint32_t kNoCurveOrComposite = 0x202002B;
inline constexpr uint32_t kNoOpenableCurve = 0x202002C;
inline constexpr uint32_t kFewerThanTwoOutlines = 0x202002D;
inline constexpr uint32_t kNoRoomForPoints = 0x202002E;
inline constexpr uint32_t kNoBezierPoints = 0x2020063;
inline constexpr uint32_t kNoBezierRun = 0x2020064;
inline constexpr uint32_t kNotExactlyOne = 0x2020043;
inline constexpr uint32_t kNoDrawnFigure = 0x202004D;
inline constexpr uint32_t kSeveralTextFrames = 0x2020019;
inline constexpr uint32_t kNoFigureMacro = 0x2020061;
inline constexpr uint32_t kFlatRegion = 0x2020068;
inline constexpr uint32_t kNoLineExtent = 0x202006A;
inline constexpr uint32_t kNoExtent = 0x202006B;
inline constexpr uint32_t kNotAllLineLike = 0x202006E;
inline constexpr uint32_t kNoGuideFigure = 0x202006F;
// Posted by the replace-editing mode (input mode 99) while it runs.
inline constexpr uint32_t kReplaceEditing = 0x202009E;
inline constexpr int kReplaceEditMode = 99;
}  // namespace selection_grayout

// Evaluates the 28 selection conditions in their fixed order and posts or
// cancels each code. Nothing without a document or selection manager; a
// current selection without figures counts as none.
void UpdateSelectionGrayout(CDravDoc* document);

// Posts the replace-editing code again when the document has an active view
// in input mode 99. It never cancels it: the mode does when it ends.
void RestoreReplaceEditGrayout(CDravDoc* document);
