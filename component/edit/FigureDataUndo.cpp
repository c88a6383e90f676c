/*
 * Keeps the former group texts of the selected figures and writes them back on undo. Attach fills
 * one entry of former texts for each figure of state 0, and UndoChange pairs the entries with the
 * same figures by index. Both directions go through CGroupInfoCommand: undo with the entries, redo
 * with the values first given.
 */
#include "edit/FigureDataUndo.h"

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// The page that holds the figures reference figures refer to.
constexpr int kReferredPage = 0;

using Record = std::vector<uint8_t>;

bool ReadWhole(CDravDoc* document, int page, int n, Record& record) {
  record.assign(CDravDoc::kCompositeRecordBytes, 0);
  return document->ReadFigure(page, n, record.data(), static_cast<int>(record.size()),
                              FDM_PART_WHOLE) != 0;
}

// The text of the key as stored, byte for byte; empty without a block.
std::string TextOf(HFDM store, const Record& record, int key) {
  const int length = FdmGetFigureData(store, record.data(), key, nullptr, 0);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  FdmGetFigureData(store, record.data(), key, text.data(), length);
  return text;
}

}  // namespace

int CFigureDataUndo::Attach(CDravDoc* document) {
  if (!CaptureSelection(document, kBefore)) return 0;
  HFDM store = document->GetStore();
  former_.assign(static_cast<size_t>(GetStateCount(kBefore)), GroupInfoValues{});
  Record record;
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    if (!ReadWhole(document, GetStatePage(kBefore), GetFigureNumber(kBefore, i), record)) {
      // An unreadable figure empties the whole list, so that no half-filled one stays behind a
      // failed Attach.
      former_.clear();
      return 0;
    }
    // The kind is taken before record is overwritten with the figure referred to, whose texts are
    // the ones a reference shows.
    const shared::FigureKind kind = figures::RecordKindOf(record.data());
    if (kind == shared::FigureKind::Reference &&
        !ReadWhole(document, kReferredPage,
                   shared::ReadU16LE(record.data() + figures::kReferenceSourceAt), record)) {
      former_.clear();
      return 0;
    }
    // A plain figure has no texts: the empty ones take the wrapping off.
    const bool carries =
        kind == shared::FigureKind::Composite || kind == shared::FigureKind::Reference;
    // A key that was not given stays unset in former, which tells it apart from a text that was
    // empty.
    auto keep = [&](const std::optional<std::string>& given, std::optional<std::string>& former,
                    int key) {
      if (given) former = carries ? TextOf(store, record, key) : std::string();
    };
    GroupInfoValues& f = former_[static_cast<size_t>(i)];
    keep(values_.groupName, f.groupName, figures::kGroupNameKey);
    keep(values_.groupText, f.groupText, figures::kGroupInfoKey);
    keep(values_.figureMacro, f.figureMacro, figures::kFigureMacroKey);
    keep(values_.editMacro, f.editMacro, figures::kEditMacroKey);
  }
  return 1;
}

int CFigureDataUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    // The former texts differ from figure to figure, so the selection is narrowed to one figure
    // for each command.
    selection->RemoveAll();
    if (!selection->AddFigure(GetFigureNumber(kBefore, i), kItemAtHead, 1)) return 0;
    CGroupInfoCommand command(document, former_[static_cast<size_t>(i)]);
    command.SetTarget(selection);
    if (command.Run(nullptr, 1) != 1) return 0;
  }
  // The loop leaves one figure selected; this brings back the whole selection of state 0.
  return BuildSelection(document, kBefore, selection) ? 1 : 0;
}

int CFigureDataUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CGroupInfoCommand command(document, values_);
  command.SetTarget(selection);
  return command.Run(nullptr, 1);
}
