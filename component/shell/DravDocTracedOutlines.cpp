// The selection's picture for the core's tracing, and the traced outlines
// placed back as polylines where the selection was.
#include <algorithm>
#include <cmath>

#include "edit/ChamferAllCommand.h"
#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureRecord.h"
#include "view/errors/LibraryErrors.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/TracedOutlines.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "bwfdm/FdmStore.h"

namespace {

// The polyline record of a traced outline.
constexpr uint16_t kPolylineKindWord = 0x6006;
constexpr int kPolylineHeadBytes = figures::kListPointsAt;
constexpr int kPointBytes = 8;
// A current selection without figures.
constexpr shared::DocumentErrorCode kErrNoSelectedFigures = 0x2020E94;
// The undo category of the placement (the text-frame commands' own).
constexpr int kTracedOutlinesCategory = 49;

std::vector<uint8_t> PolylineRecord(const std::vector<POINT>& points, uint8_t plane) {
  std::vector<uint8_t> record(kPolylineHeadBytes + kPointBytes * points.size(), 0);
  uint8_t* r = record.data();
  r[figures::kPlaneAt] = plane;
  shared::PutU16LE(r + figures::kKindWordAt, kPolylineKindWord);
  shared::PutU16LE(r + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(r + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(r + kPolylineHeadBytes + kPointBytes * i, points[i].x);
    shared::PutI32LE(r + kPolylineHeadBytes + kPointBytes * i + 4, points[i].y);
  }
  return record;
}

}  // namespace

// The corner operation of the given type with the edit setup's chamfer
// way and size, run on every vertex of the selection; false when it cannot
// run.
bool CDravDoc::RunAllPointsChamfer(int16_t type) {
  const CornerOperation operation{type, GetEditSetup()->m_chamferWay,
                                  GetEditSetup()->m_chamferSize};
  if (!selection_ || !CChamferAllCommand::IsSupported(operation)) return false;
  CChamferAllCommand command(this, operation);
  return selection_->ExecuteCommand(command, nullptr) == 1 && command.GetResult() == 0;
}

// Not built yet: waits for the bitmap library's pictures. Until then the
// selection's picture is described by the size it has at one pixel per
// document unit, and no picture handle is handed out.
uint32_t CDravDoc::TakeSelectionPicture(int32_t* width, int32_t* height, int16_t* plane) {
  if (!selection_ || !selection_->GetSelection(CSelectionManager::kCurrentSlot)) return 0;
  if (selection_->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
    ThrowDocumentError(kErrNoSelectedFigures);
  }
  const FDMRECT region = selection_->GetSelectionRegion(CSelectionManager::kCurrentSlot);
  *width = region.right - region.left + 1;
  *height = region.bottom - region.top + 1;
  *plane = 1;
  CSelectionItem* first = selection_->GetFirstItem(CSelectionManager::kCurrentSlot);
  const int page = selection_->GetSelectionPage(CSelectionManager::kCurrentSlot);
  std::vector<uint8_t> head(FDM_HEAD_BYTES);
  if (first &&
      ReadFigure(page, first->GetNumber(), head.data(), FDM_HEAD_BYTES, FDM_PART_HEAD) > 0) {
    *plane = head[figures::kPlaneAt];
  }
  return 0;
}

void CDravDoc::PlaceTracedOutlines(const TracedOutlines& outlines, int32_t width, int32_t height,
                                   int16_t plane) {
  if (outlines.nodes.empty() || width <= 0 || height <= 0) return;
  if (!selection_ || !undo_) return;
  const int slot = CSelectionManager::kCurrentSlot;
  if (!selection_->GetSelection(slot)) return;
  const int page = selection_->GetSelectionPage(slot);
  CSelectionItem* first = selection_->GetFirstItem(slot);
  const int replaced = outlines.keep == 0 && first ? first->GetNumber() : -1;
  const FDMRECT region = selection_->GetSelectionRegion(slot);
  const double sx = double(region.right - region.left + 1) / width;
  const double sy = double(region.bottom - region.top + 1) / height;
  const auto planeByte = static_cast<uint8_t>(plane);

  std::vector<std::vector<uint8_t>> figures;
  for (const std::vector<POINT>& node : outlines.nodes) {
    if (node.empty()) continue;
    std::vector<POINT> placed;
    for (const POINT& p : node) {
      // Traced points come from the caller: one that lands outside the
      // 32-bit coordinates raises the overflow error before a figure changes.
      placed.push_back(POINT{RoundToInt32(region.left + std::round(p.x * sx)),
                             RoundToInt32(region.top + std::round(p.y * sy))});
    }
    figures.push_back(PolylineRecord(placed, planeByte));
  }
  if (figures.empty()) return;
  if (outlines.grouping == 1) {
    std::vector<std::vector<uint8_t>> composites;
    std::vector<uint8_t> composite(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(composite.data());
    auto children = [&] {
      return shared::ReadU16LE(composite.data() + figures::kCompositeCountAt);
    };
    auto flush = [&] {
      composite[figures::kPlaneAt] = planeByte;
      const uint16_t length = shared::ReadU16LE(composite.data() + figures::kLengthAt);
      composites.emplace_back(composite.begin(), composite.begin() + length);
      figures::InitCompositeRecord(composite.data());
    };
    for (const std::vector<uint8_t>& figure : figures) {
      if (figures::AppendCompositeChild(store_, composite.data(), figure.data())) continue;
      if (children() == 0) continue;
      flush();
      figures::AppendCompositeChild(store_, composite.data(), figure.data());
    }
    if (children() > 0) flush();
    figures = std::move(composites);
    if (figures.empty()) return;
  }

  // The group keeps the working selection as it is when it opens (the
  // figure replaced) and when it closes (the new figures).
  if (replaced >= 0) {
    selection_->CopySlot(CSelectionManager::kWorkingSlot, slot);
  } else {
    selection_->ClearSlot(CSelectionManager::kWorkingSlot);
  }
  undo_->BeginGroup(kTracedOutlinesCategory, nullptr);
  try {
    const int before = GetFigureCount(page);
    for (std::vector<uint8_t>& figure : figures) {
      if (!AppendFigure(page, figure.data())) RaiseFigureStoreError(store_);
    }
    if (replaced >= 0) DeleteFigure(page, replaced);
    const int firstNew = replaced >= 0 && replaced < before ? before - 1 : before;
    selection_->ClearSlot(CSelectionManager::kWorkingSlot);
    for (size_t i = 0; i < figures.size(); ++i) {
      selection_->AddToWorkingSelection(static_cast<int16_t>(page), firstNew + static_cast<int>(i));
    }
  } catch (...) {
    undo_->AbortGroup();
    throw;
  }
  undo_->EndGroup();
  selection_->CommitWorkingSelection(0, 1);
  selection_->ShowSelectionOverlay();
  InvalidatePanesOfPage(page, region);
}
