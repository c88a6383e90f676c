/*
 * Replaces the figures of the target, each at its own number and on its own plane, by a picture
 * loaded from a file, a reference to a master figure or a newly built shape. PrepareTargets first
 * drops figures without extent, after asking. Execute then prepares the replacement once and, for
 * each target, reads it, deletes it and inserts the replacement; the derived commands supply these
 * steps. ReadTarget has to run before the delete, because the later steps work from what it kept:
 * the header behind TargetRect, the centre and angle, or the extent and attributes.
 * FreeReplacement ends the run on success, failure and exception alike.
 */
#include "edit/ReplaceFiguresCommand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/CommandRecords.h"
#include "edit/WaitGuidance.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceFigure.h"
#include "figures/ReferenceRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/Selection.h"
#include "interaction/SelectionSummary.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/HelperLibraries.h"
#include "shell/services/DocumentError.h"
#include "view/errors/LibraryErrors.h"

namespace {

using shared::FigureKind;

constexpr int kTargetKindAt = 4;
// The header holds its edges as left, right, top, bottom, whereas FDMRECT and the frame rectangle
// run left, top, right, bottom. Map them edge by edge; a block copy would swap right and top.
constexpr int kHeaderLeftAt = 6;
constexpr int kHeaderRightAt = 10;
constexpr int kHeaderTopAt = 14;
constexpr int kHeaderBottomAt = 18;
constexpr uint8_t kGroupInformationBits = 0x0F;
// An offset into a whole composite record. In the figure header the same number, 18, is the bottom
// edge.
constexpr int kGroupInformationAt = 18;
constexpr int kMasterSlot = 0;
constexpr int kFirstLoadedPage = 1;
// Scales are computed as factors and handed to SetReference in percent: 0.5 becomes 50.
constexpr double kPercent = 100.0;
constexpr int kAskButtons = 1;
constexpr int kAskDefault = 1;
// A full turn in the store's angle units.
constexpr double kFullTurn = 23040.0;

int32_t HeaderI32(const uint8_t* header, int at) { return shared::ReadI32LE(header + at); }

FDMRECT RectOfHeader(const uint8_t* header) {
  return FDMRECT{HeaderI32(header, kHeaderLeftAt), HeaderI32(header, kHeaderTopAt),
                 HeaderI32(header, kHeaderRightAt), HeaderI32(header, kHeaderBottomAt)};
}

FDMRECT RectOfBounds(const uint8_t* bounds) {
  return FDMRECT{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
}

GeoRect ToGeo(const FDMRECT& r) { return GeoRect{r.left, r.top, r.right, r.bottom}; }
FDMRECT FromGeo(const GeoRect& r) { return FDMRECT{r.left, r.top, r.right, r.bottom}; }

// One missing dimension is enough: an extent from 0 to 100 across with top and bottom both 40
// counts as empty, so an exactly level line does too.
bool EmptyExtent(const FDMRECT& r) { return r.left == r.right || r.top == r.bottom; }

}  // namespace

shared::DocumentErrorCode ConversionLibraryError(int32_t kind) {
  return MapConversionError(kind, false);
}

// The base walk.

int CReplaceFiguresCommand::PrepareTargets() {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!target) return kPrepareFailed;
  HFDM store = document->GetStore();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  // Figures without extent are only collected during the walk. They leave the target after the
  // last question, so an answer that ends the command leaves the target unchanged.
  std::vector<int> degenerate;
  bool askedDegenerate = false;
  bool askedGroups = false;
  std::vector<uint8_t> record;
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    if (*it < 0) return kPrepareFailed;
    if (!attribute_walk::ReadWhole(document, pageSet, page, *it, &record)) {
      document->RaiseLastStoreError();
    }
    bool empty = false;
    // The derived command chooses the test: either the geometry of the whole record is examined,
    // or the rectangle stored in the figure header is taken as it stands.
    if (UsesComputedBounds()) {
      empty = figures::IsDegenerateFigure(store, record.data());
    } else {
      std::array<uint8_t, kHeaderBytes> header{};
      const FDMPAGESET set = ToStorePageSet(pageSet);
      if (!FdmSelectPage(store, &set, page) || !FdmReadFigureHeader(store, *it, header.data())) {
        document->RaiseLastStoreError();
      }
      empty = EmptyExtent(RectOfHeader(header.data()));
    }
    if (empty) {
      // Asked at the first such figure only; going on covers the later ones as well.
      if (!askedDegenerate &&
          document->FireInquire(kAskDegenerate, kAskButtons, kAskDefault) != kAnswerGoOn) {
        return kPrepareQuietEnd;
      }
      askedDegenerate = true;
      degenerate.push_back(*it);
      continue;
    }
    // A composite is replaced as a whole, so the user is asked once before group information is
    // lost with it. Composites without extent do not get here, since they were passed over above.
    if (figures::RecordKindOf(record.data()) == FigureKind::Composite &&
        (record[kGroupInformationAt] & kGroupInformationBits) != 0 && !askedGroups) {
      if (document->FireInquire(kAskGroupInformation, kAskButtons, kAskDefault) != kAnswerGoOn) {
        return kPrepareQuietEnd;
      }
      askedGroups = true;
    }
  }
  if (!degenerate.empty()) {
    // The numbers were collected from the last item to the first, so they are removed in that
    // order too.
    for (int number : degenerate) target->RemoveFigure(number);
    target->InvalidateCaches();
  }
  return CEditCommand::PrepareTargets();
}

// Fills targetHeader_ for one target. Overrides call this first and then refine or add to what it
// read.
void CReplaceFiguresCommand::ReadTarget(int number) {
  CDravDoc* document = GetDocument();
  const FDMPAGESET set = ToStorePageSet(GetTarget()->GetPageSet());
  if (!FdmSelectPage(document->GetStore(), &set, GetTarget()->GetPage()) ||
      !FdmReadFigureHeader(document->GetStore(), number, targetHeader_.data())) {
    document->RaiseLastStoreError();
  }
}

// Valid only after ReadTarget for the current target. For a reference figure the edges may have
// been rewritten to those of the unturned figure.
FDMRECT CReplaceFiguresCommand::TargetRect() const { return RectOfHeader(targetHeader_.data()); }

void CReplaceFiguresCommand::InsertAt(int number, uint8_t* record) {
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  if (!GetDocument()->InsertFigureTo(&pageSet, GetTarget()->GetPage(), number, record)) {
    GetDocument()->RaiseLastStoreError();
  }
}

int CReplaceFiguresCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  int result = 0;
  try {
    // A replacement that cannot be prepared leaves the result at 0 with no figure deleted; the
    // cleanup and SetResult below still run.
    if (PrepareReplacement()) {
      std::vector<int> numbers;
      // The numbers are copied out first, so the walk does not depend on the target's item list
      // while figures are deleted and inserted.
      for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
      result = 1;
      for (auto it = numbers.rbegin(); it != numbers.rend() && result; ++it) {
        if (*it < 0) {
          result = 0;
          break;
        }
        ReadTarget(*it);
        std::vector<uint8_t> record;
        // The plane is taken from the record while the figure still exists. An unreadable record
        // does not stop the replacement, which then goes on the fallback plane.
        const uint8_t plane = attribute_walk::ReadWhole(document, pageSet, page, *it, &record)
                                  ? record[figures::kPlaneAt]
                                  : figures::kFallbackPlane;
        // Deleting and inserting at the same number keeps the figure count and the numbers of the
        // other figures as they were, so the numbers still to be visited stay right. The first
        // failure ends the walk.
        if (!document->DeleteFigureFrom(&pageSet, page, *it) || !InsertReplacement(*it, plane)) {
          result = 0;
        }
      }
      if (result) target->InvalidateCaches();
    }
  } catch (...) {
    // What was prepared is released before the exception goes on to the caller; SetResult is not
    // reached on this path.
    FreeReplacement();
    throw;
  }
  FreeReplacement();
  // The host's request reads the result word to learn whether the
  // figures were replaced.
  SetResult(result);
  return result;
}

// Images from files.

CReplaceWithImageCommand::CReplaceWithImageCommand(CDravDoc* document, std::u16string path, int fit)
    : CReplaceFiguresCommand(document), path_(std::move(path)), fit_(fit) {}

// Covers a command destroyed without a completed run. After Execute there is nothing left to
// release and the call does nothing.
CReplaceWithImageCommand::~CReplaceWithImageCommand() { FreeReplacement(); }

// Leaves in frame_ one image frame record that stands for the file, and in picture_ its rectangle.
// Failures leave by exception, and Execute then calls FreeReplacement.
void CReplaceWithImageCommand::Load() {
  CDravDoc* document = GetDocument();
  document->CreatePageSet(&loaded_, 1, 0);
  // Set as soon as the page set exists, so that an exception from any later step still gets it
  // freed.
  loadedMade_ = true;
  int32_t kind = 0;
  // The library takes its arguments as plain words, so the addresses of kind, the page set and the
  // path are cast. On failure kind selects the document error.
  const byname::Word converted = ZODI_LoadToFdmConvert(
      reinterpret_cast<byname::Word>(&kind), reinterpret_cast<byname::Word>(&loaded_),
      reinterpret_cast<byname::Word>(path_.c_str()), 0, 0, 0, 0, 0);
  if (!converted) ThrowDocumentError(ConversionLibraryError(kind));
  const FDMPAGESET set = ToStorePageSet(loaded_);
  HFDM store = document->GetStore();
  int pages = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store, &set, &pages, &reserved)) document->RaiseLastStoreError();
  // The first page that holds figures is used and later pages are ignored. With pages 1 and 2
  // empty and figures on page 3, page becomes 3.
  int page = kFirstLoadedPage;
  while (page <= pages && FdmGetFigureCount(store, &set, page) <= 0) ++page;
  if (page > pages) ThrowDocumentError(kNothingLoadedError);
  frame_.assign(kFrameBytes, 0);
  // A page holding exactly one image frame is used directly. Anything else, such as two images or
  // an image with a line over it, is first rasterized into one picture.
  const bool single =
      FdmGetFigureCount(store, &set, page) == 1 &&
      document->ReadFigureFrom(&loaded_, page, 0, frame_.data(), static_cast<int>(kFrameBytes),
                               FDM_PART_WHOLE) == 1 &&
      figures::RecordKindOf(frame_.data()) == FigureKind::ImageFrame;
  if (!single) {
    FigureRecordTool tool(document->FigureStore());
    tool.Bind(document);
    tool.RasterizePage(loaded_, page);
  }
  // Read again in both cases, because after rasterizing frame_ may still hold what the test above
  // read. Figure 0 must now be an image frame.
  if (document->ReadFigureFrom(&loaded_, page, 0, frame_.data(), static_cast<int>(kFrameBytes),
                               FDM_PART_WHOLE) != 1 ||
      figures::RecordKindOf(frame_.data()) != FigureKind::ImageFrame) {
    ThrowDocumentError(kNothingLoadedError);
  }
  // The frame rectangle: left, top, right, bottom.
  picture_ = FDMRECT{shared::ReadI32LE(frame_.data() + figures::kFrameRectAt),
                     shared::ReadI32LE(frame_.data() + figures::kFrameRectAt + 4),
                     shared::ReadI32LE(frame_.data() + figures::kFrameRectAt + 8),
                     shared::ReadI32LE(frame_.data() + figures::kFrameRectAt + 12)};
}

int CReplaceWithImageCommand::PrepareReplacement() {
  WaitGuidance wait(GetDocument());
  Load();
  return 1;
}

int CReplaceWithImageCommand::InsertReplacement(int number, uint8_t plane) {
  // frame_ stays the pattern for the targets still to come; plane, picture handle and rectangle
  // are changed in this copy only.
  std::vector<uint8_t> record = frame_;
  record[figures::kPlaneAt] = plane;
  // Every replacement holds a copy of the picture of its own.
  const MISCBLOCK loaded = shared::ReadU32LE(frame_.data() + figures::kImageBlockAt);
  const uint32_t bytes = MiscBlockSize(loaded);
  std::vector<uint8_t> picture(bytes);
  // A picture of size 0 gets no block, and so ends in the same error as a failed create, read or
  // write.
  const MISCBLOCK block = bytes ? MiscBlockCreate(bytes, 1) : 0;
  if (!block || MiscBlockRead(loaded, 0, bytes, picture.data()) != bytes ||
      MiscBlockOverwrite(block, 0, bytes, picture.data()) != bytes) {
    if (block) MiscBlockFree(block);
    ThrowDocumentError(kPictureBlockError);
  }
  shared::PutU32LE(record.data() + figures::kImageBlockAt, block);
  const FDMRECT extent = TargetRect();
  // With fit_ at 1 FitRectInto derives the rectangle from the picture's own. Otherwise the picture
  // takes the target's extent exactly, whatever its proportions: a 200 by 100 picture in a 50 by
  // 50 target becomes 50 by 50.
  const FDMRECT placed = fit_ == 1 ? FromGeo(FitRectInto(ToGeo(picture_), ToGeo(extent))) : extent;
  const int32_t corners[] = {placed.left, placed.top, placed.right, placed.bottom};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(record.data() + figures::kFrameRectAt + 4 * i, corners[i]);
  }
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  // Inserted here and not through InsertAt, because on failure no figure has taken the new block
  // and it must be freed before the error is raised.
  if (!GetDocument()->InsertFigureTo(&pageSet, GetTarget()->GetPage(), number, record.data())) {
    MiscBlockFree(block);
    GetDocument()->RaiseLastStoreError();
  }
  return 1;
}

void CReplaceWithImageCommand::FreeReplacement() {
  // The loaded page set and the picture of its frame: every replacement
  // holds its own copy.
  if (frame_.size() == kFrameBytes) {
    const MISCBLOCK loaded = shared::ReadU32LE(frame_.data() + figures::kImageBlockAt);
    if (loaded) MiscBlockFree(loaded);
  }
  if (loadedMade_) GetDocument()->FreePageSet(&loaded_);
  // Resetting both members lets this be called again, as happens when the destructor follows
  // Execute.
  loadedMade_ = false;
  frame_.clear();
}

// Reference figures.

int CReplaceWithReferenceCommand::CheckTargetsExist() {
  // A negative number names no master, so the command is refused before any target is looked at.
  if (master_ < 0) return 0;
  return CReplaceFiguresCommand::CheckTargetsExist();
}

int CReplaceWithReferenceCommand::PrepareReplacement() {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(GetTarget()->GetPageSet());
  std::array<uint8_t, kHeaderBytes> header{};
  // The master is looked up in slot 0 of the target's own page set. Its extent is the same for all
  // targets, so it is read once.
  if (!FdmSelectPage(store, &set, kMasterSlot) ||
      !FdmReadFigureHeader(store, master_, header.data())) {
    document->RaiseLastStoreError();
  }
  masterRect_ = RectOfHeader(header.data());
  return 1;
}

void CReplaceWithReferenceCommand::ReadTarget(int number) {
  CReplaceFiguresCommand::ReadTarget(number);
  const FDMRECT r = TargetRect();
  // Taken from the extent as the header gives it, before the edges are rewritten below. The new
  // reference is centred on this point.
  centre_ = FDMPOINT{MiddleOf(r.left, r.right), MiddleOf(r.top, r.bottom)};
  keptAngle_ = 0;
  if (targetHeader_[kTargetKindAt] != static_cast<uint8_t>(FigureKind::Reference)) return;
  // A reference keeps its turn; its extent is taken without it.
  std::vector<uint8_t> target(figures::kReferenceBytes);
  const shared::PageSetRecord pageSet = GetTarget()->GetPageSet();
  if (GetDocument()->ReadFigureFrom(&pageSet, GetTarget()->GetPage(), number, target.data(),
                                    static_cast<int>(target.size()), FDM_PART_WHOLE) != 1) {
    GetDocument()->RaiseLastStoreError();
  }
  keptAngle_ = shared::ReadU16LE(target.data() + figures::kReferenceAngleAt);
  // Cleared in the local copy only, to ask the store for the bounds without the turn. A 100 by 20
  // reference turned by a quarter spans 20 by 100; fitting to that would give the wrong scale,
  // since the angle is applied again to the new reference.
  shared::PutU16LE(target.data() + figures::kReferenceAngleAt, 0);
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // If the bounds cannot be computed, the header keeps the turned extent.
  if (FdmGetFigureBounds(GetDocument()->GetStore(), target.data(), bounds, 0)) {
    const FDMRECT unturned = RectOfBounds(bounds);
    shared::PutI32LE(targetHeader_.data() + kHeaderLeftAt, unturned.left);
    shared::PutI32LE(targetHeader_.data() + kHeaderRightAt, unturned.right);
    shared::PutI32LE(targetHeader_.data() + kHeaderTopAt, unturned.top);
    shared::PutI32LE(targetHeader_.data() + kHeaderBottomAt, unturned.bottom);
  }
}

int CReplaceWithReferenceCommand::InsertReplacement(int number, uint8_t plane) {
  const FDMRECT target = TargetRect();
  const double masterWidth = masterRect_.right - masterRect_.left;
  const double masterHeight = masterRect_.bottom - masterRect_.top;
  double scale = 1.0;
  // A master without width or height keeps scale 1, which also avoids dividing by zero. Otherwise
  // the smaller ratio wins, so both sides fit: a 200 by 100 master in a 100 by 100 target gives
  // the smaller of 0.5 and 1, and 50 percent is passed on.
  if (fit_ == 1 && masterWidth > 0 && masterHeight > 0) {
    scale = std::min((target.right - target.left) / masterWidth,
                     (target.bottom - target.top) / masterHeight);
  }
  CReferenceFigure reference;
  reference.SetDocument(GetDocument());
  reference.InitReferenceRecord();
  if (!reference.SetReference(master_, centre_, 1, scale * kPercent, scale * kPercent,
                              keptAngle_)) {
    return 0;
  }
  // Points into the record owned by reference, so the changes below are made in place and the
  // pointer is good only while reference lives.
  uint8_t* r = reference.GetRecord();
  r[figures::kPlaneAt] = plane;
  // The placed source's extent, centred on the target's centre.
  const FDMRECT placed{shared::ReadI32LE(r + figures::kReferenceBoundsAt),
                       shared::ReadI32LE(r + figures::kReferenceBoundsAt + 4),
                       shared::ReadI32LE(r + figures::kReferenceBoundsAt + 8),
                       shared::ReadI32LE(r + figures::kReferenceBoundsAt + 12)};
  // SetReference need not leave the extent centred on centre_, so the difference is made up here.
  // With the centre at x 500 and an extent from 420 to 520, the middle is 470 and dx is 30, giving
  // 450 to 550.
  const int32_t dx = centre_.x - MiddleOf(placed.left, placed.right);
  const int32_t dy = centre_.y - MiddleOf(placed.top, placed.bottom);
  // The offsets and the stored bounds move together; shifting only one of them would leave the
  // record's bounds out of step with its position.
  const std::pair<int, int32_t> moves[] = {
      {figures::kReferenceDxAt, dx},         {figures::kReferenceDyAt, dy},
      {figures::kReferenceBoundsAt, dx},     {figures::kReferenceBoundsAt + 4, dy},
      {figures::kReferenceBoundsAt + 8, dx}, {figures::kReferenceBoundsAt + 12, dy}};
  for (const auto& [at, by] : moves) shared::PutI32LE(r + at, shared::ReadI32LE(r + at) + by);
  InsertAt(number, r);
  return 1;
}

// New shapes.

CReplaceWithShapeCommand::CReplaceWithShapeCommand(CDravDoc* document)
    : CReplaceFiguresCommand(document) {}

CReplaceWithShapeCommand::~CReplaceWithShapeCommand() { FreeReplacement(); }

// Creates an empty border and interior. Execute calls it once, and ReadTarget again for each
// target.
int CReplaceWithShapeCommand::PrepareReplacement() {
  border_ = CreateBorderObject(GetDocument());
  interior_ = CreateInteriorObject(GetDocument());
  return border_ && interior_ ? 1 : 0;
}

// Collects the extent and attributes that BuildShape and Dressed use once the target is deleted.
void CReplaceWithShapeCommand::ReadTarget(int number) {
  CReplaceFiguresCommand::ReadTarget(number);
  CDravDoc* document = GetDocument();
  std::vector<uint8_t> record;
  if (!attribute_walk::ReadWhole(document, GetTarget()->GetPageSet(), GetTarget()->GetPage(),
                                 number, &record)) {
    document->RaiseLastStoreError();
  }
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // The computed bounds are preferred; the header rectangle serves when the store cannot give
  // them.
  extent_ = FdmGetFigureBounds(document->GetStore(), record.data(), bounds, 0)
                ? RectOfBounds(bounds)
                : TargetRect();
  // The target's own line and fill attributes; a figure without them
  // gives the shape none (a plain line, no fill).
  FreeReplacement();
  // New objects for each target, so that attributes of the previous one cannot carry over to a
  // figure that has none.
  if (!PrepareReplacement()) ThrowDocumentError(edit_error::kCommandFailed);
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document, record.data());
  int present = 0;
  if (figure) {
    // The present flag is not consulted: a figure without the attribute is meant to leave the new
    // object as it was created.
    figure->GetBorder(border_, &present);
    figure->GetInterior(interior_, &present);
  }
  // Comes last, because it may overwrite the attributes just read from the figure.
  TakeChangeAttributes(number);
}

void CReplaceWithShapeCommand::TakeChangeAttributes(int number) {
  CDravDoc* document = GetDocument();
  // The target alone, summarised as a pick of it would be: the document's
  // change attributes (and, while they follow the selection, its current
  // ones) become the target's, values it lacks taken from the current
  // sets.
  CSelection alone(document);
  const CSelection* target = GetTarget();
  SelectionContext context;
  context.pageSet = target->GetPageSet();
  context.pane = target->GetPane();
  context.page = target->GetPage();
  context.code = kWholePageCode;
  alone.Init(context);
  // If the figure cannot be added, the attributes read from the target stay in force.
  if (!alone.AddFigure(number, kItemAtTail, 1)) return;
  CSelectionSummary summary;
  summary.Init(document, &alone, 0);
  // Build is called for its effect on the document's change attributes, which are read just below;
  // nothing is taken from summary itself.
  summary.Build();
  // The current sets with every value the change sets hold: taken when
  // that is the change sets themselves, that is when they leave nothing
  // unset; otherwise the target's own attributes stay.
  const CBorder* currentBorder = document->GetBorder(0);
  const CBorder* changeBorder = document->GetChangeBorder();
  if (currentBorder && changeBorder) {
    CBorder merged;
    merged.CopyFrom(*currentBorder);
    merged.AssignSetValues(*changeBorder);
    // If the change set leaves one value unset, merged has that value from the current set, the
    // two differ and border_ is left alone. The interior below follows the same rule on its own,
    // so one may be taken without the other.
    if (merged.Equals(*changeBorder)) border_->CopyFrom(merged);
  }
  const CInterior* currentInterior = document->GetInterior();
  const CInterior* changeInterior = document->GetChangeInterior();
  if (currentInterior && changeInterior) {
    CInterior merged;
    merged.SetDocument(document);
    merged.CopyFrom(*currentInterior);
    merged.AssignSetValues(*changeInterior);
    if (merged.Equals(*changeInterior)) interior_->CopyFrom(merged);
  }
}

bool CReplaceWithShapeCommand::Fills() const {
  const int16_t type = interior_->m_interiorType;
  return type != 0 && type != CInterior::kNotSet;
}

// Gives a bare shape record the target's line and, where there is one, its fill. An empty vector
// means failure, which InsertReplacement turns into 0.
std::vector<uint8_t> CReplaceWithShapeCommand::Dressed(std::vector<uint8_t> shape) {
  shape.resize(CDravDoc::kFigureRecordBytes, 0);
  if (!attribute_walk::ApplyBorderToLine(shape.data(), *border_)) return {};
  if (Fills()) {
    CFillFigure fill;
    fill.SetDocument(GetDocument());
    fill.InitFillRecord();
    // With a fill, the shape becomes the outline inside a fill record, which then takes the
    // shape's place in the buffer. The line must therefore be applied to the shape beforehand.
    if (!fill.SetOutlineFigure(shape.data()) || !fill.ApplyInterior(*interior_)) return {};
    // Copies the full fill size whatever the actual length, so the buffer, resized above to
    // kFigureRecordBytes, must not be smaller than kMaxFillBytes.
    std::memcpy(shape.data(), fill.GetRecord(), CFillFigure::kMaxFillBytes);
  }
  return shape;
}

int CReplaceWithShapeCommand::InsertReplacement(int number, uint8_t plane) {
  std::vector<uint8_t> shape = BuildShape(extent_);
  if (shape.empty()) return 0;
  // Set after BuildShape, because a fill record copied over the outline brings its own plane byte.
  shape[figures::kPlaneAt] = plane;
  InsertAt(number, shape.data());
  return 1;
}

// The pointers are cleared after the release, so repeated calls from ReadTarget, Execute and the
// destructor do not release an object twice.
void CReplaceWithShapeCommand::FreeReplacement() {
  if (border_) border_->ExternalRelease();
  if (interior_) interior_->ExternalRelease();
  border_ = nullptr;
  interior_ = nullptr;
}

std::vector<uint8_t> CReplaceWithRectangleCommand::BuildShape(const FDMRECT& extent) {
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes, 0);
  // FigureRegion is filled in the order left, right, top, bottom, unlike FDMRECT.
  BuildRectangleRecord(GetDocument()->GetStore(),
                       FigureRegion{extent.left, extent.right, extent.top, extent.bottom},
                       record.data());
  return Dressed(std::move(record));
}

std::vector<uint8_t> CReplaceWithEllipseCommand::BuildShape(const FDMRECT& extent) {
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes, 0);
  BuildEllipseRecord(FigureRegion{extent.left, extent.right, extent.top, extent.bottom},
                     record.data());
  return Dressed(std::move(record));
}

namespace {

// Corner counts of shapes 7, 8 and 9.
int CornersOfShape(int shape) {
  switch (shape) {
    case 7:
      return 5;
    case 8:
      return 6;
    case 9:
      return 8;
    default:
      // Leads CheckTargetsExist to refuse the command, so PolygonCorners does not divide by 0
      // corners.
      return 0;
  }
}

constexpr int kPolygonClosure = 1 << figures::kClosureShift;

}  // namespace

CReplaceWithPolygonCommand::CReplaceWithPolygonCommand(CDravDoc* document, int shape)
    : CReplaceWithShapeCommand(document), corners_(CornersOfShape(shape)) {}

int CReplaceWithPolygonCommand::CheckTargetsExist() {
  if (corners_ <= 2) return 0;
  return CReplaceWithShapeCommand::CheckTargetsExist();
}

std::vector<FDMPOINT> CReplaceWithPolygonCommand::PolygonCorners(const FDMRECT& extent,
                                                                 int corners) {
  // The corners lie on a circle in a square whose side is the longer side of the extent, placed at
  // its top left corner. An extent of 200 by 100 gives radius 100, so the circle's square reaches
  // 100 units below the extent.
  const int32_t side = std::max(extent.right - extent.left, extent.bottom - extent.top);
  const double radius = side / 2.0;
  const double cx = extent.left + radius;
  const double cy = extent.top + radius;
  std::vector<FDMPOINT> points;
  // Runs one step past the last corner, and k % corners brings the first point back to close the
  // outline: 5 corners give 6 points.
  for (int k = 0; k <= corners; ++k) {
    // Corners 23040 / n store units apart, clockwise from the top centre.
    const double angle = 2 * std::numbers::pi * ((k % corners) * (kFullTurn / corners)) / kFullTurn;
    // The cosine is subtracted because y grows downwards. For 5 corners in a square from 0 to 100,
    // k = 0 gives (50, 0) and k = 1, at 72 degrees, gives (98, 35).
    points.push_back(FDMPOINT{static_cast<int32_t>(std::lround(cx + radius * std::sin(angle))),
                              static_cast<int32_t>(std::lround(cy - radius * std::cos(angle)))});
  }
  return points;
}

std::vector<uint8_t> CReplaceWithPolygonCommand::BuildShape(const FDMRECT& extent) {
  const std::vector<FDMPOINT> points = PolygonCorners(extent, corners_);
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes, 0);
  InitFigureRecordHeader(static_cast<int>(FigureKind::Polyline), record.data());
  // The length covers the fixed part and the points, including the repeated first corner, and must
  // agree with the count written below.
  const auto length =
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * points.size());
  shared::PutU16LE(record.data() + figures::kLengthAt, length);
  shared::PutU16LE(record.data() + figures::kStyleAt, kPolygonClosure);
  shared::PutU16LE(record.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(record.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  return Dressed(std::move(record));
}

// Returns null for a shape number that no command builds, so the caller has to test the result.
std::unique_ptr<CReplaceWithShapeCommand> CreateShapeReplacement(CDravDoc* document,
                                                                 int32_t shape) {
  switch (shape) {
    case 1:
      return std::make_unique<CReplaceWithRectangleCommand>(document);
    case 4:
      return std::make_unique<CReplaceWithEllipseCommand>(document);
    case 7:
    case 8:
    case 9:
      return std::make_unique<CReplaceWithPolygonCommand>(document, shape);
    default:
      // Numbers without a case of their own are offered to the special shapes before being
      // refused.
      if (CReplaceWithSpecialCommand::IsSpecialShape(shape)) {
        return std::make_unique<CReplaceWithSpecialCommand>(document, shape);
      }
      return nullptr;
  }
}
