// What the pane paints over the figures of a page: the grid's colours and
// the scale guides a point snaps to.
#include <cstdlib>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "view/PagePlaneSettings.h"
#include "interaction/SelectionManager.h"
#include "win/SystemInfo.h"

namespace {

// Chooses the colours for painting the grid and pulls a point onto nearby scale guides.
// GetGridColour returns the pane's stored colours, or in automatic mode looks the grid kind up in
// a table keyed by the resolved background. SnapToScaleGuide measures the point against the guides
// of the current page, with a tolerance taken from the selection manager's pick rectangle.
constexpr int kGridLines = 1;
constexpr int kGridCrosses = 2;
constexpr int kGridPoints = 3;
// The divide kinds are the main kinds plus 64.
constexpr int kDivideLines = 65;
constexpr int kDivideCrosses = 66;
constexpr int kDividePoints = 67;
constexpr COLORREF kGridOnWhite = 0xFFFFFF;
constexpr COLORREF kGridOnBlack = 0x000000;
constexpr int16_t kGridOwnBackColour = 1;
// Automatic grid colours: on the pane's own white background, on its own
// black one, and on any other (-1: the system's window-text colour).
struct AutoGridColour {
  int kind;
  COLORREF onWhite;
  COLORREF onBlack;
  // Wider than a COLORREF, so that -1 cannot coincide with a real colour.
  int64_t otherwise;
};
constexpr int64_t kGridWindowText = -1;
// A COLORREF is laid out as 0x00BBGGRR: 0xFFFF00 is cyan, 0xFF0000 blue and 0x00FFFF yellow.
constexpr AutoGridColour kAutoGridColours[] = {
    {kGridLines, 0xFFFF00, 0xFF0000, kGridWindowText},
    {kGridCrosses, 0xFFFF00, 0xFF0000, kGridWindowText},
    {kDivideLines, 0xFFFF00, 0xFF0000, kGridWindowText},
    {kDivideCrosses, 0xFFFF00, 0xFF0000, kGridWindowText},
    {kGridPoints, 0x000000, 0x00FFFF, kGridWindowText},
    {kDividePoints, 0x00FF00, 0xFF0000, 0xFF0000},
};

}  // namespace

COLORREF CEditPane::GetGridColour(int kind) const {
  const bool main = kind == kGridLines || kind == kGridCrosses || kind == kGridPoints;
  const bool divide = kind == kDivideLines || kind == kDivideCrosses || kind == kDividePoints;
  if (!main && !divide) return 0;
  if (!state_.gridAutoColour) return main ? state_.gridColour : state_.gridDivideColour;
  const COLORREF background = GetBackgroundColor();
  // White or black counts only when it is the pane's own back colour; the same colour from another
  // source takes the last column.
  const bool own = state_.useBackColour == kGridOwnBackColour;
  for (const AutoGridColour& entry : kAutoGridColours) {
    if (entry.kind != kind) continue;
    if (own && background == kGridOnWhite) return entry.onWhite;
    if (own && background == kGridOnBlack) return entry.onBlack;
    return entry.otherwise == kGridWindowText ? GetSysColor(COLOR_WINDOWTEXT)
                                              : static_cast<COLORREF>(entry.otherwise);
  }
  return 0;
}

// The result is set to the point first, so it is usable even when false is returned. The axes snap
// independently, and near a crossing both coordinates can change.
bool CEditPane::SnapToScaleGuide(FDMPOINT* result, FDMPOINT point) {
  *result = point;
  if (!document_) return false;
  const PagePlaneSettings* page = document_->GetPageObject(state_.currentPage);
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!page || !selection) return false;
  FDMRECT aperture{point.x, point.y, point.x, point.y};
  if (!selection->MakePickRect(this, 0, &aperture)) return false;
  // The full height of the pick rectangle serves as the tolerance for both axes, in 64 bits so
  // that the subtraction cannot overflow.
  const int64_t tolerance = static_cast<int64_t>(aperture.bottom) - aperture.top;
  // One more than the tolerance means that no guide has been found on that axis.
  int64_t bestX = tolerance + 1, bestY = tolerance + 1;
  for (const ScaleGuide& guide : page->scaleGuides) {
    if (guide.orientation != ScaleGuide::kHorizontal &&
        guide.orientation != ScaleGuide::kVertical) {
      continue;
    }
    const bool horizontal = guide.orientation == ScaleGuide::kHorizontal;
    const int64_t distance =
        std::llabs(static_cast<int64_t>(guide.position) - (horizontal ? point.y : point.x));
    int64_t& best = horizontal ? bestY : bestX;
    // The nearest guide wins and the earlier one wins a tie. With a tolerance of 40 and x at 120,
    // vertical guides at 100 and 130 lie 20 and 10 away, so x becomes 130.
    if (distance > tolerance || distance >= best) continue;
    best = distance;
    (horizontal ? result->y : result->x) = guide.position;
  }
  return bestX <= tolerance || bestY <= tolerance;
}
