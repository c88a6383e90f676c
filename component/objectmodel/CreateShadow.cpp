#include "objectmodel/CreateShadow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/AddShadowCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "text/StoreTextFrameEditor.h"
#include "view/EditPane.h"

namespace create_shadow_members {

using namespace shared;

// Plain figures keep their line colour here (kinds 0, 1, 4, 5, 6, 9).
constexpr int kShadowLineColourAt = 10;
// A composite child whose first word has this bit cannot cast a shadow.
constexpr uint16_t kShadowGeneratedChild = 0x1000;
// The display flag a shadow loses (bit 9 of the first word).
constexpr uint16_t kShadowDisplayFlag = 0x0200;
// Text frames of kind 22: the bits a shadow clears in the word at 58.
constexpr int kShadowFrameStyleAt = 58;
constexpr uint16_t kShadowFrameStyleBits = 0x0F00;
// A simple text frame's character and decoration colours.
constexpr int kShadowSimpleFrameColourAt = 62;
constexpr int kShadowSimpleFrameDecorationAt = 66;
// The most a record of the scratch page set takes.
constexpr int kShadowRecordBytes = 28000;

// An offset truncated toward zero; values beyond 32 bits (and NaN, as 0)
// stop at the limits instead of converting with an undefined result.
int32_t TruncateOffset(double value) {
  if (!(value == value)) return 0;
  const double limited =
      std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int32_t>(limited);
}

FigureKind ShadowKindOf(const uint8_t* record) { return figures::RecordKindOf(record); }

bool IsPlainKind(FigureKind kind) {
  return static_cast<int>(kind) <= static_cast<int>(FigureKind::Bezier);
}

int ChildCount(const uint8_t* composite) {
  return ReadU16LE(composite + figures::kCompositeCountAt);
}

// A child of a composite of count children that can cast a shadow.
bool ChildQualifies(const uint8_t* child, int count) {
  const FigureKind kind = ShadowKindOf(child);
  if (kind == FigureKind::LargeTextFrame && (count > 1 || figures::IsEmptyTextFrame(child))) {
    return false;
  }
  if (IsPlainKind(kind) && figures::HasDefaultEndBlock(child)) return false;
  return (ReadU16LE(child) & kShadowGeneratedChild) == 0;
}

// A selected figure that can cast a shadow.
bool Qualifies(const uint8_t* record) {
  const FigureKind kind = ShadowKindOf(record);
  switch (kind) {
    case FigureKind::Reference:
    case FigureKind::PasteFrame:
    case FigureKind::OleFrame:
    case FigureKind::ImageFrame:
    case FigureKind::LargeImageFrame:
      return false;
    case FigureKind::LargeTextFrame:
      return !figures::IsEmptyTextFrame(record);
    case FigureKind::Composite: {
      const int count = ChildCount(record);
      for (int i = 0; i < count; ++i) {
        if (ChildQualifies(CompositeChildAt(record, i), count)) return true;
      }
      return false;
    }
    default:
      return !IsPlainKind(kind) || !figures::HasDefaultEndBlock(record);
  }
}

// A gradation fill's shadow is a plain fill.
void PlainFill(std::vector<uint8_t>& fill) {
  uint8_t* r = fill.data();
  const uint16_t flags = ReadU16LE(r + figures::kFillFlagsAt);
  if ((flags & figures::kFillGradation) == 0) return;
  figures::SetFillExtraBlocks(r, {});
  PutU16LE(r + figures::kFillFlagsAt, static_cast<uint16_t>(flags & ~figures::kFillGradation));
  r[figures::kFillGradationCodeAt] = 0;
}

// The record of a composite rebuilt from its qualifying children (fills
// made plain), carrying the source's attached blocks; a lone child without
// attached blocks stands for the composite.
std::vector<uint8_t> RebuildComposite(HFDM store, const uint8_t* source) {
  std::vector<uint8_t> rebuilt(kShadowRecordBytes, 0);
  figures::InitCompositeRecord(rebuilt.data());
  rebuilt[figures::kPlaneAt] = source[figures::kPlaneAt];
  const int count = ChildCount(source);
  std::vector<uint8_t> lone;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* child = CompositeChildAt(source, i);
    if (!ChildQualifies(child, count)) continue;
    std::vector<uint8_t> copy(kShadowRecordBytes, 0);
    if (!figures::ExtractCompositeChild(store, source, i, copy.data())) continue;
    if (ShadowKindOf(copy.data()) == FigureKind::Fill) PlainFill(copy);
    if (!figures::AppendCompositeChild(store, rebuilt.data(), copy.data())) continue;
    lone = std::move(copy);
    ++kept;
  }
  figures::CopyAttachedBlocks(store, rebuilt.data(), source, 0xFFFF);
  const bool attached = ReadU16LE(rebuilt.data() + figures::kCompositeAttachedSizeAt) != 0;
  if (kept == 1 && !attached) return lone;
  if (!figures::IsGuidePostFigure(store, source)) {
    rebuilt[figures::kCompositeSubtypeAt] = source[figures::kCompositeSubtypeAt];
  }
  return rebuilt;
}

std::vector<uint8_t> MakeShadowRecord(CDravDoc& document, const std::vector<uint8_t>& source) {
  std::vector<uint8_t> shadow = source;
  switch (ShadowKindOf(source.data())) {
    case FigureKind::Fill:
      PlainFill(shadow);
      break;
    case FigureKind::Composite:
      shadow = RebuildComposite(document.GetStore(), source.data());
      break;
    case FigureKind::LargeTextFrame: {
      uint8_t* word = shadow.data() + kShadowFrameStyleAt;
      PutU16LE(word, static_cast<uint16_t>(ReadU16LE(word) & ~kShadowFrameStyleBits));
      break;
    }
    default:
      break;
  }
  if (CEditPane* pane = document.GetActiveViewPane()) {
    shadow[figures::kPlaneAt] = static_cast<uint8_t>(pane->GetInputPlaneNumber());
  }
  PutU16LE(shadow.data(), static_cast<uint16_t>(ReadU16LE(shadow.data()) & ~kShadowDisplayFlag));
  return shadow;
}

// Colours a shadow record in place. A full-form text frame keeps its
// characters' colours in its text, not in the record: the caller colours
// those through the frame's editor (ColourFrameText).
void ColourRecord(uint8_t* record, uint32_t colour) {
  switch (ShadowKindOf(record)) {
    case FigureKind::Point:
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::PointSet:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      PutU32LE(record + kShadowLineColourAt, colour);
      return;
    case FigureKind::Fill: {
      const int outlines = ReadU16LE(record + figures::kFillOutlineCountAt);
      for (int i = 0; i < outlines; ++i) {
        if (uint8_t* outline = FillOutlineAt(record, i)) ColourRecord(outline, colour);
      }
      PutU32LE(record + figures::kFillColourAt, colour);
      PutU32LE(record + figures::kFillSecondColourAt, colour);
      return;
    }
    case FigureKind::Composite: {
      const int count = ChildCount(record);
      for (int i = 0; i < count; ++i) ColourRecord(CompositeChildAt(record, i), colour);
      return;
    }
    case FigureKind::LargeTextFrame:
      // A simple frame's one attribute, which all its characters share, is
      // part of its record.
      if (figures::IsSimpleTextFrameFigure(record)) {
        PutU32LE(record + kShadowSimpleFrameColourAt, colour);
        PutU32LE(record + kShadowSimpleFrameDecorationAt, colour);
      }
      return;
    default:
      return;
  }
}

bool IsFullFormTextFrame(const uint8_t* record) {
  return ShadowKindOf(record) == FigureKind::LargeTextFrame &&
         !figures::IsSimpleTextFrameFigure(record);
}

// Gives every character of the full-form text frame at index of page both
// colours: the frame is opened by an editor bound to the scratch page set,
// each position's character and decoration colour set, and written back.
// A frame that cannot be read, opened or written back raises the store's
// error (the general failure when the store reports none).
void ColourFrameText(CDravDoc& document, const PageSetRecord& set, int page, int index,
                     uint32_t colour) {
  CStoreTextFrameEditor editor(&document, document.GetStore(), &set);
  if (!editor.BeginEditing() || !editor.ReadFrameRecordAt(index, page) ||
      !editor.OpenFrame(index)) {
    document.RaiseLastStoreError();
  }
  editor.SetColoursOfRange(0, editor.CharCount() + 1, colour);
  if (!editor.CloseFrame()) document.RaiseLastStoreError();
}

// Figure store access on the object's scratch page set; failures raise the
// store's error.
class ScratchPages {
 public:
  ScratchPages(CDravDoc& document, const PageSetRecord& set) : document_(document), set_(set) {}

  int Count(int page) {
    FDMPAGESET store = ToStore();
    return FdmGetFigureCount(document_.GetStore(), &store, page);
  }
  std::vector<uint8_t> Read(int page, int index) {
    std::vector<uint8_t> record(kShadowRecordBytes, 0);
    Check(document_.ReadFigureFrom(&set_, page, index, record.data(),
                                   static_cast<int>(record.size()), FDM_PART_WHOLE));
    return record;
  }
  void Append(int page, std::vector<uint8_t>& record) {
    Check(document_.AppendFigureTo(&set_, page, record.data()));
  }
  void Insert(int page, int index, std::vector<uint8_t>& record) {
    Check(document_.InsertFigureTo(&set_, page, index, record.data()));
  }
  void Replace(int page, int index, std::vector<uint8_t>& record) {
    // A record whose length changed goes in again at its place.
    Check(document_.DeleteFigureFrom(&set_, page, index));
    Insert(page, index, record);
  }
  void Delete(int page, int index) { Check(document_.DeleteFigureFrom(&set_, page, index)); }
  void Clear(int page) {
    FDMPAGESET store = ToStore();
    Check(FdmClearPage(document_.GetStore(), &store, page));
  }

 private:
  FDMPAGESET ToStore() const {
    FDMPAGESET store{};
    std::copy(std::begin(set_.blocks), std::end(set_.blocks), std::begin(store.blocks));
    return store;
  }
  void Check(int ok) {
    if (!ok) document_.RaiseLastStoreError();
  }

  CDravDoc& document_;
  const PageSetRecord& set_;
};

using S = CCreateShadow;

using CreateShadowTables = DeziObjectClass<
    IID_ICreateShadow, DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<S>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<S>>,
    DeziProperty<u"xpos", Arg(kDeziDouble), &S::GetXpos, &S::SetXpos>,
    DeziProperty<u"ypos", Arg(kDeziDouble), &S::GetYpos, &S::SetYpos>,
    DeziProperty<u"Color", Arg(kDeziLong), &S::GetColor, &S::SetColor>,
    DeziProperty<u"ZOption", Arg(kDeziLong), &S::GetZOption, &S::SetZOption>,
    DeziMethod<u"Initialize", kDeziBoolean, &S::Initialize>,
    DeziMethod<u"GetHWMM", kDeziLong, &S::GetHWMM>,
    DeziMethod<u"ModifyShadow", kDeziBoolean, &S::ModifyShadow>,
    DeziMethod<u"AddShadow", kDeziBoolean, &S::AddShadow>,
    DeziMethod<u"GetShadowNum", kDeziLong, &S::GetShadowNum>,
    DeziMethod<u"GetFigData", kDeziBoolean, &S::GetFigData, Arg(kDeziLong), Arg(kDeziLong)>>;

}  // namespace create_shadow_members

using namespace create_shadow_members;

IMPLEMENT_DYNCREATE(CCreateShadow, CCmdTarget)

BEGIN_INTERFACE_MAP(CCreateShadow, CCmdTarget)
INTERFACE_PART(CCreateShadow, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCreateShadow::CCreateShadow() : m_xScript(this, &CreateShadowTables::descriptor) {}

CCreateShadow::~CCreateShadow() { ReleaseScratch(); }

// The blocks belong to the program-wide block table, so they are freed
// without the document, which may be gone by now.
void CCreateShadow::ReleaseScratch() {
  scratchHandle_.reset();
  if (!scratchCreated_) return;
  for (uint32_t& block : scratch_.blocks) {
    if (block) MiscBlockFree(block);
    block = 0;
  }
  scratchCreated_ = false;
}

void CCreateShadow::GetXpos(ArgFrame*, ScriptValue* result) { result->SetDouble(x_); }
void CCreateShadow::GetYpos(ArgFrame*, ScriptValue* result) { result->SetDouble(y_); }

void CCreateShadow::SetXpos(ArgFrame* frame, ScriptValue*) {
  x_ = ClampOffset(TruncateOffset(frame->GetRealArg(0)), true);
}

void CCreateShadow::SetYpos(ArgFrame* frame, ScriptValue*) {
  y_ = ClampOffset(TruncateOffset(frame->GetRealArg(0)), false);
}

void CCreateShadow::GetColor(ArgFrame*, ScriptValue* result) { result->SetLong(color_); }
void CCreateShadow::SetColor(ArgFrame* frame, ScriptValue*) { color_ = frame->GetLongArg(0); }
void CCreateShadow::GetZOption(ArgFrame*, ScriptValue* result) { result->SetLong(zOption_); }
void CCreateShadow::SetZOption(ArgFrame* frame, ScriptValue*) { zOption_ = frame->GetLongArg(0); }

int32_t CCreateShadow::ClampOffset(int32_t wanted, bool x) {
  if (!initialised_ || !m_pDocument) return wanted;
  FDMRECT area{};
  m_pDocument->GetWorkArea(&area);
  ScratchPages pages(*m_pDocument, scratch_);
  int32_t offset = wanted;
  for (int32_t index : sourceIndices_) {
    std::vector<uint8_t> record = pages.Read(kShadowPage, index);
    RECT box{};
    if (!m_pDocument->GetRecordBounds(record.data(), &box, 1)) continue;
    const int64_t low = x ? area.left : area.top;
    const int64_t high = x ? area.right : area.bottom;
    const int64_t near = x ? box.left : box.top;
    const int64_t far = x ? box.right : box.bottom;
    if (offset > high - near - kWorkAreaMargin) {
      offset = static_cast<int32_t>(high - near - kWorkAreaMargin);
    } else if (offset < low - far + kWorkAreaMargin) {
      offset = static_cast<int32_t>(low - far + kWorkAreaMargin);
    }
  }
  return offset;
}

void CCreateShadow::ComputeIndices(int32_t option) {
  const auto n = static_cast<int32_t>(selectedNumbers_.size());
  sourceIndices_.resize(static_cast<size_t>(n));
  shadowIndices_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    shadowIndices_[static_cast<size_t>(i)] = option == 0 ? 2 * i : i;
    sourceIndices_[static_cast<size_t>(i)] = option == 0 ? 2 * i + 1 : n + i;
  }
}

void CCreateShadow::Initialize(ArgFrame*, ScriptValue* result) {
  result->SetBoolean(true);
  if (initialised_) return;
  CSelectionManager* selection = m_pDocument->GetSelectionManager();
  if (!selection) m_pDocument->RaiseLastStoreError();
  ReleaseScratch();
  m_pDocument->CreatePageSet(&scratch_, 1, 0);
  scratchCreated_ = true;
  BuildShadows();
  initialised_ = true;
}

void CCreateShadow::BuildShadows() {
  CSelectionManager& selection = *m_pDocument->GetSelectionManager();
  ScratchPages pages(*m_pDocument, scratch_);
  selectedNumbers_.clear();
  if (selection.GetSelectionCount(CSelectionManager::kCurrentSlot) > 0 &&
      selection.CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
    const CSelection* working = selection.GetSelection(CSelectionManager::kWorkingSlot);
    for (const auto& item : working->Items()) {
      std::vector<uint8_t> record(kShadowRecordBytes, 0);
      if (!m_pDocument->ReadFigureFrom(&working->GetPageSet(), working->GetPage(),
                                       item->GetNumber(), record.data(),
                                       static_cast<int>(record.size()), FDM_PART_WHOLE)) {
        m_pDocument->RaiseLastStoreError();
      }
      if (!Qualifies(record.data())) continue;
      pages.Append(kHoldingPage, record);
      selectedNumbers_.push_back(item->GetNumber());
    }
  }
  if (selectedNumbers_.empty()) ThrowDocumentError(kNoShadowSource);
  const auto n = static_cast<int>(selectedNumbers_.size());
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> shadow = MakeShadowRecord(*m_pDocument, pages.Read(kHoldingPage, i));
    pages.Append(kShadowPage, shadow);
  }
  ComputeIndices(zOption_);
  appliedZOption_ = zOption_;
  for (int i = 0; i < n; ++i) {
    std::vector<uint8_t> source = pages.Read(kHoldingPage, i);
    pages.Insert(kShadowPage, sourceIndices_[static_cast<size_t>(i)], source);
  }
  pages.Clear(kHoldingPage);
  ColourShadows();
}

void CCreateShadow::ApplyColor() {
  if (color_ != appliedColor_) ColourShadows();
}

void CCreateShadow::ColourShadows() {
  ScratchPages pages(*m_pDocument, scratch_);
  const auto colour = static_cast<uint32_t>(color_);
  for (int32_t index : shadowIndices_) {
    std::vector<uint8_t> shadow = pages.Read(kShadowPage, index);
    if (IsFullFormTextFrame(shadow.data())) {
      ColourFrameText(*m_pDocument, scratch_, kShadowPage, index, colour);
      continue;
    }
    ColourRecord(shadow.data(), colour);
    pages.Replace(kShadowPage, index, shadow);
  }
  appliedColor_ = color_;
}

void CCreateShadow::ApplyOffsets() {
  if (x_ == appliedX_ && y_ == appliedY_) return;
  ScratchPages pages(*m_pDocument, scratch_);
  const HFDM store = m_pDocument->GetStore();
  for (int32_t index : shadowIndices_) {
    std::vector<uint8_t> shadow = pages.Read(kShadowPage, index);
    if (!FdmMoveFigure(store, shadow.data(), -appliedX_, -appliedY_) ||
        !FdmMoveFigure(store, shadow.data(), x_, y_)) {
      m_pDocument->RaiseLastStoreError();
    }
    pages.Replace(kShadowPage, index, shadow);
  }
  appliedX_ = x_;
  appliedY_ = y_;
}

void CCreateShadow::ApplyStacking() {
  if (zOption_ == appliedZOption_) return;
  ScratchPages pages(*m_pDocument, scratch_);
  // Taken out from the last to the first and each put first on the holding
  // page, the sources keep their order there.
  for (auto it = sourceIndices_.rbegin(); it != sourceIndices_.rend(); ++it) {
    std::vector<uint8_t> source = pages.Read(kShadowPage, *it);
    pages.Delete(kShadowPage, *it);
    pages.Insert(kHoldingPage, 0, source);
  }
  ComputeIndices(zOption_);
  for (size_t i = 0; i < sourceIndices_.size(); ++i) {
    std::vector<uint8_t> source = pages.Read(kHoldingPage, static_cast<int>(i));
    pages.Insert(kShadowPage, sourceIndices_[i], source);
  }
  pages.Clear(kHoldingPage);
  appliedZOption_ = zOption_;
}

void CCreateShadow::ModifyShadow(ArgFrame*, ScriptValue* result) {
  result->SetBoolean(true);
  if (!initialised_) return;
  ApplyColor();
  ApplyOffsets();
  ApplyStacking();
}

// A 64-bit address does not fit the 32-bit answer: the preview gets a
// handle of the process's pointer table that names the scratch page set.
void CCreateShadow::GetHWMM(ArgFrame*, ScriptValue* result) {
  if (!scratchHandle_) scratchHandle_ = std::make_unique<win::ScopedPointerHandle>(&scratch_);
  result->SetLong(static_cast<int32_t>(scratchHandle_->Get()));
}

void CCreateShadow::AddShadow(ArgFrame*, ScriptValue* result) {
  result->SetBoolean(false);
  if (!initialised_) return;
  CSelectionManager* selection = m_pDocument->GetSelectionManager();
  if (!selection) ThrowDocumentError(kErrNotConnected);
  CAddShadowCommand command(m_pDocument, scratch_, appliedZOption_, shadowIndices_,
                            selectedNumbers_);
  result->SetBoolean(selection->ExecuteCommand(command, nullptr) == 1);
}

void CCreateShadow::GetShadowNum(ArgFrame*, ScriptValue* result) {
  result->SetLong(static_cast<int32_t>(sourceIndices_.size()));
}

void CCreateShadow::GetFigData(ArgFrame*, ScriptValue* result) { result->SetBoolean(false); }
