/*
 * Joins the selected figures, or the children of one selected composite, and brings the selection
 * back in line with the page. Execute first strips special figures of their parameters, then takes
 * one of two paths: JoinTargetComposite for a lone composite, JoinTargets for everything else.
 * Both leave the geometry to JoinEngine and share settings_; both report trouble through Failed,
 * which raisesErrors_ switches between throwing and a quiet 0. Since a join changes figures and
 * their numbers, each path invalidates the selection's caches after a successful write.
 */
#include "edit/JoinCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/JoinUndo.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "objectmodel/EditSetup.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "win/Gdi.h"

using shared::FigureKind;

namespace {

// The target figures of a page as the figures of a join.
class TargetJoinList final : public JoinFigureList {
 public:
  // The document and the selection are borrowed and must outlive the list. One buffer of full
  // composite size serves all reads.
  TargetJoinList(CDravDoc* document, CSelection* target)
      : document_(document), target_(target), buffer_(CDravDoc::kCompositeRecordBytes) {}

  // Sorted ascending by figure number, whatever order the selection holds them in.
  std::vector<int16_t> Numbers() override {
    std::vector<int16_t> numbers;
    for (const auto& item : target_->Items()) numbers.push_back(item->GetNumber());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  // The answer points into the shared buffer and holds only until the next call, which overwrites
  // it. Null means that the figure could not be read.
  const uint8_t* Record(int16_t number) override {
    if (!document_->ReadFigureFrom(&target_->GetPageSet(), target_->GetPage(), number,
                                   buffer_.data(), static_cast<int>(buffer_.size()),
                                   FDM_PART_WHOLE)) {
      return nullptr;
    }
    return buffer_.data();
  }
  bool Replace(int16_t number, uint8_t* record) override {
    return document_->RewriteFigure(&target_->GetPageSet(), target_->GetPage(), number, record);
  }
  bool Delete(const std::vector<int16_t>& numbers) override {
    return document_->DeleteFigureListFrom(&target_->GetPageSet(), target_->GetPage(), numbers);
  }

 private:
  CDravDoc* document_;
  CSelection* target_;
  std::vector<uint8_t> buffer_;
};

// One child of a listed kind is enough; nested composites are not searched.
bool HasJoinableChild(CCompositeFigure* composite) {
  for (int16_t i = 0; i < composite->ChildCount(); ++i) {
    switch (figures::RecordKindOf(composite->GetChild(i))) {
      case FigureKind::Line:
      case FigureKind::Circle:
      case FigureKind::Polyline:
      case FigureKind::Bezier:
      case FigureKind::Fill:
        return true;
      default:
        break;
    }
  }
  return false;
}

// Deleted figures leave the selection; the others move down by the number
// of deleted figures below them.
void RenumberAfterJoin(CSelection* target, const std::vector<int16_t>& deleted) {
  // Removal comes first, so that the loop below meets only figures that still exist. The binary
  // search needs the deleted numbers in ascending order. With 3 and 5 deleted, figure 4 has one
  // below it and becomes 3, and figure 7 has two and becomes 5.
  for (const int16_t n : deleted) target->RemoveFigure(n);
  for (const auto& item : target->Items()) {
    const auto below = std::lower_bound(deleted.begin(), deleted.end(), item->GetNumber());
    item->SetNumber(static_cast<int16_t>(item->GetNumber() - (below - deleted.begin())));
  }
}

}  // namespace

CJoinCommand::CJoinCommand(CDravDoc* document) : CEditCommand(document) {}

CJoinCommand::CJoinCommand(CDravDoc* document, const JoinSettings& settings)
    : CEditCommand(document), settings_(settings) {
  // Happens on construction, so the document's settings change even if the command is never run.
  JoinEngine::WriteSettings(document, settings_);
}

CJoinCommand::CJoinCommand(CDravDoc* document, int16_t mode, int16_t area, int16_t precision,
                           int16_t smoothing, int16_t length)
    : CJoinCommand(document,
                   JoinSettings{static_cast<uint16_t>(mode), static_cast<uint16_t>(area),
                                static_cast<uint16_t>(precision), static_cast<uint16_t>(smoothing),
                                static_cast<uint16_t>(length)}) {}

JoinSettings CJoinCommand::SettingsFromEditSetup(const CEditSetup& setup) {
  // The setup counts its choices from 1 and the engine from 0, so a join mode of 1 becomes 0.
  auto zeroBased = [](int16_t value) { return static_cast<uint16_t>(value - 1); };
  return {zeroBased(setup.m_joinMode), zeroBased(setup.m_joinArea), zeroBased(setup.m_joinPrecise),
          zeroBased(setup.m_joinSmooth), zeroBased(setup.m_joinLength)};
}

// Replaces the command's own settings with mode kKeepKind and the given values; a later Execute on
// the same object would run with these.
int CJoinCommand::JoinComposite(CCompositeFigure* composite, int16_t area, int16_t precision,
                                int16_t smoothing, int16_t length) {
  raisesErrors_ = 0;
  settings_ = {JoinEngine::kKeepKind, static_cast<uint16_t>(area), static_cast<uint16_t>(precision),
               static_cast<uint16_t>(smoothing), static_cast<uint16_t>(length)};
  return JoinEngine::JoinComposite(GetDocument(), composite, settings_);
}

int CJoinCommand::JoinCompositeDefault(CCompositeFigure* composite) {
  const JoinSettings& d = JoinEngine::kDefaultSettings;
  return JoinComposite(composite, static_cast<int16_t>(d.area), static_cast<int16_t>(d.precision),
                       static_cast<int16_t>(d.smoothing), static_cast<int16_t>(d.length));
}

int CJoinCommand::CheckTargetsExist() {
  CEditCommand::CheckTargetsExist();
  CSelection* target = GetTarget();
  // Adds up three counts, so one suitable figure among others is enough for the selection to pass.
  if (target->CountKind(selection_counter::kLineLike) +
          target->CountKind(selection_counter::kFills) +
          target->CountKind(selection_counter::kComposites) ==
      0) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  // Exactly 100 figures still pass; 101 raise the error.
  if (target->GetCount() > kMaxTargets) ThrowDocumentError(join_error::kTooManyTargets);
  return 1;
}

void CJoinCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) undo->AddRecord(std::make_unique<CJoinUndo>(settings_));
}

// Loads each target as an object and writes back only those that are special composites. It
// changes stored figures before any joining starts, and a failure raises an error instead of
// skipping the figure.
void CJoinCommand::DropSpecialFigureParameters() {
  CSelection* target = GetTarget();
  for (const auto& item : target->Items()) {
    std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    if (!figure) ThrowDocumentError(edit_error::kCommandFailed);
    auto* composite = dynamic_cast<CCompositeFigure*>(figure.get());
    if (!composite || !composite->IsSpecialFigure()) continue;
    if (!composite->DropSpecialFigureParameters(0, 0) ||
        !GetDocument()->RewriteFigure(&target->GetPageSet(), target->GetPage(), item->GetNumber(),
                                      composite->GetRecord())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // The caches may still describe the special figure, so they are dropped after each rewrite.
    target->InvalidateCaches();
  }
}

int CJoinCommand::Execute(void*) {
  raisesErrors_ = 1;
  // Must come before the figure is loaded below: JoinTargetComposite refuses special figures, and
  // the load has to see the stripped record.
  DropSpecialFigureParameters();
  CSelection* target = GetTarget();
  if (target->GetCount() == 1) {
    CSelectionItem* item = target->Items().front().get();
    std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    if (!figure) ThrowDocumentError(edit_error::kCommandFailed);
    // A lone figure that is not a composite falls through to JoinTargets like a larger selection.
    if (auto* composite = dynamic_cast<CCompositeFigure*>(figure.get())) {
      return JoinTargetComposite(item, composite);
    }
  }
  return JoinTargets();
}

// Joins the children in the loaded object and then rewrites the one stored figure, so the selected
// figure keeps its number.
int CJoinCommand::JoinTargetComposite(CSelectionItem* item, CCompositeFigure* composite) {
  const uint8_t subtype = composite->GetRecord()[figures::kCompositeSubtypeAt];
  if (subtype == figures::kMeasureLine || subtype == figures::kUnitGroup ||
      composite->IsSpecialFigure() || !HasJoinableChild(composite)) {
    return 0;
  }
  int32_t conversionError = 0;
  if (!JoinEngine::JoinChildren(GetDocument(), composite, settings_.mode, settings_.area,
                                &conversionError)) {
    return Failed(conversionError);
  }
  // Declared outside the test below because written may point into it until the rewrite is done.
  std::vector<uint8_t> child(CDravDoc::kCompositeRecordBytes);
  uint8_t* written = composite->GetRecord();
  // The parameter bit is masked out of the keys: 0x10 leaves 0 and lets the child take over, while
  // 0x11 leaves 1 and keeps the composite. ExtractChild stands last so that it runs only when the
  // other conditions hold; if it fails, the composite itself is written.
  if (composite->ChildCount() == 1 && (written[kAttachedKeysByte] & ~kParametersKeyBit) == 0 &&
      composite->ExtractChild(0, child.data())) {
    written = child.data();
  }
  CSelection* target = GetTarget();
  // The joined composite's member frames keep their texts in the text block.
  if (!GetDocument()->RewriteFigure(&target->GetPageSet(), target->GetPage(), item->GetNumber(),
                                    written)) {
    return 0;
  }
  // The item's child entries describe the composite as it was before the join.
  item->ClearChildren();
  target->InvalidateCaches();
  return 1;
}

// The engine reads, replaces and deletes figures through the list. The selection is renumbered
// only after a successful join, from the numbers the engine reports as deleted.
int CJoinCommand::JoinTargets() {
  CSelection* target = GetTarget();
  TargetJoinList figures(GetDocument(), target);
  JoinEngine engine(GetDocument(), settings_.mode, settings_.area);
  if (!engine.Join(&figures)) return Failed(engine.GetConversionError());
  RenumberAfterJoin(target, engine.GetDeletedFigures());
  target->InvalidateCaches();
  return 1;
}

// Relies on ThrowDocumentError not returning: the cases have no break, and nothing is returned
// after the switch. Without an error code, or when errors are switched off, the answer is a plain
// 0.
int CJoinCommand::Failed(int32_t conversionError) {
  if (raisesErrors_ != 1 || conversionError == 0) return 0;
  switch (conversionError) {
    case join_error::kConversionFailed:
    case join_error::kTooManyCurvePoints:
    case join_error::kTooManyAnchors:
      ThrowDocumentError(conversionError);
    default:
      ThrowDocumentError(edit_error::kCommandFailed);
  }
}
