// Group 10000 of the EC router: the parts and macro-input modes, the
// pending attribute notification (10100) and the figure-macro request
// (10110).
#include <cmath>
#include <cstdint>

#include "commands/MacroCommandSet.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "figures/FigureRecordTool.h"
#include "shell/DravDoc.h"
#include "shell/ECRouter.h"
#include "objectmodel/attributes/Interior.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"

namespace {

constexpr int kG10LengthPairMode = 92;
constexpr int kG10NumberPairMode = 94;
constexpr int kG10AttributeNotification = 10100;
constexpr int kG10FigureMacros = 10110;

struct G10ModeNumber {
  int number;
  int mode;
};
constexpr G10ModeNumber kG10ModeNumbers[] = {
    {10001, 88}, {10002, 89}, {10005, 90}, {10006, 91}, {10008, 93}};

// The box of 10007 is laid around points of the document's coordinate
// range (at most 32768 from the origin either way): the box's far corner
// lies a whole length from its near one, so a length that with such a
// point passes 32 bits would make the corners wrap round.
constexpr double kG10CoordinateReach = 32768.0;
bool FitsBoxLength(double length) {
  return std::isfinite(length) && std::abs(length) <= INT32_MAX - kG10CoordinateReach;
}

// The pending attribute-change flags by group.
constexpr uint32_t kG10LineFlags = kPendingLineColor | kPendingLineStyle | kPendingLineWeight;
constexpr uint32_t kG10ArrowFlags = kPendingArrowSide;
constexpr uint32_t kG10FillFlags = kPendingFill;
constexpr uint32_t kG10DotFlags = kPendingDotColor | kPendingDotStyle | kPendingDotWeight;
// The flags the attribute-changed event reports.
constexpr uint32_t kG10EventFlags = 0x3FF;
// The dot appearance follows when the low byte reaches the dot flags.
constexpr uint32_t kG10LowByte = 0xFF;

// The deferred update byte's bits for the pending flags.
uint16_t DeferredBitsOf(uint32_t flags) {
  uint16_t bits = 0;
  if (flags & kG10LineFlags) bits |= CDravDoc::kNoticeLines;
  if (flags & kG10ArrowFlags) bits |= CDravDoc::kNoticeArrowheads;
  if (flags & kG10FillFlags) bits |= CDravDoc::kNoticeFills;
  if (flags & kG10DotFlags) bits |= CDravDoc::kNoticeDots;
  return bits;
}

// Without a selection the changed current attributes become the change
// attributes too.
void CopyCurrentIntoChange(CDravDoc& doc, uint32_t flags) {
  if (flags & kG10LineFlags) doc.GetChangeBorder()->CopyFrom(*doc.GetBorder(0));
  if (flags & kG10ArrowFlags) doc.GetChangeArrowStyle()->CopyFrom(*doc.GetArrowStyle());
  if (flags & kG10FillFlags) doc.GetChangeInterior()->CopyFrom(*doc.GetInterior());
  if ((flags & kG10LowByte) >= kPendingDotColor) {
    doc.GetChangeDotAppearance()->CopyFrom(*doc.GetDotAppearance());
  }
}

void NotifyPendingAttributes(CDravDoc& doc) {
  const uint32_t flags = doc.GetPendingAttributeChanges();
  if (flags == 0) return;
  CSelectionManager* manager = doc.GetSelectionManager();
  if (!manager || manager->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
    doc.SetAttributeNotices(doc.GetAttributeNotices() | DeferredBitsOf(flags));
  } else {
    doc.FireAttributeChanged(flags & kG10EventFlags);
    CopyCurrentIntoChange(doc, flags);
  }
  doc.TakePendingAttributeChanges();
}

}  // namespace

int CDravDoc::RunCommandGroup10000(int number, shared::ArgFrame* frame) {
  for (const G10ModeNumber& m : kG10ModeNumbers) {
    if (m.number == number) return SetInputMode(m.mode);
  }
  switch (number) {
    case kG10AttributeNotification:
      NotifyPendingAttributes(*this);
      return 0;
    case kG10FigureMacros: {
      FigureRecordTool tool(GetStore());
      tool.Bind(this);
      tool.RunSelectedFigureMacros();
      return 0;
    }
    case 10007: {
      const double width = ec_router::RealArgument(frame, 1) * std::abs(GetUnitScaleX());
      const double height = ec_router::RealArgument(frame, 2) * std::abs(GetUnitScaleY());
      if (!FitsBoxLength(width) || !FitsBoxLength(height)) {
        ThrowDocumentError(CMacroCommandSet::kErrBadArgument);
      }
      const int started = SetInputMode(kG10LengthPairMode);
      const int32_t first = LengthToInternalX(ec_router::RealArgument(frame, 1));
      const int32_t second = LengthToInternalY(ec_router::RealArgument(frame, 2));
      if (CMouseMode* mode = GetCurrentMode()) mode->TakeValuePair(first, second);
      return started;
    }
    case 10009: {
      const int started = SetInputMode(kG10NumberPairMode);
      if (CMouseMode* mode = GetCurrentMode()) {
        mode->TakeValuePair(ec_router::LongArgument(frame, 1), ec_router::LongArgument(frame, 2));
      }
      return started;
    }
    default:
      return 0;
  }
}
