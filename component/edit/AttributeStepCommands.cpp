/*
 * Steps the line style or line weight of the selected figures and switches their transparency. The
 * two line style and transparency rules live in attribute_step as functions on a raw figure record
 * that answer whether they changed or set something; the commands choose the figures and have the
 * records written back through the document. For a line style step, BeginUndoGroup must see the
 * records before Execute changes them, because it decides from their present state whether the
 * direction alone is enough to undo the step.
 */
#include "edit/AttributeStepCommands.h"

#include <memory>
#include <vector>

#include "edit/AttributeCommands.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/FigureOrderUndo.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "figures/SpecialFigure.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/Border.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace attribute_step {

namespace {

using shared::FigureKind;

constexpr uint16_t kLastBuiltInStored = 4;
constexpr uint8_t kSolidUserPattern[figures::kUserLineStyleBytes] = {1, 0, 0, 0, 0, 0};
// Transparency fields by kind.
constexpr int kPasteFrameFlagsAt = 50;
constexpr int kImageFrameFlagsAt = 22;
constexpr int kLargeImageFlagsAt = 26;
constexpr int kTextFrameFlagsAt = 24;
constexpr uint16_t kTopNibble = 0xF000;
constexpr uint16_t kLargeImageTransparent = 0x1000;
constexpr uint16_t kTextFrameTransparent = 0x8000;
constexpr int kTopNibbleShift = 12;

uint16_t StyleWord(const uint8_t* record) { return shared::ReadU16LE(record + figures::kStyleAt); }

// Only the bits of kStyleLineMask change. The user line flag and the pattern block are left to the
// block calls, so callers pair this with them.
void PutLowStyle(uint8_t* record, uint16_t low) {
  shared::PutU16LE(record + figures::kStyleAt,
                   static_cast<uint16_t>((StyleWord(record) & ~figures::kStyleLineMask) | low));
}

bool HasSolidUserPattern(uint8_t* record) {
  const uint8_t* pattern = FigureRecordTool::GetLineStyleData(record);
  return pattern && std::equal(pattern, pattern + figures::kUserLineStyleBytes, kSolidUserPattern);
}

// The solid user pattern in place of a built-in style (low bits 0).
bool ToSolidUserPattern(uint8_t* record) {
  // A record that has no pattern block yet grows by kUserLineStyleBytes, so one too close to
  // kMaxSimpleFigureBytes is refused before anything is written. With a block already present the
  // length stays and the test is not needed.
  if (!(StyleWord(record) & figures::kStyleUserLine) &&
      shared::ReadU16LE(record + figures::kLengthAt) + figures::kUserLineStyleBytes >
          shared::kMaxSimpleFigureBytes) {
    return false;
  }
  if (!PutUserLineStyleBlock(record, kSolidUserPattern)) return false;
  PutLowStyle(record, 0);
  return true;
}

// The pattern block goes first, then the style number is set; a record without the user flag has
// no block to remove.
bool ToBuiltIn(uint8_t* record, uint16_t stored) {
  if (StyleWord(record) & figures::kStyleUserLine) RemoveUserLineStyleBlock(record);
  PutLowStyle(record, stored);
  return true;
}

bool TogglePaste(uint8_t* record, int v) {
  uint8_t& flags = record[kPasteFrameFlagsAt];
  flags = static_cast<uint8_t>(v ? (flags | 1) : (flags & ~1));
  return true;
}

bool ToggleWordBit0(uint8_t* record, int at, int v) {
  const uint16_t word = shared::ReadU16LE(record + at);
  shared::PutU16LE(record + at, static_cast<uint16_t>(v ? (word | 1) : (word & ~1)));
  return true;
}

}  // namespace

// The styles form a ring: built-in 0 to 4, then the solid user pattern, then 0 again. Up from 4
// gives the solid pattern and up from there gives 0; down runs the other way, so 0 goes to the
// solid pattern and that to 4. Any other user pattern is off the ring and enters it at the solid
// pattern going up or at 4 going down, which loses the pattern. False means the record was left as
// it was.
bool StepLineStyle(uint8_t* record, int32_t direction) {
  const uint16_t style = StyleWord(record);
  const uint16_t low = style & figures::kStyleLineMask;
  const bool user = (style & figures::kStyleUserLine) != 0;
  if (direction == CStepAttributeCommand::kUp) {
    if (!user) {
      return low < kLastBuiltInStored ? ToBuiltIn(record, static_cast<uint16_t>(low + 1))
                                      : ToSolidUserPattern(record);
    }
    return HasSolidUserPattern(record) ? ToBuiltIn(record, 0) : ToSolidUserPattern(record);
  }
  if (user) return ToBuiltIn(record, kLastBuiltInStored);
  return low == 0 ? ToSolidUserPattern(record) : ToBuiltIn(record, static_cast<uint16_t>(low - 1));
}

// Any nonzero v turns transparency on. True means the record's kind carries the setting, even when
// the bits already had the wanted value, so the caller writes the figure again in that case too.
bool SetTransparency(uint8_t* record, int v) {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Fill:
      return ToggleWordBit0(record, figures::kFillFlagsAt, v);
    case FigureKind::PasteFrame:
    case FigureKind::OleFrame:
      return TogglePaste(record, v);
    case FigureKind::ImageFrame:
      return ToggleWordBit0(record, kImageFrameFlagsAt, v);
    case FigureKind::LargeImageFrame: {
      const uint16_t word = shared::ReadU16LE(record + kLargeImageFlagsAt);
      // Only the plain and the transparent state switch; other states stay.
      if ((word >> kTopNibbleShift) > 1) return false;
      // The low 12 bits are kept: with v = 0 the word 0x1234 becomes 0x0234, and with v = 1 it
      // goes back to 0x1234.
      shared::PutU16LE(
          record + kLargeImageFlagsAt,
          static_cast<uint16_t>((word & ~kTopNibble) | (v ? kLargeImageTransparent : uint16_t{0})));
      return true;
    }
    case FigureKind::LargeTextFrame: {
      const uint16_t word = shared::ReadU16LE(record + kTextFrameFlagsAt);
      // Turning on adds the top bit and keeps the rest, turning off clears the whole top nibble:
      // 0x1005 becomes 0x9005 and then 0x0005.
      shared::PutU16LE(
          record + kTextFrameFlagsAt,
          static_cast<uint16_t>(v ? (word | kTextFrameTransparent) : (word & ~kTopNibble)));
      return true;
    }
    case FigureKind::Composite: {
      bool changed = false;
      const int count = shared::ReadU16LE(record + figures::kCompositeCountAt);
      for (int i = 0; i < count; ++i) {
        // The recursive call stands before the || so that it runs for each child; the other way
        // round, the first changed child would end the work. Flags change in place without
        // altering lengths, so later children stay where they were.
        changed = SetTransparency(CompositeChildAt(record, i), v) || changed;
      }
      return changed;
    }
    default:
      return false;
  }
}

}  // namespace attribute_step

namespace {

// Kinds from this one on are reference figures and frames.
constexpr int kFirstFrameKind = static_cast<int>(shared::FigureKind::Reference);

// The numbers are copied out first, so the loops that rewrite figures do not walk the selection's
// own items meanwhile.
std::vector<int> TargetNumbers(const CSelection& target) {
  std::vector<int> numbers;
  for (const auto& item : target.Items()) numbers.push_back(item->GetNumber());
  return numbers;
}

bool StepsBackExactly(uint8_t* record);

// A built-in style or the solid pattern is on the ring of StepLineStyle and returns to itself.
// Another user pattern does not: up gives solid, and down from there gives 4. A missing pattern
// counts as not returning.
bool LineStepsBack(uint8_t* line) {
  const bool user = (shared::ReadU16LE(line + figures::kStyleAt) & figures::kStyleUserLine) != 0;
  if (!user) return true;
  const uint8_t* pattern = FigureRecordTool::GetLineStyleData(line);
  static constexpr uint8_t kSolid[figures::kUserLineStyleBytes] = {1, 0, 0, 0, 0, 0};
  return pattern && std::equal(pattern, pattern + figures::kUserLineStyleBytes, kSolid);
}

// Whether stepping the figure one way and back gives its record again.
bool StepsBackExactly(uint8_t* record) {
  const int kind = static_cast<int>(figures::RecordKindOf(record));
  if (figures::HasOwnLine(kind)) return LineStepsBack(record);
  if (kind == static_cast<int>(shared::FigureKind::Fill)) {
    const int outlines = shared::ReadU16LE(record + figures::kFillOutlineCountAt);
    for (int i = 0; i < outlines; ++i) {
      if (!LineStepsBack(FillOutlineAt(record, i))) return false;
    }
    return true;
  }
  // Of the composites, only measure lines count as reversible; for the others the children are not
  // examined and the answer is no.
  if (kind == static_cast<int>(shared::FigureKind::Composite)) {
    return record[figures::kCompositeSubtypeAt] == figures::kMeasureLine;
  }
  return true;
}

}  // namespace

int CStepLineWeightCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  for (int number : TargetNumbers(*target)) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, page, number, FDM_PART_WHOLE);
    if (!figure) ThrowDocumentError(kReadFailed);
    // Reference figures and frames are passed over without a write.
    if (static_cast<int>(figures::RecordKindOf(figure->GetRecord())) >= kFirstFrameKind) continue;
    figure->AddLineWeight(step_);
    if (document->RewriteFigure(&pageSet, page, number, figure->GetRecord()) != 1) return 0;
  }
  target->InvalidateCaches();
  document->SetModified();
  return 1;
}

// Without a document border_ stays null, and Execute then leaves out the special figure handling.
// The change word is cleared here so that Execute can report its own line change in it.
CStepAttributeCommand::CStepAttributeCommand(CDravDoc* document, int32_t direction)
    : CEditCommand(document),
      border_(document ? document->GetChangeBorder() : nullptr),
      direction_(direction) {
  if (document) document->ClearAttributeChangeWord();
}

// When every target steps back exactly, a small record holding just the direction is added. The
// first figure that cannot be read or would not return hands the whole group to the base class
// instead; nothing has been added by then, so the two kinds of undo never mix.
void CStepAttributeCommand::BeginUndoGroup(void* argument) {
  CUndoManager* undo = GetUndoManager();
  CSelection* target = GetTarget();
  if (!OwnsUndoGroup() || !undo || !target) return;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  std::vector<uint8_t> record;
  for (int number : TargetNumbers(*target)) {
    if (!attribute_walk::ReadWhole(GetDocument(), pageSet, target->GetPage(), number, &record) ||
        !StepsBackExactly(record.data())) {
      CEditCommand::BeginUndoGroup(argument);
      return;
    }
  }
  undo->AddRecord(std::make_unique<CStepAttributeUndo>(direction_));
}

int CStepAttributeCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  attribute_walk::LineChange change;
  change.line = [this](uint8_t* record) {
    return attribute_step::StepLineStyle(record, direction_);
  };
  if (border_) {
    change.special = [this](CSpecialFigure& figure) { return figure.ChangeBorder(*border_, 1); };
    // A mixed colour is no single value to apply, so arrow heads then get no colour from here.
    if (border_->m_color != CBorder::kMixedColor) change.arrowHeadColour = border_->m_color;
  }
  // The line change is reported only when the walk changed something, but the command answers 1
  // either way.
  if (attribute_walk::ChangeTargetLines(document, target, change)) {
    document->AddAttributeChanges(attribute_change::kLine);
  }
  return 1;
}

// Without a document or an edit setup the value stays kUnchanged, which makes Execute a successful
// no-op.
CSetTransparentCommand::CSetTransparentCommand(CDravDoc* document)
    : CEditCommand(document), transparent_(kUnchanged) {
  if (const CEditSetup* setup = document ? document->GetEditSetup() : nullptr) {
    transparent_ = setup->m_transparent;
  }
}

int CSetTransparentCommand::Execute(void*) {
  if (transparent_ == kUnchanged) return 1;
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  // The setting is one higher than the flag: 1 gives v = 0 (opaque) and 2 gives v = 1
  // (transparent).
  const int v = transparent_ - 1;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  for (int number : TargetNumbers(*target)) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, page, number, FDM_PART_WHOLE);
    if (!figure) ThrowDocumentError(edit_error::kCommandFailed);
    if (!attribute_step::SetTransparency(figure->GetRecord(), v)) continue;
    if (document->ReplaceFigureIn(&pageSet, page, number, figure->GetRecord()) != 1) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // Marked after each successful write, so the document counts as modified even when a later
    // figure raises an error, and stays unmarked when no target carries transparency.
    document->SetModified();
  }
  return 1;
}
