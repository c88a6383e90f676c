/*
 * Replaces selected outlines with road and rail figures built along them. PrepareTargets removes
 * the figures that offer no usable outline, and Execute loads each remaining one again, joined
 * where possible, and hands it to BuildOnFigure. That method takes the innermost leaf as the path,
 * lets the subclass's Build choose the builder call, carries over attached blocks and stores the
 * result under the old number. resultCode_ holds the particular reason of a failure along the way.
 */
#include "edit/EffectCommands.h"

#include <array>
#include <memory>

#include "bwpre/Errors.h"
#include "edit/CommandRecords.h"
#include "edit/EffectUndo.h"
#include "edit/UndoManager.h"
#include "edit/engines/JoinEngine.h"
#include "figures/CompositeFigure.h"
#include "figures/DrawnSpecialFigureBuilder.h"
#include "figures/FigureRecord.h"
#include "figures/LineSpecialFigure.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"

namespace {

using shared::FigureKind;

// A road or railway keeps its children: its path is its first child.
bool IsRoadOrRailway(const CCompositeFigure& composite) {
  return composite.IsSpecialFigure() &&
         DrawnSpecialFigureBuilder::IsDrawnSpecialKind(composite.GetSpecialFigureKind());
}

// The length is stored low byte first: the bytes 34 12 (hex) read as 0x1234, which is 4660.
uint16_t RecordLength(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kLengthAt);
}

}  // namespace

// False means only that the figure could not be read. True comes back for a joined record as well
// as for one left as it was, so callers must still test the outline.
bool CGuideFigureCommand::LoadJoined(int n, std::vector<uint8_t>* record) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!command_records::ReadWholeFigure(document, target->GetPageSet(), target->GetPage(), n,
                                        record)) {
    return false;
  }
  if (figures::RecordKindOf(record->data()) != FigureKind::Composite ||
      ContainerChildCount(record->data()) <= 1) {
    return true;
  }
  CCompositeFigure composite;
  composite.SetDocument(document);
  if (!composite.SetRecord(record->data()) || IsRoadOrRailway(composite)) return true;
  // A composite the chains cannot be made of stays as it is: the test
  // then refuses it for its several children.
  if (!JoinEngine::JoinChildren(document, &composite, JoinEngine::kMakePolylines, 0, nullptr)) {
    return true;
  }
  const uint8_t* joined = composite.GetRecord();
  // The bytes are copied because they belong to the local composite, and their length is taken
  // from the joined record, not from the one first read.
  record->assign(joined, joined + RecordLength(joined));
  return true;
}

// Follows the first child down until a record is no container: a container within a container
// yields the first child of its first child. The leaf then gets the plane of the outermost record,
// so the new figure is built with the plane of the figure it replaces.
bool CGuideFigureCommand::LeafOf(const std::vector<uint8_t>& record, std::vector<uint8_t>* leaf) {
  HFDM store = GetDocument()->GetStore();
  *leaf = record;
  while (IsContainerRecord(leaf->data())) {
    // The child needs a buffer of its own, since the copy reads from leaf while it fills the
    // child.
    std::vector<uint8_t> child;
    if (!CopyContainerChild(store, leaf->data(), 0, &child)) return false;
    *leaf = std::move(child);
  }
  (*leaf)[figures::kPlaneAt] = record[figures::kPlaneAt];
  return true;
}

int CGuideFigureCommand::PrepareTargets() {
  CSelection* target = GetTarget();
  if (!target) return kPrepareFailed;
  HFDM store = GetDocument()->GetStore();
  // Refused numbers are gathered first, because removing a figure inside the loop would change the
  // list being walked.
  std::vector<int> refused;
  for (const auto& item : target->Items()) {
    std::vector<uint8_t> record;
    if (!LoadJoined(item->GetNumber(), &record) ||
        !HasEditableOutline(store, record.data(), GuideComposites::kSingleChild)) {
      refused.push_back(item->GetNumber());
    }
  }
  for (int n : refused) target->RemoveFigure(n);
  if (!refused.empty()) target->InvalidateCaches();
  if (target->IsEmpty()) {
    // Run answers kPrepareFailed with its general error, so the particular reason is kept here.
    resultCode_ = kNoGuideFigureCode;
    return kPrepareFailed;
  }
  return kPrepared;
}

int CGuideFigureCommand::Execute(void*) {
  CSelection* target = GetTarget();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  for (int n : numbers) {
    // Set anew for each figure, so a failed load does not report the 0 left by the figure before
    // it.
    resultCode_ = kNotBuiltCode;
    std::vector<uint8_t> record;
    if (!LoadJoined(n, &record)) ThrowDocumentError(resultCode_);
    resultCode_ = BuildOnFigure(record, n);
    // The throw reaches Run, which calls AbortUndoGroup before passing the error on, so a failure
    // at the third figure does not leave the first two converted.
    if (resultCode_ != 0) ThrowDocumentError(resultCode_);
  }
  target->InvalidateCaches();
  return 1;
}

// The leaf supplies only the path; the full record is still needed for the blocks attached to the
// composite. A result of 0 means built and stored.
shared::DocumentErrorCode CGuideFigureCommand::BuildOnFigure(const std::vector<uint8_t>& record,
                                                             int n) {
  CDravDoc* document = GetDocument();
  std::vector<uint8_t> leaf;
  if (!LeafOf(record, &leaf)) return kNotBuiltCode;
  DrawnSpecialFigureBuilder builder(document);
  const shared::DocumentErrorCode code = Build(builder, leaf.data());
  if (code != 0) return code;
  std::unique_ptr<CFigureObject> built = builder.TakeFigure();
  if (figures::RecordKindOf(record.data()) == FigureKind::Composite) {
    // A figure the carried data takes past 28000 bytes, or no memory for
    // it, answers its code like a builder's failure.
    try {
      // The cast relies on the builder making a composite; a Build that yields another kind of
      // figure must not reach this line.
      static_cast<CCompositeFigure*>(built.get())
          ->CopyAttachedBlocks(record.data(), CLineSpecialFigure::kCarriedBlocks);
    } catch (const CSprException& e) {
      // The exception ends here as a returned code, so the error state it left is cleared as well.
      SprClearErrorState();
      return e.Number();
    }
  }
  const int page = GetTarget()->GetPage();
  if (!document->RewriteFigure(&GetTarget()->GetPageSet(), page, n, built->GetRecord())) {
    return kNotBuiltCode;
  }
  return 0;
}

shared::DocumentErrorCode CRoadEffectCommand::Build(DrawnSpecialFigureBuilder& builder,
                                                    const uint8_t* leaf) {
  // Two bytes of size, then four of pattern bits, low byte first: size 8 with bits 0xF0F0 gives 08
  // 00 F0 F0 00 00.
  std::array<uint8_t, 6> userStyle{};
  shared::PutU16LE(userStyle.data(), pattern_.size);
  shared::PutU32LE(userStyle.data() + 2, pattern_.bits);
  return builder.BuildRoad(leaf, GetWidth(), static_cast<uint32_t>(GetColour()), lineStyle_,
                           userStyle.data());
}

shared::DocumentErrorCode CRailEffectCommand::Build(DrawnSpecialFigureBuilder& builder,
                                                    const uint8_t* leaf) {
  return builder.BuildRail(leaf, tieRatio_, GetWidth(), static_cast<uint32_t>(GetColour()));
}

shared::DocumentErrorCode CPrivateRailEffectCommand::Build(DrawnSpecialFigureBuilder& builder,
                                                           const uint8_t* leaf) {
  // The width comes before the tie ratio here, while BuildRail takes them the other way round.
  return builder.BuildPrivateRail(leaf, GetWidth(), tieRatio_, railWidth_,
                                  static_cast<uint32_t>(GetColour()));
}

// Adds a record with the command's parameters in place of the base's generic group; without an
// undo manager, or when the caller owns the group, nothing is recorded.
void CRoadEffectCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  undo->AddRecord(std::make_unique<CRoadEffectUndo>(GetWidth(), GetColour(), lineStyle_, pattern_));
}

void CRailEffectCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  undo->AddRecord(std::make_unique<CRailEffectUndo>(GetWidth(), GetColour(), tieRatio_));
}

void CPrivateRailEffectCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  undo->AddRecord(
      std::make_unique<CPrivateRailEffectUndo>(GetWidth(), GetColour(), railWidth_, tieRatio_));
}
