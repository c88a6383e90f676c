/*
 * Works out which line, interior, dot, arrow and font values the selected figures share, stores
 * them in the document's change objects and records in changeFlags_ which of them moved. Build
 * runs one merge per attribute set. The border, interior and dot merges remember the old change
 * object, reset it to the current set, let the first figure that takes part replace it and merge
 * later figures into it. All walks go through ForEachRecord and share the reader that Build holds.
 * Pending notices of the document then widen the flags, the event is fired, and the results may be
 * copied back into the current sets.
 */
#include "interaction/SelectionSummary.h"

#include <algorithm>
#include <array>
#include <memory>

#include "bwfdm/FdmTextFrame.h"
#include "bwtex/TexFont.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecordReader.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/ScopeExit.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"

using shared::FigureKind;
namespace counter = selection_counter;

namespace {

// The interior kinds of the scan: outline figures, different kinds, and a
// selection without any figure that has an interior.
constexpr int kOutlineInterior = 0;
constexpr int kMixedInteriors = -1;
constexpr int kNoInterior = -2;
// Special-figure types whose composites count as having no interior.
constexpr uint16_t kSpecialTypeRailway = 27;
constexpr uint16_t kFirstSpecialTypeWithoutInterior = 56;
constexpr uint16_t kLastSpecialTypeWithoutInterior = 58;
// Arrow sides: a line counts as side 0, the summary value is side + 1.
constexpr int kNoArrowSide = 0;
// Cannot collide with a real side: sides taking part are 0 or more, so the stored side + 1 is at
// least 1.
constexpr int16_t kMixedArrowSide = -1;
// The line, fill, dot and arrowhead groups of the change flags.
constexpr uint32_t kLineGroup = CSelectionSummary::kLineColourChanged |
                                CSelectionSummary::kLineStyleChanged |
                                CSelectionSummary::kLineWidthChanged;
constexpr uint32_t kDotGroup = CSelectionSummary::kDotColourChanged |
                               CSelectionSummary::kDotShapeChanged |
                               CSelectionSummary::kDotSizeChanged;
constexpr uint32_t kFontGroup =
    CSelectionSummary::kFontNameChanged | CSelectionSummary::kFontSizeChanged;
// The notices that ApplyPendingNotices uses up; the document's other notice bits survive it.
constexpr uint16_t kSummaryNoticeBits = CDravDoc::kNoticeLines | CDravDoc::kNoticeFills |
                                        CDravDoc::kNoticeDots | CDravDoc::kNoticeArrowheads;
// The dot shape whose change posts an update code.
constexpr int16_t kDotShapeOne = 1;
constexpr char16_t kFontStyleSeparator = u',';

bool IsOutlineKind(FigureKind kind) {
  return kind == FigureKind::Circle || kind == FigureKind::Polyline ||
         kind == FigureKind::FreeCurve || kind == FigureKind::Bezier;
}

bool IsDimensionComposite(const uint8_t* record) {
  return figures::RecordKindOf(record) == FigureKind::Composite &&
         CompositeSubKind(record) == kSubKindDimension;
}

// Lines, circles, polylines, curves, fills and composites other than
// dimension figures carry line attributes.
bool TakesPartInBorders(const uint8_t* record) {
  const int kind = RecordKind(record);
  // Both range tests rest on the numeric order of FigureKind, so a kind added between the bounds
  // would take part without further change here.
  if (kind >= KindCode(FigureKind::Line) && kind <= KindCode(FigureKind::Circle)) return true;
  if (kind >= KindCode(FigureKind::Polyline) && kind <= KindCode(FigureKind::Fill)) return true;
  return kind == KindCode(FigureKind::Composite) && !IsDimensionComposite(record);
}

// Outline figures and fills qualify by kind alone. A composite must pass two tests: it is not of
// sub-kind 3 or 10 or of special type 27 or 56 to 58, and its children yield a common fill type
// other than kNoFillChild.
bool HasInterior(const uint8_t* record) {
  const FigureKind kind = figures::RecordKindOf(record);
  if (IsOutlineKind(kind) || kind == FigureKind::Fill) return true;
  if (kind != FigureKind::Composite) return false;
  const int subKind = CompositeSubKind(record);
  const uint16_t special = GetCompositeFigureType(record);
  if (subKind == kSubKindUnit || subKind == kSubKindDimension || special == kSpecialTypeRailway ||
      (special >= kFirstSpecialTypeWithoutInterior && special <= kLastSpecialTypeWithoutInterior)) {
    return false;
  }
  return CCompositeFigure::GetCommonFillType(record) != CCompositeFigure::kNoFillChild;
}

// Expects a record that HasInterior accepts. A kind without an interior would answer
// kMixedInteriors, which ends the scan as if the selection held different interiors.
int GetInteriorKind(const uint8_t* record) {
  const FigureKind kind = figures::RecordKindOf(record);
  if (IsOutlineKind(kind)) return kOutlineInterior;
  if (kind == FigureKind::Fill) return figures::GetFillType(record);
  if (kind == FigureKind::Composite) return CCompositeFigure::GetCommonFillType(record);
  return kMixedInteriors;
}

// One mixed value is enough, so a composite whose children differ only in line width counts as
// mixed as a whole.
bool IsMixedBorder(const CBorder& border) {
  return border.m_color == CBorder::kMixedColor || border.m_lineStyle == CBorder::kMixedLineStyle ||
         border.m_weight == CBorder::kMixedWeight;
}

bool IsMixedInterior(const CInterior& interior) {
  return interior.m_interiorType == CInterior::kNotSet ||
         interior.m_fillStyle == CInterior::kNotSet ||
         interior.m_displayFrame == CInterior::kNotSet ||
         interior.m_arcFillMode == CInterior::kNotSet;
}

bool IsMixedDots(const figures::DotAttributes& dots) {
  return dots.color == figures::kMixedDotColour || dots.dotStyle == figures::kMixedDotValue ||
         dots.weight == figures::kMixedDotValue;
}

bool SameUserPattern(const CBorder& a, const CBorder& b) {
  return std::equal(std::begin(a.m_userLineStyle), std::end(a.m_userLineStyle),
                    std::begin(b.m_userLineStyle));
}

}  // namespace

// A null selection stands for the one in the current slot, and the pointer may still be null
// afterwards; the merges then walk no figures. Only the bits of kChangeBits are cleared, other
// bits in changeFlags_ stay.
void CSelectionSummary::Init(CDravDoc* document, CSelection* selection, int notify) {
  document_ = document;
  selection_ = selection;
  if (!selection_ && document_ && document_->GetSelectionManager()) {
    selection_ = document_->GetSelectionManager()->GetSelection(CSelectionManager::kCurrentSlot);
  }
  notify_ = notify;
  changeFlags_ &= ~kChangeBits;
}

int CSelectionSummary::NotifySelect(int count) {
  // Build has to come first, because the merges set the three mixed flags that the event carries.
  if (!Build()) return 0;
  document_->FireSelect(count, borderMixed_, interiorMixed_, dotMixed_);
  return 1;
}

int CSelectionSummary::Build() {
  if (!document_) return 0;
  // The merges walk the same figures: one reader serves them all, so that
  // the page is read once for the whole summary.
  std::unique_ptr<CSelectionRecordReader> reader;
  if (selection_) reader = std::make_unique<CSelectionRecordReader>(*selection_);
  reader_ = reader.get();
  // The reader dies with this call: a merge that raises must not leave it
  // named for a later walk.
  const shared::ScopeExit forget([this] { reader_ = nullptr; });
  MergeBorders();
  MergeInteriors();
  MergeDotAppearances();
  MergeArrowSides();
  MergeTextFrameFonts();
  // Runs after the merges, since it fills only groups that no merge has flagged, and before the
  // event, so that the event reports the added bits too.
  ApplyPendingNotices();
  if (notify_ == 1 && (changeFlags_ & kChangeBits)) {
    document_->FireAttributeChanged(changeFlags_ & kChangeBits);
  }
  // The merges take the current sets as their starting values, so these may be overwritten only
  // when every merge is done.
  if (document_->GetApp()->GetCopyChangeAttributes()) CopyIntoCurrentSets();
  return 1;
}

// Visits the figures in the order of the selection's items until visit answers false. Inside Build
// it uses the shared reader; called at another time it makes one of its own for this walk.
void CSelectionSummary::ForEachRecord(
    const std::function<bool(const uint8_t* record)>& visit) const {
  if (!selection_) return;
  std::unique_ptr<CSelectionRecordReader> own;
  CSelectionRecordReader* reader = reader_;
  if (!reader) {
    own = std::make_unique<CSelectionRecordReader>(*selection_);
    reader = own.get();
  }
  for (const auto& item : selection_->Items()) {
    // A record that cannot be read ends the walk just like a false from visit, so the figures
    // behind it do not enter the result.
    const uint8_t* record = reader->Read(item->GetNumber());
    if (!record || !visit(record)) return;
  }
}

int CSelectionSummary::CountKind(int code) const {
  return selection_ ? selection_->CountKind(code) : 0;
}

// The flags compare the change object before and after the call. With no figure that takes part,
// the change object simply equals the current border, and the flags then tell how the previous
// result differed from it.
void CSelectionSummary::MergeBorders() {
  CBorder* change = document_->GetChangeBorder();
  const CBorder* current = document_->GetBorder(0);
  if (!change || !current) return;
  CBorder old;
  old.CopyFrom(*change);
  change->CopyFrom(*current);
  // The selection's counters spare the walk, and with it the reading of records, when no figure
  // could have line attributes.
  if (CountKind(counter::kLineLike) || CountKind(counter::kFills) ||
      CountKind(counter::kComposites)) {
    bool first = true;
    // One work object for every figure: each starts as a copy of the
    // change object.
    CBorder work;
    ForEachRecord([&](const uint8_t* record) {
      if (!TakesPartInBorders(record)) return true;
      work.CopyFrom(*change);
      int present = 0;
      if (!document_->GetLineAttributes(record, &work, &present) || !present) return true;
      // Tells that a single figure is mixed in itself. Differences between two figures are left to
      // MergeWith, whose answer decides whether the walk goes on.
      if (IsMixedBorder(work)) borderMixed_ = 1;
      if (first) {
        change->CopyFrom(work);
        first = false;
        return true;
      }
      return change->MergeWith(work);
    });
  }
  if (change->m_color != old.m_color) changeFlags_ |= kLineColourChanged;
  // Style 0 carries its dash pattern in m_userLineStyle, so two borders of style 0 with different
  // patterns still count as a changed style.
  if (change->m_lineStyle != old.m_lineStyle ||
      (change->m_lineStyle == 0 && !SameUserPattern(*change, old))) {
    changeFlags_ |= kLineStyleChanged;
  }
  if (change->m_weight != old.m_weight) changeFlags_ |= kLineWidthChanged;
}

// Folds the interior kinds of the selection into one. Two fills of type 2 give 2; a polyline
// behind them brings in 0, which differs, so the answer becomes kMixedInteriors and the walk
// stops. Without any figure that has an interior the answer stays kNoInterior.
int CSelectionSummary::ScanInteriorKinds() {
  int common = kNoInterior;
  ForEachRecord([&](const uint8_t* record) {
    if (!HasInterior(record)) return true;
    const int kind = GetInteriorKind(record);
    // The kNoInterior test lets the first figure set the common kind instead of being compared
    // with the start value.
    if (kind == kMixedInteriors || (common != kNoInterior && kind != common)) {
      common = kMixedInteriors;
      return false;
    }
    common = kind;
    return true;
  });
  // Set as soon as one figure has an interior, even when all kinds agree.
  if (common != kNoInterior) interiorMixed_ = 1;
  return common;
}

// The scan decides how much is merged. Different kinds leave only the interior type unset,
// outlines alone give type 0, and in both cases the other values stay those of the current
// interior. Only a common fill type leads to a second walk that reads and merges the full fill
// attributes.
void CSelectionSummary::MergeInteriors() {
  CInterior* change = document_->GetChangeInterior();
  const CInterior* current = document_->GetInterior();
  if (!change || !current) return;
  CInterior old;
  old.SetDocument(document_);
  old.CopyFrom(*change);
  change->CopyFrom(*current);
  if (selection_ && !selection_->IsEmpty()) {
    const int kind = ScanInteriorKinds();
    if (kind == kMixedInteriors) {
      change->m_interiorType = CInterior::kNotSet;
    } else if (kind == kOutlineInterior) {
      change->m_interiorType = 0;
      interiorMixed_ = 1;
    } else if (kind != kNoInterior) {
      bool first = true;
      ForEachRecord([&](const uint8_t* record) {
        if (!HasInterior(record)) return true;
        if (IsOutlineKind(figures::RecordKindOf(record))) {
          interiorMixed_ = 1;
          return true;
        }
        CInterior work;
        work.SetDocument(document_);
        work.CopyFrom(*change);
        int present = 0;
        if (!document_->GetFillAttributes(record, &work, &present)) return true;
        if (IsMixedInterior(work)) interiorMixed_ = 1;
        if (first) {
          change->CopyFrom(work);
          first = false;
          return true;
        }
        return change->MergeWith(work);
      });
    }
  }
  // Unlike lines and dots, the interior has a single flag, so a difference in whatever Equals
  // compares raises it.
  if (!change->Equals(old)) changeFlags_ |= kInteriorChanged;
}

void CSelectionSummary::MergeDotAppearances() {
  CDotAppearance* change = document_->GetChangeDotAppearance();
  const CDotAppearance* current = document_->GetDotAppearance();
  if (!change || !current) return;
  CDotAppearance old;
  old.CopyFrom(*change);
  change->CopyFrom(*current);
  if (CountKind(counter::kPoints) || CountKind(counter::kPointSets) ||
      CountKind(counter::kComposites)) {
    // Starts from the change object, so that writing merged back below alters nothing when no
    // figure has dots.
    figures::DotAttributes merged{change->m_color, change->m_dotStyle, change->m_weight};
    bool first = true;
    ForEachRecord([&](const uint8_t* record) {
      figures::DotAttributes dots;
      int present = 0;
      const FigureKind kind = figures::RecordKindOf(record);
      if (kind == FigureKind::Point || kind == FigureKind::PointSet) {
        figures::ReadDotAttributes(record, &dots, &present);
        // One point is enough to set the flag, whether or not its values differ from those of
        // other figures; composites set it only when their own dots are mixed.
        dotMixed_ = 1;
      } else if (kind == FigureKind::Composite && CompositeSubKind(record) != kSubKindUnit &&
                 !IsDimensionComposite(record)) {
        // A composite without dots is passed over before it can become the first figure and
        // replace the merged values.
        if (!document_->GetDotAttributes(record, &dots, &present) || !present) return true;
        if (IsMixedDots(dots)) dotMixed_ = 1;
      } else {
        return true;
      }
      if (first) {
        merged = dots;
        first = false;
        return true;
      }
      return figures::MergeDotAttributes(&merged, dots);
    });
    change->m_color = merged.color;
    change->m_dotStyle = merged.dotStyle;
    change->m_weight = merged.weight;
  }
  if (change->m_color != old.m_color) changeFlags_ |= kDotColourChanged;
  if (change->m_dotStyle != old.m_dotStyle) changeFlags_ |= kDotShapeChanged;
  if (change->m_weight != old.m_weight) changeFlags_ |= kDotSizeChanged;
  // Posted or cancelled on each run by the resulting shape, whether or not the shape changed, so
  // that a code posted for an earlier selection does not outlive it.
  if (change->m_dotStyle == kDotShapeOne) {
    document_->PostUpdateCode(kDotShapeOneCode);
  } else {
    document_->CancelUpdateCode(kDotShapeOneCode);
  }
}

// Two plain lines give side 0 and store 1; a line with an arrow composite of side 2 differs and
// stores -1. The current style's side survives only for an empty selection: figures that take no
// part leave side at 0, which also stores 1.
void CSelectionSummary::MergeArrowSides() {
  CArrowStyle* change = document_->GetChangeArrowStyle();
  const CArrowStyle* current = document_->GetArrowStyle();
  if (!change || !current) return;
  const int16_t before = change->m_arrowSide;
  change->m_arrowSide = current->m_arrowSide;
  if (selection_ && !selection_->IsEmpty()) {
    int side = kNoArrowSide;
    bool met = false;
    bool differ = false;
    ForEachRecord([&](const uint8_t* record) {
      int own = 0;
      const FigureKind kind = figures::RecordKindOf(record);
      if (kind == FigureKind::Line) {
        own = kNoArrowSide;
      } else if (kind == FigureKind::Composite) {
        own = ArrowCompositeSide(record);
        // A negative side marks a composite that takes no part, so it neither sets the side nor
        // makes it differ.
        if (own < 0) return true;
      } else {
        return true;
      }
      // Without met, a first composite of side 1 would be compared with the start value 0 and be
      // taken for a difference.
      if (met && own != side) {
        differ = true;
        return false;
      }
      side = own;
      met = true;
      return true;
    });
    change->m_arrowSide = differ ? kMixedArrowSide : static_cast<int16_t>(side + 1);
  }
  if (change->m_arrowSide != before) changeFlags_ |= kArrowSideChanged;
}

// Needs a selection, whose page set the store call uses; inside a ForEachRecord walk there is one.
// The size is a 16-bit word of the record, masked for a simple text frame because its word holds
// more than the size. On failure name and size are not written.
bool CSelectionSummary::ReadFrameFont(const uint8_t* record, std::u16string* name,
                                      int32_t* size) const {
  const FDMPAGESET pageSet = ToStorePageSet(selection_->GetPageSet());
  std::array<uint8_t, kTexFontDescriptionBytes> font{};
  if (!FdmGetTextFrameFont(document_->GetStore(), &pageSet, record, CDravDoc::kCompositeRecordBytes,
                           FDM_FONT_JAPANESE, font.data())) {
    return false;
  }
  *name = TexFontFaceName(font.data());
  *size = figures::IsSimpleTextFrame(record)
              ? shared::ReadU16LE(record + figures::kSimpleTextFrameCharSizeAt) &
                    figures::kSimpleTextFrameCharSizeMask
              : shared::ReadU16LE(record + figures::kTextFrameCharSizeAt);
  return true;
}

// Unlike the other merges, this one does not reset the change style to the current one. Without
// simple text frames in the selection it only flags where the two differ; with them it compares
// the frames with the previous change values and writes back just the values whose flag is still
// set at the end.
void CSelectionSummary::MergeTextFrameFonts() {
  changeFlags_ &= ~kFontGroup;
  CTextFrameStyle* change = document_->GetChangeTextFrameStyle();
  const CTextFrameStyle* current = document_->GetTextFrameStyle();
  const CCharStyle* changeChars = document_->GetChangeCharStyle();
  if (!change || !current || !changeChars) return;
  if (!CountKind(counter::kSimpleTextFrames)) {
    if (change->m_values.charSize != current->m_values.charSize) changeFlags_ |= kFontSizeChanged;
    if (change->m_values.kanjiFont != current->m_values.kanjiFont) {
      changeFlags_ |= kFontNameChanged;
    }
    return;
  }
  const std::u16string& changeName = change->m_values.kanjiFont;
  // Cuts off the style part, so that only face names are compared: "Name,Style" becomes "Name",
  // and a name without a comma stays whole.
  std::u16string name = changeName.substr(0, changeName.find(kFontStyleSeparator));
  int32_t size = changeChars->m_charSize;
  bool firstFrame = true;
  bool namesDone = false;
  bool sizesDone = false;
  ForEachRecord([&](const uint8_t* record) {
    if (figures::RecordKindOf(record) != FigureKind::LargeTextFrame) return true;
    std::u16string frameName;
    int32_t frameSize = 0;
    // A frame whose font cannot be read is passed over without using up firstFrame, so the next
    // readable frame takes the role of the first.
    if (!ReadFrameFont(record, &frameName, &frameSize)) return true;
    if (!namesDone && frameName != name) {
      if (firstFrame) {
        name = frameName;
        changeFlags_ |= kFontNameChanged;
      } else {
        changeFlags_ &= ~kFontNameChanged;
        namesDone = true;
      }
    }
    // Starting from size 10, frames of 12 and 12 set the flag and end with size 12. Frames of 12
    // and 14 set it and clear it again, so the change style keeps its size. With 10 and 14 the
    // first frame matches, the size is settled, and 14 is no longer compared. Names follow the
    // same pattern.
    if (!sizesDone && frameSize != size) {
      if (firstFrame) {
        size = frameSize;
        changeFlags_ |= kFontSizeChanged;
      } else {
        changeFlags_ &= ~kFontSizeChanged;
        sizesDone = true;
      }
    }
    if (firstFrame) {
      // A later frame can only clear a flag the first one set: a value the
      // first frame left unchanged is settled, and once both are the walk
      // ends without reading the fonts of the other frames.
      namesDone = namesDone || !(changeFlags_ & kFontNameChanged);
      sizesDone = sizesDone || !(changeFlags_ & kFontSizeChanged);
    }
    firstFrame = false;
    return !(namesDone && sizesDone);
  });
  // The suffix restores the style part that the comparison left out. The test of the flag keeps
  // the old font when the frames disagree.
  if (changeFlags_ & kFontNameChanged) change->m_values.kanjiFont = name + kStandardStyleSuffix;
  if (changeFlags_ & kFontSizeChanged) change->m_values.charSize = size;
}

// Relies on the font flags that MergeTextFrameFonts has just set. Only flagged values are copied,
// so the rest of the current text frame style is left alone.
void CSelectionSummary::ApplyTextFrameFont() {
  const CTextFrameStyle* change = document_->GetChangeTextFrameStyle();
  CTextFrameStyle* current = document_->GetTextFrameStyle();
  if (!change || !current) return;
  if (changeFlags_ & kFontNameChanged) current->m_values.kanjiFont = change->m_values.kanjiFont;
  if (changeFlags_ & kFontSizeChanged) current->m_values.charSize = change->m_values.charSize;
}

// A pending notice sets a whole group, but only if the merges flagged nothing in it. With just the
// line width flagged, a line notice adds neither colour nor style; with no line flag set, it adds
// all three.
void CSelectionSummary::ApplyPendingNotices() {
  const uint16_t notices = document_->GetAttributeNotices();
  if (!(changeFlags_ & kLineGroup) && (notices & CDravDoc::kNoticeLines)) {
    changeFlags_ |= kLineGroup;
  }
  if (!(changeFlags_ & kInteriorChanged) && (notices & CDravDoc::kNoticeFills)) {
    changeFlags_ |= kInteriorChanged;
  }
  if (!(changeFlags_ & kDotGroup) && (notices & CDravDoc::kNoticeDots)) changeFlags_ |= kDotGroup;
  if (!(changeFlags_ & kArrowSideChanged) && (notices & CDravDoc::kNoticeArrowheads)) {
    changeFlags_ |= kArrowSideChanged;
  }
  // The four bits are cleared even where a group was already flagged, so that the same notice does
  // not act again on the next run.
  document_->SetAttributeNotices(static_cast<uint16_t>(notices & ~kSummaryNoticeBits));
}

void CSelectionSummary::CopyIntoCurrentSets() {
  if (CBorder* current = document_->GetBorder(0)) current->CopyFrom(*document_->GetChangeBorder());
  if (CInterior* current = document_->GetInterior()) {
    current->CopyFrom(*document_->GetChangeInterior());
  }
  if (CDotAppearance* current = document_->GetDotAppearance()) {
    current->CopyFrom(*document_->GetChangeDotAppearance());
  }
  if (CArrowStyle* current = document_->GetArrowStyle()) {
    // Only the side is merged for arrows, so only the side is taken over and the other values of
    // the current arrow style stay.
    current->m_arrowSide = document_->GetChangeArrowStyle()->m_arrowSide;
  }
  ApplyTextFrameFont();
}
