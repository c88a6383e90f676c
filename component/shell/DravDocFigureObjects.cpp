// The document's side of the figure objects: the store error they raise and
// the attribute readers that build an object for fills and composites.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DocumentTextRelayout.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "edit/engines/GroupNameWriter.h"
#include "view/errors/LibraryErrors.h"
#include "geometry/PlaneMasks.h"
#include "geometry/TraceSmoother.h"
#include "bwfdm/FdmStore.h"
#include "shared/Binding.h"
#include "shared/FigureKind.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace {

// Looks only at the low byte of the kind word and reads it without a null check, so each reader
// below tests record first. The int result is compared with FigureKind values cast to int.
int DravDocRecordKind(const uint8_t* record) {
  return record[figures::kKindWordAt] & shared::kFigureKindMask;
}

// For these two kinds the attribute readers build a CFigureObject from the record and ask that.
// The dot reader makes its own, narrower choice.
bool AnswersThroughObject(int kind) {
  return kind == static_cast<int>(shared::FigureKind::Fill) ||
         kind == static_cast<int>(shared::FigureKind::Composite);
}

// The head of a composite read to learn its subtype and special type.
constexpr int kCompositeHeadParts = FDM_PART_RECORD;

}  // namespace

void CDravDoc::RaiseLastStoreError() { RaiseFigureStoreError(store_); }

void CDravDoc::PostViewCommand(uint16_t command) {
  // Posted, not sent: the caller goes on before the command runs. With no view that has a window
  // the command is dropped silently.
  if (CDravView* view = ViewWithWindow()) ::PostMessageW(view->m_hWnd, WM_COMMAND, command, 0);
}

CShapeInfo* CDravDoc::GetShapeInfo() {
  if (!shapeInfo_) shapeInfo_ = shared::CreateBoundObject<CShapeInfo>();
  // Set on each call, not only at creation, so the kept object points at this document whenever it
  // is handed out.
  shapeInfo_->m_pDocument = this;
  return shapeInfo_;
}

bool CDravDoc::SnapPointInActivePane(FDMPOINT* point, uint32_t kinds) {
  CEditPane* pane = GetActiveViewPane();
  if (!point || !pane) return false;
  // The kinds hold for this one search, also when it raises.
  struct KindsReset {
    // The reset puts the kinds back to 0, not to what they were before. It is armed before
    // SetSnapKinds, so it also runs if that call raises.
    CEditPane* pane;
    ~KindsReset() { pane->SetSnapKinds(0); }
  } reset{pane};
  pane->SetSnapKinds(kinds);
  // The search works on a copy, so the caller's point keeps its value when nothing is snapped to.
  POINT snapped{point->x, point->y};
  if (!pane->SnapPoint(&snapped, GetCurrentMode(), 1, 0)) return false;
  *point = FDMPOINT{snapped.x, snapped.y};
  return true;
}

bool CDravDoc::ScreenMmToDocLength(double millimetres, int32_t* out) const {
  CEditPane* pane = GetActiveViewPane();
  if (!out || !pane) return false;
  *out = pane->ScreenMmToDocLength(millimetres);
  return true;
}

bool CDravDoc::GetTraceSettings(TraceSettingsRecord* out) const {
  if (!out) return false;
  *out = {traceFitting_[0], traceFitting_[1], traceFitting_[2], traceFitting_[3], traceFitting_[4]};
  return true;
}

void CDravDoc::SetTraceSettings(const TraceSettingsRecord& settings) {
  // The order here must match the indexes GetTraceSettings reads: 0 unit mode, 1 second mode, 2
  // precision, 3 smoothness, 4 length.
  traceFitting_ = {settings.unitMode, settings.secondMode, settings.precision, settings.smoothness,
                   settings.length};
}

bool CDravDoc::SelectionPaneDocLengths(int32_t* width, int32_t* height, int16_t* zoom) {
  CEditPane* pane = GetActiveViewPane();
  // Width and height are both input and output: they arrive as client lengths and leave as
  // document lengths, so calling twice on the same variables would convert twice. Zoom is output
  // only.
  if (!width || !height || !zoom || !pane) return false;
  *width = pane->ClientToDocLengthX(*width);
  *height = pane->ClientToDocLengthY(*height);
  *zoom = pane->GetZoom();
  return true;
}

BOOL CDravDoc::GetLineAttributes(const uint8_t* record, CBorder* border, int* present) {
  if (!record || !border) {
    if (present) *present = 0;
    return FALSE;
  }
  if (!AnswersThroughObject(DravDocRecordKind(record))) {
    // The other kinds are read straight from the record's bytes, with no object built.
    return figures::ReadLineAttributes(record, border, present);
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(this, record);
  if (!figure) return FALSE;
  figure->GetBorder(border, present);
  // TRUE says only that an object was built and asked; what it found is in border and present.
  return TRUE;
}

BOOL CDravDoc::GetDotAttributes(const uint8_t* record, figures::DotAttributes* dots, int* present) {
  if (!record || !dots) {
    if (present) *present = 0;
    return FALSE;
  }
  // Only a composite needs the object here. A fill, which GetLineAttributes and GetFillAttributes
  // send through an object, goes to the record reader instead.
  if (DravDocRecordKind(record) != static_cast<int>(shared::FigureKind::Composite)) {
    return figures::ReadDotAttributes(record, dots, present);
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(this, record);
  if (!figure) return FALSE;
  return figure->GetDotAppearance(dots, present);
}

BOOL CDravDoc::GetFillAttributes(const uint8_t* record, CInterior* interior, int* present) {
  // Cleared before the checks, so the early returns below all report that nothing is present.
  if (present) *present = 0;
  if (!record || !interior) return FALSE;
  // A kind that is neither fill nor composite succeeds with present at 0 and interior untouched,
  // so callers must look at present and not just at the return value.
  if (!AnswersThroughObject(DravDocRecordKind(record))) return TRUE;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(this, record);
  if (!figure) return FALSE;
  return figure->GetInterior(interior, present);
}

// Gives the caller an object that owns its copy of the record, or null. A whole-figure request
// first tries a single read into a fixed buffer; other part choices, and a whole read that fails,
// ask for the size first and then read.
std::unique_ptr<CFigureObject> CDravDoc::LoadFigureObject(const shared::PageSetRecord* pageSet,
                                                          int page, int index, int parts) {
  if (!pageSet) return nullptr;
  if (parts == FDM_PART_WHOLE) {
    // One read gives the whole record, its kind and a composite's head:
    // the store is asked once per figure instead of two or three times.
    // Plain bytes: a thread-local object with a destructor would keep the
    // library from being unloaded.
    thread_local std::array<uint8_t, kCompositeRecordBytes> whole;
    uint32_t copied = 0;
    if (ReadFigureFrom(pageSet, page, index, whole.data(), static_cast<int>(whole.size()), parts,
                       &copied)) {
      const shared::FigureKind kind = figures::RecordKindOf(whole.data());
      const bool composite = kind == shared::FigureKind::Composite;
      // Subtype and special type are taken from the record only for a composite; other kinds pass
      // 0 for both.
      std::unique_ptr<CFigureObject> figure = CreateFigureObject(
          this, static_cast<int>(kind), composite ? whole[figures::kCompositeSubtypeAt] : 0,
          composite ? GetCompositeFigureType(whole.data()) : 0);
      const auto size = static_cast<int>(copied);
      // The read has succeeded by now, so a failure here ends the load and does not fall back to
      // the measured way.
      if (!figure || !figure->ReserveRecord(size, parts)) return nullptr;
      // Copies only the bytes this read delivered, since the rest of the buffer may hold an
      // earlier figure. Nothing between the read and this copy may load another whole figure on
      // the same thread, or the buffer would change underneath.
      std::copy_n(whole.data(), copied, figure->GetRecord());
      return figure;
    }
    // A figure that is missing or does not fit the buffer takes the
    // measured way below, which answers for it as before.
  }
  FDMPAGESET set = ToStorePageSet(*pageSet);
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store_, &set, page, index, &kind, &size) || size <= 0) return nullptr;
  int subtype = 0;
  int specialType = 0;
  if (kind == static_cast<int>(shared::FigureKind::Composite)) {
    std::vector<uint8_t> head(shared::kMaxCompositeBytes);
    // The subtype and special type must be known before the object can be created, so a composite
    // is read twice on this way: its head here, then the requested parts.
    if (!ReadFigureFrom(pageSet, page, index, head.data(), static_cast<int>(head.size()),
                        kCompositeHeadParts)) {
      return nullptr;
    }
    subtype = head[figures::kCompositeSubtypeAt];
    specialType = GetCompositeFigureType(head.data());
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObject(this, kind, subtype, specialType);
  // The order matters: the object must exist before it can reserve, and GetRecord must have room
  // for size bytes before the read fills it. On failure the unique_ptr frees the object.
  if (!figure || !figure->ReserveRecord(size, parts) ||
      !ReadFigureFrom(pageSet, page, index, figure->GetRecord(), size, parts)) {
    return nullptr;
  }
  return figure;
}

namespace {

// Without a NUL, find gives npos and the whole string is kept. For example, the five bytes a, b,
// NUL, c, d become "ab".
std::string UpToNul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

// A figure that is not the only one selected, or carries no group part,
// leaves an empty name or text.
void CDravDoc::TakeSelectedGroupTexts() {
  FigureRecordTool tool(store_);
  tool.Bind(this);
  std::string name;
  std::string text;
  tool.GetGroupItem(&name);
  tool.GetGroupBlock(&text);
  CEditSetup* setup = GetEditSetup();
  // The name and text are cut at the first NUL, so padding or leftover bytes after it do not reach
  // the edit setup.
  setup->m_groupName = UpToNul(name);
  setup->m_groupText = UpToNul(text);
}

void CDravDoc::WriteGroupTexts(uint8_t* record) {
  const CEditSetup* setup = app_->FindEditSetup();
  // Without an edit setup there are no texts to write and the record stays as it is.
  if (!setup) return;
  GroupNameWriter(store_, setup->m_groupName, setup->m_groupText).Write(record);
}

std::unique_ptr<SpecialFigureTextRelayout> CDravDoc::StartTextRelayout() {
  auto relayout = std::make_unique<DocumentTextRelayout>(this);
  // When Begin refuses, the relayout object is destroyed on return and the caller gets null;
  // otherwise the caller owns the started relayout.
  if (!relayout->Begin()) return nullptr;
  return relayout;
}

int CDravDoc::GetTextScalingMode() const { return app_->Settings().repeatModeWord; }
