/*
 * Changes the line, interior and dot attributes of raw figure records, choosing the path by record
 * kind. Line and interior changes go down into a composite through ChangeChildren, whose callback
 * calls the same function again for the child; line changes reach a fill's outlines through
 * ChangeEachOutline. Both walkers hand out a scratch copy of one part and put it back only when
 * the callback answers kChanged, while kFailed ends the walk at once. After kFailed a composite
 * buffer may be partly changed and has to be dropped. ChangeTargetLines drives the line change for
 * a selection: it reads a figure, notes its size, changes it and writes it back.
 */
#include "edit/AttributeRecordWalk.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/EditCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace attribute_walk {

namespace {

using shared::FigureKind;

constexpr uint32_t kRecordBytes = shared::kMaxCompositeBytes;
// Display-flags bit 6 stays with a figure that becomes a fill or comes out
// of one.
constexpr uint8_t kCarriedDisplayFlag = 0x40;
// Kinds above this one are frames; a composite of one frame is left alone.
constexpr int kLastDrawnKind = 14;
// Upper end of the styles 1 to 5 for which ApplyBorderToLine takes a user pattern out of the
// record.
constexpr int16_t kLastBuiltInLineStyle = 5;
constexpr uint32_t kNotSetColour = 0xFFFFFFFF;
// The part of the gradation code that is cleared when a pattern replaces a gradation; the high
// byte stays, so 0x1234 becomes 0x1200.
constexpr uint16_t kGradationCodeByte = 0x00FF;

int KindOf(const uint8_t* record) { return static_cast<int>(figures::RecordKindOf(record)); }

// The kinds ApplyInteriorChange can wrap into a fill. Kind 1 has a line of its own but is not
// among them, so an interior change skips it.
bool IsOutlineKind(int kind) { return kind == 4 || kind == 6 || kind == 8 || kind == 9; }

bool IsDotKind(int kind) { return kind == 0 || kind == 5; }

uint16_t Flags(const uint8_t* fill) { return shared::ReadU16LE(fill + figures::kFillFlagsAt); }

// The fill figure object over a copy of a fill record.
std::unique_ptr<CFillFigure> FillOf(CDravDoc* document, const uint8_t* record) {
  auto fill = std::make_unique<CFillFigure>();
  fill->SetDocument(document);
  // A record the fill figure refuses gives null, which the callers turn into kFailed.
  if (!fill->SetRecord(record)) return nullptr;
  return fill;
}

void CopyFillBack(CFillFigure& fill, uint8_t* record) {
  // Copies the fixed maximum and not the fill's own length, so the target needs kMaxFillBytes of
  // room even for a short fill.
  std::memcpy(record, fill.GetRecord(), CFillFigure::kMaxFillBytes);
}

// Lets a special figure take the change; true when it did (its record is
// then the composite's).
bool SpecialFigureTakes(CDravDoc* document, uint8_t* record,
                        const std::function<int(CSpecialFigure&)>& take) {
  if (!take) return false;
  std::unique_ptr<CSpecialFigure> figure = CSpecialFigureFactory(document).CreateFromRecord(record);
  // Null from the factory or any answer other than 1 means "not taken"; the caller then goes on to
  // the composite's children.
  if (!figure || take(*figure) != 1) return false;
  const uint32_t size = figures::RecordByteSize(document->GetStore(), figure->GetRecord());
  if (size == 0 || size > kRecordBytes) return false;
  std::memcpy(record, figure->GetRecord(), size);
  return true;
}

// The outlines of a fill changed one by one.
int ChangeFillOutlines(CDravDoc* document, uint8_t* record, const LineChange& change) {
  const int result = ChangeEachOutline(document, record, [&](uint8_t* outline, int) {
    return change.line(outline) ? int{kChanged} : int{kFailed};
  });
  if (result == kFailed) return kFailed;
  // Runs on the buffer after the rebuilt outlines were copied back. A fill without outlines gets
  // here too, because only kFailed stops above, and it is reported as changed.
  if (change.fill) change.fill(record);
  return kChanged;
}

// The outline of a fill of one outline, standing alone again.
int UnwrapSingleOutline(uint8_t* record) {
  // With two or more outlines no single record could stand for the fill, so it stays a fill.
  if (shared::ReadU16LE(record + figures::kFillOutlineCountAt) != 1) return kSkipped;
  const uint8_t* outline = FillOutlineAt(record, 0);
  const uint16_t size = shared::ReadU16LE(outline + figures::kLengthAt);
  if (size == 0 || size > CFillFigure::kMaxFillBytes) return kFailed;
  // The outline lies inside record, which is cleared below, so it has to be copied out first.
  std::vector<uint8_t> alone(outline, outline + size);
  alone[figures::kPlaneAt] = record[figures::kPlaneAt];
  // Bit 6 comes from the fill and the other bits from the outline: outline flags 0x03 and fill
  // flags 0x41 give 0x43.
  alone[figures::kDisplayFlagsAt] =
      static_cast<uint8_t>((alone[figures::kDisplayFlagsAt] & ~kCarriedDisplayFlag) |
                           (record[figures::kDisplayFlagsAt] & kCarriedDisplayFlag));
  // Clears the whole fill area so that no fill bytes remain behind the shorter outline.
  std::memset(record, 0, CFillFigure::kMaxFillBytes);
  std::memcpy(record, alone.data(), size);
  return kChanged;
}

// An outline turned into a fill of itself with the interior.
int OutlineToFill(CDravDoc* document, uint8_t* record, const CInterior& interior) {
  // Type 0 asks for no interior, which a bare outline already lacks, so there is nothing to build.
  if (interior.m_interiorType == 0 || interior.m_interiorType == CInterior::kNotSet) {
    return kSkipped;
  }
  CFillFigure fill;
  fill.SetDocument(document);
  if (!fill.SetOutlineFigure(record) || !fill.ApplyInterior(interior)) return kFailed;
  uint8_t* made = fill.GetRecord();
  // record still holds the plain outline here; its plane and display flag must be taken over
  // before CopyFillBack overwrites it.
  made[figures::kPlaneAt] = record[figures::kPlaneAt];
  made[figures::kDisplayFlagsAt] =
      static_cast<uint8_t>((made[figures::kDisplayFlagsAt] & ~kCarriedDisplayFlag) |
                           (record[figures::kDisplayFlagsAt] & kCarriedDisplayFlag));
  CopyFillBack(fill, record);
  return kChanged;
}

// The fill attributes onto one fill record.
int ApplyFillAttributes(CDravDoc* document, uint8_t* record, const CInterior& interior) {
  const int16_t type = interior.m_interiorType;
  if (type == 0) return UnwrapSingleOutline(record);
  if (type == CInterior::kNotSet) return kSkipped;
  if (type != CInterior::kPatternInterior && type != CInterior::kGradationInterior) {
    return kFailed;
  }
  std::unique_ptr<CFillFigure> fill = FillOf(document, record);
  if (!fill) return kFailed;
  // r is used again after RemoveAttachedBlocks and ApplyInterior, so this relies on the figure
  // keeping its record at the same address.
  uint8_t* r = fill->GetRecord();
  if (type == CInterior::kPatternInterior) {
    // A pattern or colour replaces a gradation.
    if (Flags(r) & figures::kFillGradation) {
      fill->RemoveAttachedBlocks();
      shared::PutU16LE(r + figures::kFillFlagsAt,
                       static_cast<uint16_t>(Flags(r) & ~figures::kFillGradation));
      shared::PutU16LE(r + figures::kFillGradationCodeAt,
                       static_cast<uint16_t>(shared::ReadU16LE(r + figures::kFillGradationCodeAt) &
                                             ~kGradationCodeByte));
    }
  } else {
    const CGradation& gradation = interior.Gradation();
    // A gradation without a shape and with its colour not set leaves a
    // gradation fill as it is.
    if ((Flags(r) & figures::kFillGradation) && gradation.m_gradationType < 0 &&
        gradation.m_centerColor > figures::kNewFillColour) {
      // Answers kChanged although no byte was altered, so callers treat the figure as one that
      // took the change.
      return kChanged;
    }
  }
  if (!fill->ApplyInterior(interior)) return kFailed;
  if (type == CInterior::kPatternInterior) {
    // The flags are read again after ApplyInterior, so whatever it set in them is kept and only
    // the new-fill flag is added.
    shared::PutU16LE(r + figures::kFillFlagsAt,
                     static_cast<uint16_t>(Flags(r) | figures::kFillNewFlag));
  }
  CopyFillBack(*fill, record);
  return kChanged;
}

// Writes straight into the record; -1 for style or weight and kNotSetColour for colour leave that
// field as it is. The user-line bit is cleared in every case.
int ApplyDotAttributes(uint8_t* record, const CDotAppearance& dot) {
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  style = static_cast<uint16_t>(style & ~figures::kStyleUserLine);
  // Styles count from 1 in the attribute and from 0 in the record: m_dotStyle 1 is stored as 0,
  // and the bits outside the line mask are kept.
  if (dot.m_dotStyle != -1) {
    style = static_cast<uint16_t>((style & ~figures::kStyleLineMask) |
                                  ((dot.m_dotStyle - 1) & figures::kStyleLineMask));
  }
  shared::PutU16LE(record + figures::kStyleAt, style);
  if (dot.m_weight != -1) {
    // Judged on the style just computed, so the style has to be settled first. A weight of 5 is
    // stored as 4 when the line bits are non-zero, and as 0 when they are zero.
    const bool styled = (style & figures::kStyleLineMask) != 0;
    shared::PutU16LE(record + figures::kWeightAt,
                     styled ? static_cast<uint16_t>(dot.m_weight - 1) : uint16_t{0});
  }
  if (dot.m_color != kNotSetColour) shared::PutU32LE(record + figures::kColourAt, dot.m_color);
  return kChanged;
}

}  // namespace

int ChangeChildren(CDravDoc* document, uint8_t* composite,
                   const std::function<int(uint8_t* child, int index)>& change) {
  HFDM store = document->GetStore();
  const int count = shared::ReadU16LE(composite + figures::kCompositeCountAt);
  bool changed = false;
  // One scratch buffer serves all children. It has the size of a whole composite, so the callback
  // can let a child grow in place.
  std::vector<uint8_t> child(kRecordBytes);
  for (int i = 0; i < count; ++i) {
    // Looked up afresh on each pass, because resizing an earlier child moves the ones behind it.
    const uint8_t* stored = CompositeChildAt(composite, i);
    const uint32_t size = figures::RecordByteSize(store, stored);
    if (size == 0 || size > kRecordBytes) return kFailed;
    std::memcpy(child.data(), stored, size);
    const int result = change(child.data(), i);
    if (result == kFailed) return kFailed;
    if (result == kSkipped) continue;
    changed = true;
    const uint32_t newSize = figures::RecordByteSize(store, child.data());
    // A child that was 120 bytes and still is gets overwritten in place; one that became 152 must
    // go through ResizeCompositeChild, which can refuse it.
    if (newSize == size) {
      std::memcpy(CompositeChildAt(composite, i), child.data(), size);
    } else if (figures::ResizeCompositeChild(store, composite, i, child.data()) !=
               figures::ChildResize::kDone) {
      return kFailed;
    }
  }
  if (!changed) return kSkipped;
  // Done once after the last child, since the composite's bounds depend on all of them.
  figures::RefreshCompositeBounds(store, composite);
  return kChanged;
}

bool HoldsLoneFrame(const uint8_t* composite) {
  // The count is tested first, so child 0 is looked up only when it exists.
  return shared::ReadU16LE(composite + figures::kCompositeCountAt) == 1 &&
         KindOf(CompositeChildAt(composite, 0)) > kLastDrawnKind;
}

int ChangeEachOutline(CDravDoc* document, uint8_t* fill,
                      const std::function<int(uint8_t* outline, int index)>& change) {
  // The work is done on the figure's own copy and copied back at the end, so unlike ChangeChildren
  // a failure halfway leaves the caller's buffer as it was.
  std::unique_ptr<CFillFigure> figure = FillOf(document, fill);
  if (!figure) return kFailed;
  std::vector<uint8_t> outline(CFillFigure::kMaxFillBytes);
  bool changed = false;
  for (int i = 0; i < figure->GetOutlineCount(); ++i) {
    const uint8_t* stored = figure->GetOutline(i);
    const uint16_t size = shared::ReadU16LE(stored + figures::kLengthAt);
    if (size == 0 || size > outline.size()) return kFailed;
    std::memcpy(outline.data(), stored, size);
    const int result = change(outline.data(), i);
    if (result == kFailed) return kFailed;
    if (result == kSkipped) continue;
    changed = true;
    // An outline of unchanged length is overwritten in place. For another length the fit is asked
    // before the splice, so one that is too long ends in kFailed.
    if (shared::ReadU16LE(outline.data() + figures::kLengthAt) == size) {
      std::memcpy(figure->GetOutline(i), outline.data(), size);
    } else if (!figure->SpliceOutlineFits(i, outline.data()) ||
               !figure->SpliceOutline(i, outline.data())) {
      return kFailed;
    }
  }
  if (!changed) return kSkipped;
  CopyFillBack(*figure, fill);
  return kChanged;
}

LineChange BorderChange(const CBorder& border, int32_t value) {
  LineChange change;
  change.line = [&border](uint8_t* record) { return ApplyBorderToLine(record, border); };
  change.special = [&border, value](CSpecialFigure& figure) {
    return figure.ChangeBorder(border, value);
  };
  // A mixed colour leaves arrowHeadColour empty, and ApplyLineChange then keeps the heads' own
  // colours.
  if (border.m_color != CBorder::kMixedColor) change.arrowHeadColour = border.m_color;
  return change;
}

bool ApplyBorderToLine(uint8_t* record, const CBorder& border) {
  // Tests the style word as stored, so this must come before ApplyBorderToRecord puts the new
  // attributes in. Style 0 and unset styles leave an existing pattern block to that call.
  if (border.m_lineStyle >= 1 && border.m_lineStyle <= kLastBuiltInLineStyle &&
      (shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine)) {
    RemoveUserLineStyleBlock(record);
  }
  CFigureObject::ApplyBorderToRecord(record, &border);
  // A user pattern that does not fit into the record is a failure.
  return border.m_lineStyle != CBorder::kUserLineStyle ||
         (shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine) != 0;
}

// The order of the tests matters: measure lines are ruled out before a special figure is created,
// and the children are walked only when no special figure took the change.
int ApplyLineChange(CDravDoc* document, uint8_t* record, const LineChange& change) {
  const int kind = KindOf(record);
  if (figures::HasOwnLine(kind)) return change.line(record) ? kChanged : kFailed;
  if (kind == static_cast<int>(FigureKind::Fill))
    return ChangeFillOutlines(document, record, change);
  if (kind != static_cast<int>(FigureKind::Composite)) return kSkipped;
  const uint8_t subtype = record[figures::kCompositeSubtypeAt];
  if (subtype == figures::kMeasureLine) return kSkipped;
  if (SpecialFigureTakes(document, record, change.special)) return kChanged;
  if (HoldsLoneFrame(record)) return kSkipped;
  const bool arrow = subtype == figures::kUnitGroup && change.arrowHeadColour.has_value();
  return ChangeChildren(document, record, [&](uint8_t* child, int index) {
    int result = ApplyLineChange(document, child, change);
    if (result == kFailed) return result;
    if (arrow && index > 0 && KindOf(child) == static_cast<int>(FigureKind::Fill)) {
      // Written after the recursive call, so this colour wins over one that change.fill may have
      // set on the same child. Child 0 gets only the line change.
      shared::PutU32LE(child + figures::kFillColourAt, *change.arrowHeadColour);
      result = kChanged;
    }
    return result;
  });
}

int ApplyInteriorChange(CDravDoc* document, uint8_t* record, const CInterior& interior) {
  const int kind = KindOf(record);
  if (IsOutlineKind(kind)) return OutlineToFill(document, record, interior);
  if (kind == static_cast<int>(FigureKind::Fill)) {
    return ApplyFillAttributes(document, record, interior);
  }
  if (kind != static_cast<int>(FigureKind::Composite)) return kSkipped;
  const uint8_t subtype = record[figures::kCompositeSubtypeAt];
  if (subtype == figures::kMeasureLine || subtype == figures::kUnitGroup) return kSkipped;
  if (SpecialFigureTakes(document, record,
                         [&](CSpecialFigure& figure) { return figure.ChangeInterior(interior); })) {
    return kChanged;
  }
  if (HoldsLoneFrame(record)) return kSkipped;
  // A child outline that turns into a fill changes its size; ChangeChildren then makes room for it
  // in the composite.
  return ChangeChildren(document, record, [&](uint8_t* child, int) {
    return ApplyInteriorChange(document, child, interior);
  });
}

int ApplyDotChange(CDravDoc* document, uint8_t* record, const CDotAppearance& dot) {
  const int kind = KindOf(record);
  if (IsDotKind(kind)) return ApplyDotAttributes(record, dot);
  if (kind != static_cast<int>(FigureKind::Composite)) return kSkipped;
  const uint8_t subtype = record[figures::kCompositeSubtypeAt];
  if (subtype == figures::kMeasureLine || subtype == figures::kUnitGroup) return kSkipped;
  return ChangeChildren(document, record, [&](uint8_t* child, int) {
    // Looks one level deep only: a composite inside this composite is skipped. Frames are no dot
    // kind, so a lone frame needs no test of its own.
    return IsDotKind(KindOf(child)) ? ApplyDotAttributes(child, dot) : int{kSkipped};
  });
}

bool ChangeTargetLines(CDravDoc* document, CSelection* target, const LineChange& change) {
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<int> numbers;
  // The numbers are collected before any record is written, so the loop does not depend on the
  // item list while figures are deleted and inserted.
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  bool changed = false;
  std::vector<uint8_t> record;
  for (int number : numbers) {
    if (!ReadWhole(document, pageSet, page, number, &record)) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // Measured before the change, because WriteBack compares it with the new size and the buffer
    // no longer shows the old one afterwards.
    const uint32_t stored = RecordSize(document, record.data());
    const int result = ApplyLineChange(document, record.data(), change);
    // Raised before WriteBack, so a half-changed buffer does not reach the page.
    if (result == kFailed) ThrowDocumentError(edit_error::kCommandFailed);
    if (result != kChanged) continue;
    if (!WriteBack(document, pageSet, page, number, stored, record.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    changed = true;
  }
  if (changed) {
    target->InvalidateCaches();
    document->SetModified();
  }
  return changed;
}

uint32_t RecordSize(CDravDoc* document, const uint8_t* record) {
  return figures::RecordByteSize(document->GetStore(), record);
}

bool ReadWhole(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int number,
               std::vector<uint8_t>* record) {
  // Bytes behind the record are never read: the buffer keeps what it held.
  record->resize(kRecordBytes);
  return document->ReadFigureFrom(&pageSet, page, number, record->data(),
                                  static_cast<int>(record->size()), FDM_PART_WHOLE) == 1;
}

bool WriteBack(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int number,
               uint32_t storedSize, uint8_t* record) {
  const uint32_t size = RecordSize(document, record);
  // A record that cannot be measured is refused here, before the stored figure could be deleted
  // for it.
  if (size == 0) return false;
  if (size == storedSize) return document->ReplaceFigureIn(&pageSet, page, number, record) == 1;
  // The insert runs only after the delete worked, and at the same number, so the figure keeps its
  // place in the page.
  return document->DeleteFigureFrom(&pageSet, page, number) == 1 &&
         document->InsertFigureTo(&pageSet, page, number, record) == 1;
}

}  // namespace attribute_walk
