/*
 * Undo and redo for changes to line, dot and fill attributes. When a command runs, its attribute
 * values are copied into plain members here, so redo does not depend on the original attribute
 * object. Undo writes the saved figure copies back over the figures where they still match one to
 * one, and otherwise falls back to the base class. Redo fills a newly created attribute object
 * from the kept values, saves the figures again and runs the matching apply command on the
 * selection. The interior helpers work in pairs, one copying values out and one writing them back.
 */
#include "edit/AttributeUndo.h"

#include <algorithm>
#include <vector>

#include "edit/AttributeCommands.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/Pattern.h"
#include "objectmodel/attributes/UserPattern.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// Runs the command on the selection after the copies of the figures before
// the change were taken again.
int RunAgain(CSavedFiguresUndo& record, CDravDoc* document, CSelection* selection,
             CEditCommand& command) {
  // The copies must be taken before Run alters the figures, since the next undo restores from
  // them. If saving fails, nothing has been changed yet.
  if (!record.SaveBefore(document)) return 0;
  command.SetTarget(selection);
  return command.Run(nullptr, 1);
}

}  // namespace

// Each copy runs for the length of the source bitmap with no check on the target, so the arrays of
// SavedUserPattern must stay at least as long as those of CUserPattern.
std::unique_ptr<SavedUserPattern> CopyUserPatternData(const CUserPattern& userPattern) {
  auto saved = std::make_unique<SavedUserPattern>();
  std::copy(std::begin(userPattern.m_pattern8), std::end(userPattern.m_pattern8),
            saved->pattern8.begin());
  std::copy(std::begin(userPattern.m_pattern16), std::end(userPattern.m_pattern16),
            saved->pattern16.begin());
  std::copy(std::begin(userPattern.m_pattern24), std::end(userPattern.m_pattern24),
            saved->pattern24.begin());
  std::copy(std::begin(userPattern.m_pattern32), std::end(userPattern.m_pattern32),
            saved->pattern32.begin());
  saved->flags = userPattern.m_flags;
  return saved;
}

std::unique_ptr<SavedPattern> CopyPatternValues(const CPattern& pattern) {
  auto saved = std::make_unique<SavedPattern>();
  saved->color = pattern.m_color;
  saved->backgroundColor = pattern.m_backgroundColor;
  saved->patternStyle = pattern.m_patternStyle;
  saved->transparent = pattern.m_transparent;
  // For other styles userPattern stays null. ApplyPatternValues tests that pointer, not the style,
  // to decide whether to write bitmaps.
  if (pattern.m_patternStyle == CPattern::kUserPatternStyle) {
    saved->userPattern = CopyUserPatternData(pattern.UserPattern());
  }
  return saved;
}

std::unique_ptr<SavedGradation> CopyGradationValues(const CGradation& gradation) {
  auto saved = std::make_unique<SavedGradation>();
  saved->borderColor = gradation.m_borderColor;
  saved->centerColor = gradation.m_centerColor;
  saved->centerX = gradation.m_centerX;
  saved->centerY = gradation.m_centerY;
  saved->gradationType = gradation.m_gradationType;
  saved->slantAngle = gradation.m_slantAngle;
  saved->transitions = gradation.m_colorList;
  return saved;
}

void CaptureInteriorValues(const CInterior& interior, SavedInterior* out) {
  out->interiorType = interior.m_interiorType;
  out->fillStyle = interior.m_fillStyle;
  out->displayFrame = interior.m_displayFrame;
  out->arcFillMode = interior.m_arcFillMode;
  // Clears what an earlier capture into the same object left. Otherwise a pattern captured first
  // would survive a later gradation capture, and ApplyInteriorValues would write both.
  out->pattern.reset();
  out->gradation.reset();
  if (interior.m_interiorType == CInterior::kPatternInterior) {
    out->pattern = CopyPatternValues(interior.Pattern());
  } else if (interior.m_interiorType == CInterior::kGradationInterior) {
    out->gradation = CopyGradationValues(interior.Gradation());
  }
}

void ApplyPatternValues(CPattern* pattern, const SavedPattern* saved) {
  if (!pattern || !saved) return;
  pattern->m_color = saved->color;
  pattern->m_backgroundColor = saved->backgroundColor;
  pattern->m_patternStyle = saved->patternStyle;
  pattern->m_transparent = saved->transparent;
  if (const SavedUserPattern* user = saved->userPattern.get()) {
    CUserPattern& target = pattern->UserPattern();
    std::copy(user->pattern8.begin(), user->pattern8.end(), target.m_pattern8);
    std::copy(user->pattern16.begin(), user->pattern16.end(), target.m_pattern16);
    std::copy(user->pattern24.begin(), user->pattern24.end(), target.m_pattern24);
    std::copy(user->pattern32.begin(), user->pattern32.end(), target.m_pattern32);
    target.m_flags = user->flags;
  }
}

void ApplyGradationValues(CGradation* gradation, const SavedGradation* saved) {
  if (!gradation || !saved) return;
  gradation->m_borderColor = saved->borderColor;
  gradation->m_centerColor = saved->centerColor;
  gradation->m_centerX = saved->centerX;
  gradation->m_centerY = saved->centerY;
  gradation->m_gradationType = saved->gradationType;
  gradation->m_slantAngle = saved->slantAngle;
  // Entries already in the list stay in front: 2 present and 3 kept give 5.
  gradation->m_colorList.insert(gradation->m_colorList.end(), saved->transitions.begin(),
                                saved->transitions.end());
}

void ApplyInteriorValues(CInterior* interior, const SavedInterior& saved) {
  if (!interior) return;
  interior->m_interiorType = saved.interiorType;
  interior->m_fillStyle = saved.fillStyle;
  interior->m_displayFrame = saved.displayFrame;
  interior->m_arcFillMode = saved.arcFillMode;
  // Both calls are made whatever the interior type is; a part that was not captured arrives as
  // null and its helper returns at once.
  ApplyPatternValues(&interior->Pattern(), saved.pattern.get());
  ApplyGradationValues(&interior->Gradation(), saved.gradation.get());
}

// True only if both states have the same count, page and figure numbers in the same order, with
// one non-empty copy per figure. Numbers 4, 5, 7 before and 4, 5, 8 after fail at the third
// figure.
bool CAttributeSavedUndo::CanReplaceInPlace() const {
  const int count = GetStateCount(kBefore);
  if (!before_ || count != GetStateCount(kAfter) || GetStatePage(kBefore) != GetStatePage(kAfter) ||
      before_->size() != static_cast<size_t>(count)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const FigureCopy& copy = (*before_)[static_cast<size_t>(i)];
    // The empty test comes first because RecordKindOf reads the copy's bytes. The kind test relies
    // on the numeric order of FigureKind: every kind above Fill is refused.
    if (copy.empty() || GetFigureNumber(kBefore, i) != GetFigureNumber(kAfter, i) ||
        static_cast<int>(figures::RecordKindOf(copy.data())) >
            static_cast<int>(shared::FigureKind::Fill)) {
      return false;
    }
  }
  return true;
}

int CAttributeSavedUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!CanReplaceInPlace()) return CSavedFiguresUndo::UndoChange(document, selection);
  // Either state would give the same page, as CanReplaceInPlace has compared them.
  const int16_t page = GetStatePage(kBefore);
  // Every copy keeps its figure's length: they go back in one batch of
  // writes, the page chosen once.
  std::vector<CDravDoc::FigureWrite> writes;
  writes.reserve(static_cast<size_t>(GetStateCount(kBefore)));
  for (int i = 0; i < GetStateCount(kBefore); ++i) {
    // The write holds a pointer into before_, not a copy, so before_ must stay untouched until
    // ReplaceFiguresIn returns.
    writes.push_back(CDravDoc::FigureWrite{GetFigureNumber(kBefore, i),
                                           (*before_)[static_cast<size_t>(i)].data()});
  }
  if (!document->ReplaceFiguresIn(&document->GetPageSet(), page, writes)) return 0;
  if (!BuildSelection(document, kBefore, selection)) return 0;
  // Reached only after the figures are written and the selection is rebuilt; a failure in either
  // step returns with the copies still held.
  FreeSavedCopies(0);
  return 1;
}

// Without a border the user line style bytes stay zero, while the other border values take the
// mixed constants. The value argument is kept just to be passed to the command on redo.
CBorderUndo::CBorderUndo(const CBorder* border, int32_t value)
    : color_(border ? border->m_color : CBorder::kMixedColor),
      lineStyle_(border ? border->m_lineStyle : CBorder::kMixedLineStyle),
      weight_(border ? border->m_weight : CBorder::kMixedWeight),
      value_(value) {
  if (border) {
    std::copy(std::begin(border->m_userLineStyle), std::end(border->m_userLineStyle),
              userLineStyle_.begin());
  }
}

int CBorderUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Declared before the command, which receives its raw pointer, so it is destroyed after it.
  HeldObject<CBorder> border(CreateBorderObject(document));
  if (!border) return 0;
  border->m_color = color_;
  border->m_lineStyle = lineStyle_;
  border->m_weight = weight_;
  std::copy(userLineStyle_.begin(), userLineStyle_.end(), border->m_userLineStyle);
  CApplyAttributesCommand command(document, border.get(), value_);
  return RunAgain(*this, document, selection, command);
}

CDotAppearanceUndo::CDotAppearanceUndo(const CDotAppearance* dot) {
  // The members then keep their initial values from the class, and redo writes those.
  if (!dot) return;
  color_ = dot->m_color;
  dotStyle_ = dot->m_dotStyle;
  weight_ = dot->m_weight;
}

int CDotAppearanceUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  HeldObject<CDotAppearance> dot(CreateDotAppearanceObject(document));
  if (!dot) return 0;
  dot->m_color = color_;
  dot->m_dotStyle = dotStyle_;
  dot->m_weight = weight_;
  CApplyDotAppearanceCommand command(document, dot.get());
  return RunAgain(*this, document, selection, command);
}

int CInteriorUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  HeldObject<CInterior> interior(CreateInteriorObject(document));
  if (!interior) return 0;
  // Relies on CaptureInterior having been called; without it the four values written are all -1
  // and the pattern and gradation stay as created.
  ApplyInteriorValues(interior.get(), saved_);
  CApplyInteriorCommand command(document, interior.get());
  return RunAgain(*this, document, selection, command);
}
