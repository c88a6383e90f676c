// Opening a text frame for editing and writing it back: the stored frame is
// marked as being edited and unrotated while it is open, the automatic
// backup waits, and the end writes the frame back at its index (or removes
// an empty growing frame) inside one undo step of the document, a group
// holding the frame's before-image when its text changed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameArea.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "view/errors/LibraryErrors.h"

namespace {

constexpr int kRectAt = 8;
constexpr int kFlagsAt = 36;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr int32_t kRotatedMargin = 40;
constexpr int32_t kLeastMargin = 200;
constexpr int32_t kMarginPixels = 8;
constexpr int32_t kMeasureLength = 10000;
constexpr int kRotationAt = 38;
constexpr int kLineCountAt = 32;
constexpr int kCharCountAt = 34;
constexpr int kFitModeAt = 62;
constexpr uint16_t kFitModeMask = 0x0003;
constexpr uint16_t kBeingEdited = 0x4000;
constexpr uint16_t kNameBit = 0x8000;
constexpr int kKindWordAt = 2;
constexpr uint16_t kKindMask = 0x001F;
constexpr int kOwnTextKind = 22;
constexpr int kOldTextKind = 20;
constexpr int32_t kErrBlockMemoryShort = 0x2020BB2;
constexpr int32_t kInquireButtonsOk = 1;
// Selection slots: the current selection, the working slot (the frame of a
// changed text, which the document's undo record takes) and the slot of
// special picks (the open frame).
constexpr int kWorkingSlot = 2;
constexpr int kOpenFrameSlot = 3;

bool Silent(int code) { return code == 3 || code == 6; }

// Layouts within its life only measure: nothing is drawn.
class MeasureOnly {
 public:
  explicit MeasureOnly(bool* flag) : flag_(flag) { *flag_ = true; }
  ~MeasureOnly() { *flag_ = false; }
  MeasureOnly(const MeasureOnly&) = delete;
  MeasureOnly& operator=(const MeasureOnly&) = delete;

 private:
  bool* flag_;
};

}  // namespace

void CTextFrameEditor::ReleaseBusy() {
  if (busy_ && document_) document_->HoldAutoBackup(false);
  busy_ = false;
}

FDMRECT CTextFrameEditor::FrameDisplayRectangle(const FDMRECT& rect, int rotation) const {
  if (rotation % 360 != 0) {
    // The corners turned about the centre; their extent.
    const double angle = rotation * kRadiansPerDegree;
    const double cx = (static_cast<double>(rect.left) + rect.right) / 2;
    const double cy = (static_cast<double>(rect.top) + rect.bottom) / 2;
    double x0 = cx, y0 = cy, x1 = cx, y1 = cy;
    for (const auto& [x, y] :
         {std::pair{rect.left, rect.top}, std::pair{rect.right, rect.top},
          std::pair{rect.left, rect.bottom}, std::pair{rect.right, rect.bottom}}) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double rx = cx + dx * std::cos(angle) - dy * std::sin(angle);
      const double ry = cy + dx * std::sin(angle) + dy * std::cos(angle);
      x0 = std::min(x0, rx);
      y0 = std::min(y0, ry);
      x1 = std::max(x1, rx);
      y1 = std::max(y1, ry);
    }
    // Corners within half a unit of a whole one; the margin covers it.
    return {static_cast<int32_t>(std::lround(x0)) - kRotatedMargin,
            static_cast<int32_t>(std::lround(y0)) - kRotatedMargin,
            static_cast<int32_t>(std::lround(x1)) + kRotatedMargin,
            static_cast<int32_t>(std::lround(y1)) + kRotatedMargin};
  }
  int32_t margin = kLeastMargin;
  if (const ITextFramePane* pane = CaretPane()) {
    // The document length of 8 pixels, twice.
    const POINT origin = pane->TextPaneDocToClient(0, 0);
    const POINT far = pane->TextPaneDocToClient(kMeasureLength, 0);
    const int pixels = std::abs(far.x - origin.x);
    if (pixels > 0) {
      margin = std::max<int32_t>(margin, 2 * kMarginPixels * kMeasureLength / pixels);
    }
  }
  return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
}

int CTextFrameEditor::FitMode() const {
  return shared::ReadU16LE(record_.data() + kFitModeAt) & kFitModeMask;
}

void CTextFrameEditor::PostEditingStates(bool open) {
  if (!document_) return;
  if (open) {
    document_->PostUpdateCode(kCodeFrameOpen);
    document_->CancelUpdateCode(kCodeNoFrameOpen);
    return;
  }
  document_->PostUpdateCode(kCodeNoFrameOpen);
  document_->PostUpdateCode(kCodeNoTextSelection);
  document_->CancelUpdateCode(kCodeFrameOpen);
  document_->CancelUpdateCode(kCodeTextSelection);
  document_->CancelUpdateCode(kCodeSimpleFrameLoaded);
}

bool CTextFrameEditor::OpenFrameAt(int page, int index, int openCode) {
  if (IsOpen()) return true;
  recordPage_ = page;
  if (!ReadFrameRecord(index)) return false;
  return OpenFrame(index, openCode);
}

bool CTextFrameEditor::OpenSelectedFrame() {
  int page = 0;
  const int index = document_ ? document_->SoleSelectedTextFrame(&page) : -1;
  if (index < 0 || !OpenFrameAt(page, index, 1)) return false;
  SetCaret(1, 1);
  if (caretShownCount_ == 0) ShowCaret();
  return true;
}

void CTextFrameEditor::DrawOpenedFrame() {
  if (savedRotation_ % 360 == 0) {
    // The store draws a frame being edited as its background only: its
    // lines and marks are drawn over it here.
    RedrawLinesInAllPanes(1, 0, std::max(1, LineCount()), kMarksAfresh);
    return;
  }
  // The frame drawn turned goes; the panes draw it again unturned.
  if (!document_) return;
  const uint8_t* record = record_.data();
  const FDMRECT rect{shared::ReadI32LE(record + kRectAt), shared::ReadI32LE(record + kRectAt + 4),
                     shared::ReadI32LE(record + kRectAt + 8),
                     shared::ReadI32LE(record + kRectAt + 12)};
  document_->InvalidateTextFrameArea(recordPage_, FrameDisplayRectangle(rect, savedRotation_));
}

bool CTextFrameEditor::OpenFrame(int index, int openCode) {
  if (!IsOpen()) {
    if (storedFrame_.size() < kRecordBytes) return false;
    modifiedAtOpen_ = document_ && document_->IsModified();
    stepKind_ = 0;
    stepState_ = 0;
    if (openCode == 1) {
      textChanged_ = false;
    } else if (openCode == 2) {
      textChanged_ = true;
    } else if (openedByCommand_) {
      textChanged_ = false;
    }
    if (!busy_ && document_) {
      document_->HoldAutoBackup(true);
      busy_ = true;
    }
    writeFailed_ = false;
    // A text that cannot be read is not opened: writing it back would
    // replace the stored text with an empty one. Nothing is open then, so
    // the automatic backup may run again at once.
    if (LoadFrameText() != 0) {
      ReleaseBusy();
      return false;
    }
    MiscBlockClear(workBlock_);
    std::vector<uint8_t> reserve(kWorkBlockBytes, 0);
    if (BlockFailed() ||
        MiscBlockInsert(workBlock_, 0, kWorkBlockBytes, reserve.data()) != kWorkBlockBytes) {
      MiscBlockClear(workBlock_);
      EmptyTextBlocks();
      ReleaseBusy();
      if (document_) document_->FireInquire(kErrBlockMemoryShort, kInquireButtonsOk, 0);
      return false;
    }
    uint8_t* record = record_.data();
    savedRotation_ = shared::ReadI16LE(record + kRotationAt);
    shared::PutI16LE(record + kRotationAt, 0);
    shared::PutU16LE(record + kFlagsAt,
                     static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) | kBeingEdited));
    if (document_) document_->SelectFrameInSlot(kOpenFrameSlot, recordPage_, index);
    if (document_) document_->BeginFrameUndo(nullptr);
    try {
      ReplaceFrameRecord(index);
    } catch (...) {
      if (document_) document_->AbortFrameUndo();
      EmptyTextBlocks();
      ReleaseBusy();
      throw;
    }
    if (document_) {
      document_->EndFrameUndo(false);
      // Marking the stored frame as being edited is no change of the
      // document.
      document_->RestoreModified(modifiedAtOpen_);
    }
    openIndex_ = index;
    InitLayoutValues();
    {
      MeasureOnly measuring(&layoutOnly_);
      Reflow(1, 0, CharCount() + 1, 0);
    }
    // The whole frame is drawn below: no line waits to be drawn.
    ClearRedrawMarks();
    if (Silent(openCode)) {
      if (openedByCommand_) TakeBeforeImage();
      if (openCode == 6 && !endQuietly_ && document_) document_->MakeSlotCurrent(kOpenFrameSlot);
    } else {
      if (document_) document_->HideSelectionFeedback();
      DrawOpenedFrame();
      OpenInputMethod();
    }
  }
  PostEditingStates(true);
  if (Silent(openCode)) return true;
  if (document_) document_->PostUpdateCode(kCodeNoEditStep);
  if (!endQuietly_ && document_) document_->MakeSlotCurrent(kOpenFrameSlot);
  if (openCode == 1) DropBeforeImage();
  if ((openCode == 1 && !endQuietly_) ||
      (openedByCommand_ && (openCode == 4 || openCode == 5 || openCode == 6))) {
    TakeBeforeImage();
  }
  if (openCode == 2) DropBeforeImage();
  return true;
}

int CTextFrameEditor::TakeBeforeImage() {
  if (!IsOpen()) return 0;
  beforeImage_.clear();
  HFDM store = RecordStore();
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, RecordPageSet(), recordPage_, openIndex_, &kind, &size)) {
    RaiseFigureStoreError(store);
  }
  if (size <= 0) return 0;
  std::vector<uint8_t> image(static_cast<size_t>(size));
  if (!FdmSelectPage(store, RecordPageSet(), recordPage_) ||
      FdmReadFigure(store, openIndex_, image.data(), size, FDM_PART_WHOLE) <= 0) {
    RaiseFigureStoreError(store);
  }
  // The image keeps the frame's text itself: the area the stored frame
  // names goes when the frame is written back.
  textarea::HoldTextInRecord(RecordPageSet(), &image);
  const int figureKind = shared::ReadU16LE(image.data() + kKindWordAt) & kKindMask;
  if ((figureKind == kOwnTextKind || figureKind == kOldTextKind) && image.size() >= kRecordBytes) {
    uint8_t* flags = image.data() + kFlagsAt;
    shared::PutU16LE(flags, static_cast<uint16_t>(shared::ReadU16LE(flags) & ~kBeingEdited));
    // The store holds the open frame unrotated; the image is the frame as
    // it was, so that undo gives its rotation back too.
    shared::PutI16LE(image.data() + kRotationAt, savedRotation_);
  }
  beforeImage_ = std::move(image);
  return 1;
}

void CTextFrameEditor::CloseOpenFrame(int endCode) {
  bool undoable = false;
  if (endCode == 1 && !endQuietly_) {
    undoable = textChanged_;
  } else if ((endCode == 3 || endCode == 4 || endCode == 6 || endCode == 7) && openedByCommand_) {
    undoable = textChanged_;
  }
  undoable = undoable && !beforeImage_.empty();
  CommitEditStep();
  HideCaret();
  ClearTextSelection();
  if (caretShownCount_ > 0) HideCaret();
  if (FitMode() == 2) {
    MeasureOnly measuring(&layoutOnly_);
    Reflow(1, 0, CharCount() + 1, 0);
  }
  if (endCode != 4 && endCode != 5 && FitMode() != 0 && IsFrameEmpty()) endCode = 2;
  MiscBlockClear(workBlock_);
  const int index = openIndex_;
  const int slot = undoable ? kWorkingSlot : kOpenFrameSlot;
  if (document_) {
    document_->SelectFrameInSlot(slot, recordPage_, index);
    document_->BeginFrameUndo(undoable ? &beforeImage_ : nullptr);
  }
  try {
    if (endCode == 2) {
      DeleteFrameRecord(index);
      if (document_) document_->SelectFrameInSlot(slot, recordPage_, -1);
    } else {
      uint8_t* record = record_.data();
      shared::PutU16LE(record + kFlagsAt,
                       static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) & ~kBeingEdited));
      shared::PutI16LE(record + kRotationAt, savedRotation_);
      // The frame goes in first and the old one is removed after, so that
      // a failed write keeps the frame with its text as it was stored.
      if (StoreFrameText(index) == 0) {
        DeleteFrameRecord(index + 1);
      } else {
        ReplaceFrameRecord(index);
      }
    }
  } catch (...) {
    if (document_) document_->AbortFrameUndo();
    openIndex_ = -1;
    if (endCode == 1) DropBeforeImage();
    ReleaseBusy();
    throw;
  }
  if (document_) document_->EndFrameUndo(undoable);
  openIndex_ = -1;
  SetFrameNameText(u"");
  uint8_t* record = record_.data();
  shared::PutU16LE(record + kFlagsAt,
                   static_cast<uint16_t>(shared::ReadU16LE(record + kFlagsAt) & ~kNameBit));
  EmptyTextBlocks();
  shared::PutI16LE(record + kCharCountAt, 1);
  shared::PutI16LE(record + kLineCountAt, 1);
  simpleForm_ = simpleRecord_ = false;
  if (!Silent(endCode)) {
    if (document_) {
      const FDMRECT rect{
          shared::ReadI32LE(record + kRectAt), shared::ReadI32LE(record + kRectAt + 4),
          shared::ReadI32LE(record + kRectAt + 8), shared::ReadI32LE(record + kRectAt + 12)};
      document_->InvalidateTextFrameArea(recordPage_, FrameDisplayRectangle(rect, savedRotation_));
    }
    CloseInputMethod();
    if (endCode != 4) {
      textCaret_ = TextCaret{};
    }
    if ((endCode == 1 || endCode == 2 || endCode == 4 || endCode == 5) && !endQuietly_ &&
        document_) {
      document_->MakeSlotCurrent(slot);
    }
  }
  PostEditingStates(false);
  ReleaseBusy();
  if (document_) {
    if (textChanged_) {
      document_->SetModified();
    } else {
      document_->RestoreModified(modifiedAtOpen_);
    }
  }
  textChanged_ = false;
  if (endCode == 1) {
    DropBeforeImage();
  }
}
