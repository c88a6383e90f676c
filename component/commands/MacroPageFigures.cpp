// The commands that move figure data values between macros and the pages
// of the document: counting, reading and inserting the figures of a page,
// drawing a value into the views without storing it, and the children and
// the name of a composite value.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/AppendFiguresUndo.h"
#include "figures/CompositeFigure.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlDoc.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

using namespace macro_record;

constexpr int32_t kErrLeadingMarkedFigure = 0x202123B;
constexpr int kCompositeKind = static_cast<int>(shared::FigureKind::Composite);
// The composite's name: its attached data block 1, at most 16 bytes of
// 8-bit text; read back through a buffer of 63 bytes.
constexpr int kCompositeNameKey = 1;
constexpr size_t kCompositeNameMaxBytes = 16;
constexpr int kCompositeNameBuffer = 63;

FDMRECT BoundsRect(const uint8_t* bounds) {
  return {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
          shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
          shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
}

}  // namespace

int CMacroCommandSet::ReadPageArgument(int16_t i) const {
  const char16_t* text = args_->GetString(i);
  if (!text) Raise(kErrBadArgument);
  return ParsePageArgument(text);
}

// 124.
void CMacroCommandSet::GetFigureCount() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int slot = ReadPageArgument(0);
  result_->SetShort(static_cast<int16_t>(document_->GetFigureCount(slot)));
}

// 348.
void CMacroCommandSet::GetFigureOnPage() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  const int slot = ReadPageArgument(0);
  const int32_t n = args_->GetLong(1);
  if (n < 1 || n > document_->GetFigureCount(slot)) Raise(kErrBadArgument);
  // A document run embedded keeps its container's figure hidden from
  // macros, as the save command saves such a document only as a copy.
  if (document_->IsRunEmbedded() &&
      n == document_->CountLeadingMarkedFigures(document_->GetPageSet(), slot) + 1) {
    Raise(kErrLeadingMarkedFigure);
  }
  const std::unique_ptr<CFigureObject> figure =
      document_->LoadFigureObject(&document_->GetPageSet(), slot, n - 1, FDM_PART_WHOLE);
  if (!figure) Raise(kErrOutOfMemory);
  ScriptObjectRef value(NewFigureData(figure->GetRecord()));
  result_->SetObject(value.get());
}

// 428: inserted before the last figure, only the figure's rectangle is
// repainted; appended, the figure is drawn into the panes that show it.
void CMacroCommandSet::InsertFigureOnPage() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  std::vector<uint8_t> record(kFigureBufferBytes);
  if (!ReadFigureArg(0, record.data())) Raise(kErrBadArgument);
  const int slot = ReadPageArgument(1);
  const int count = document_->GetFigureCount(slot);
  int index = count;
  if (!args_->IsMissing(2)) {
    const int32_t position = args_->GetLong(2);
    if (position < 1) Raise(kErrBadArgument);
    if (position <= count) index = position - 1;
  }
  RequireTargetPane();
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(document_->GetStore(), record.data(), bounds, 0)) {
    RaiseFigureStoreError();
  }
  if (!TouchesWorkArea(bounds)) Raise(kErrOutsideWorkArea);
  const std::unique_ptr<OwnOleItem> item = GiveOwnOleItem(record.data());
  if (!document_->InsertFigure(slot, index, record.data())) RaiseFigureStoreError();
  item->Keep();
  if (undoManager_->AddRecord(std::make_unique<CInsertFigureUndo>(static_cast<int16_t>(slot),
                                                                  static_cast<int16_t>(index)))) {
    undoManager_->EndGroup();
  }
  if (CSelectionManager* selection = document_->GetSelectionManager()) {
    selection->HideSelection();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->CommitWorkingSelection(1, 1);
  }
  if (index < count) {
    if (AutoRedrawOn()) {
      document_->InvalidateAllPanes(BoundsRect(bounds));
      UpdateAllPaneWindowsIfAuto();
    }
    return;
  }
  const std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(document_, record.data());
  if (!figure) Raise(kErrOutOfMemory);
  DrawNewFigureInPanes(figure->GetRecord(), slot, bounds);
}

// 190: drawn straight into every pane that shows the page; nothing is
// stored or undoable.
void CMacroCommandSet::DrawFigureInViews() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  if (document_->GetApp()->Settings().updating == 0) return;
  const int slot = ReadPageArgument(0);
  std::vector<uint8_t> record(kFigureBufferBytes);
  if (!ReadFigureArg(1, record.data())) Raise(kErrBadArgument);
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  FdmGetFigureBounds(document_->GetStore(), record.data(), bounds, 0);
  const std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(document_, record.data());
  if (!figure) Raise(kErrOutOfMemory);
  const uint8_t* records[] = {figure->GetRecord()};
  try {
    for (POSITION v = OleUtlGetFirstViewPosition(document_); v;) {
      auto* view = dynamic_cast<CDravView*>(OleUtlGetNextView(document_, v));
      if (!view) continue;
      for (POSITION p = view->GetFirstPanePosition(); p;) {
        CEditPane* pane = view->GetNextPane(p);
        if (pane && pane->GetCurrentPage() == slot) pane->DrawRecordsNow(records, 1, 0);
      }
    }
  } catch (const CException&) {
    Raise(kErrNoTarget);
  }
}

std::unique_ptr<CCompositeFigure> CMacroCommandSet::CompositeObjectOf(
    const std::vector<uint8_t>& record) const {
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, record.data());
  auto* composite = dynamic_cast<CCompositeFigure*>(figure.get());
  if (!composite) Raise(kErrNoTarget);
  figure.release();
  return std::unique_ptr<CCompositeFigure>(composite);
}

// 349: the child carries the composite's plane.
void CMacroCommandSet::GetCompositeChild() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kCompositeKind);
  const int32_t n = args_->GetLong(1);
  if (n < 1 || n > shared::ReadU16LE(record.data() + kChildCountAt)) Raise(kErrBadArgument);
  const std::unique_ptr<CCompositeFigure> composite = CompositeObjectOf(record);
  std::vector<uint8_t> child(kFigureBufferBytes);
  if (!composite->CopyChild(static_cast<int16_t>(n - 1), child.data())) Raise(kErrBadArgument);
  child[figures::kPlaneAt] = record[figures::kPlaneAt];
  ScriptObjectRef value(NewFigureData(child.data()));
  result_->SetObject(value.get());
}

// 429: the composite with the child inserted at the position, or appended
// when the position is omitted or at or past the count.
void CMacroCommandSet::InsertIntoComposite() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  std::vector<uint8_t> child = ReadFigureArgOfKind(kAnyFigureKind, 0);
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kCompositeKind, 1);
  const int count = shared::ReadU16LE(record.data() + kChildCountAt);
  int index = count;
  if (!args_->IsMissing(2)) {
    const int32_t position = args_->GetLong(2);
    if (position < 1) Raise(kErrBadArgument);
    if (position <= count) index = position - 1;
  }
  const std::unique_ptr<CCompositeFigure> composite = CompositeObjectOf(record);
  // The composite keeps the frame: it takes an item of its own, so that
  // the value passed in and the composite stay apart.
  const std::unique_ptr<OwnOleItem> item = GiveOwnOleItem(child.data());
  if (!composite->InsertChild(static_cast<int16_t>(index), child.data(), 0)) Raise(kErrNoTarget);
  ScriptObjectRef value(NewFigureData(composite->GetRecord()));
  item->Keep();
  result_->SetObject(value.get());
}

// 303.
void CMacroCommandSet::SetCompositeName() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  std::vector<uint8_t> record = ReadFigureArgOfKind(kCompositeKind);
  const char16_t* name = args_->GetString(1);
  const std::optional<std::string> bytes = win::WideToAnsi(name ? name : u"");
  if (!bytes || bytes->size() > kCompositeNameMaxBytes) Raise(kErrBadArgument);
  if (!FdmSetFigureData(document_->GetStore(), record.data(), kCompositeNameKey, bytes->data(),
                        static_cast<int>(bytes->size()))) {
    Raise(kErrNoTarget);
  }
  ScriptObjectRef value(NewFigureData(record.data()));
  result_->SetObject(value.get());
}

// 350: a composite without a name gives the empty text.
void CMacroCommandSet::GetCompositeName() {
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kCompositeKind);
  char buffer[kCompositeNameBuffer] = {};
  const int length = FdmGetFigureData(document_->GetStore(), record.data(), kCompositeNameKey,
                                      buffer, kCompositeNameBuffer);
  // The store answers the block's whole length; only the buffer was filled.
  const std::string bytes(buffer, static_cast<size_t>(std::clamp(length, 0, kCompositeNameBuffer)));
  result_->SetString(win::AnsiToWide(bytes).value_or(std::u16string()));
}
