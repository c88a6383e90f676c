// The document's members of pages, planes, page geometry, the work page
// set and the collections.
//
// Toward macros a normal page is numbered 1 to N and background page k is
// k - B; inside, background pages take slots 1 to B and the normal pages
// slots B + 1 to B + N.
#include <optional>
#include <string>

#include "objectmodel/AsLines.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "edit/FigureListEditor.h"
#include "objectmodel/OleObjects.h"
#include "objectmodel/Pages.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/Range.h"
#include "objectmodel/ViewObjs.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscString.h"
#include "shared/Binding.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"

namespace dravdoc_members {

namespace {

constexpr shared::DocumentErrorCode kErrInvalidArgument = 0x2020BE9;
// A character of the system code page takes at most two bytes.
constexpr size_t kMultiByteUnitBytes = 2;
// The work-space lengths a document keeps: 0 to 48000 document units.
constexpr double kMaxWorkSpaceLength = 48000;
// FindFirstNonEmptyPage ranges.
constexpr int kRangePages = 1;
constexpr int kRangeBackPages = 2;
// The mask WorkPlane reports without a pane.
constexpr int16_t kNoPaneWorkPlane = 255;
// Modes of the page-set handle members: the four blocks.
constexpr int16_t kFirstBlock = 1;
constexpr int16_t kLastBlock = 4;
// MovePlane and DeletePlane: mode 1 a normal page number, 2 a slot.
constexpr int16_t kPageNumberMode = 1;
// DeletePlane clears the pages it empties instead of removing them.
constexpr int kKeepEmptiedPages = 0;
// A plane letter's number is its code minus 64 ("A" is 1).
constexpr char16_t kPlaneLetterBase = u'A' - 1;

// A page argument: an integer as such; a string's first four characters
// "P" and a page 1..N, "B" and a background page k in 1..B (giving k - B),
// or digits (taken without a range check); nothing for anything else.
std::optional<int32_t> ParsePageArgument(const CDravDoc& doc, ArgFrame* frame, uint32_t index) {
  const ScriptValue& given = frame->PeekArg(index);
  if (given.Type() != shared::ScriptType::String) return frame->GetLongArg(index);
  int16_t page = 0;
  if (!doc.ParsePageDesignation(frame->GetArg(index), &page)) return std::nullopt;
  return page;
}

// A plane argument: an integer is the plane number; a string's first
// character, in its normal form, minus 64.
int32_t ParsePlaneArgument(ArgFrame* frame, uint32_t index) {
  const ScriptValue& given = frame->PeekArg(index);
  if (given.Type() != shared::ScriptType::String) return frame->GetLongArg(index);
  const std::u16string text = NormalizeScriptText(TextArg(frame, index));
  return text.empty() ? 0 : text[0] - kPlaneLetterBase;
}

// The result for FindFirstNonEmptyPage and FindLastNonEmptyPage: the slot
// as a macro page number, -1 - B when the range holds no figure.
void ReturnFigurePage(CDravDoc& doc, ArgFrame* frame, ScriptValue* result, bool first) {
  ClearErrorState();
  const int range = frame->GetShortArg(0) == 0 ? kRangePages : kRangeBackPages;
  const int slot = first ? doc.FindFirstNonEmptyPage(range) : doc.FindLastNonEmptyPage(range);
  const int back = doc.GetBackPageCount();
  result->SetShort(static_cast<int16_t>(slot < 0 ? -1 - back : slot - back));
}

void ReturnX(CDravDoc& doc, ScriptValue* result, int32_t x) {
  ClearErrorState();
  result->SetDouble(doc.ToUserXReal(x));
}

void ReturnY(CDravDoc& doc, ScriptValue* result, int32_t y) {
  ClearErrorState();
  result->SetDouble(doc.ToUserYReal(y));
}

FDMRECT RectOf(CDravDoc& doc, int mode) {
  FDMRECT rect{};
  doc.GetPageRect(&rect, mode);
  return rect;
}

FDMRECT WorkArea(CDravDoc& doc) {
  FDMRECT rect{};
  doc.GetWorkArea(&rect);
  return rect;
}

void ReturnLength(CDravDoc& doc, ScriptValue* result, int32_t length) {
  ClearErrorState();
  result->SetDouble(doc.LengthToUser(length));
}

// A length in the user's unit, truncated to document units, is stored when
// it lies in 0 to 48000; in every case the panes are reset and the next
// scroll-palette redraw reports the work area.
void PutWorkSpaceLength(CDravDoc& doc, ArgFrame* frame, int (CDravDoc::*store)(int32_t)) {
  ClearErrorState();
  const double internal = doc.LengthFromUser(frame->GetRealArg(0));
  if (internal > -1.0 && internal < kMaxWorkSpaceLength + 1.0 &&
      (doc.*store)(static_cast<int32_t>(internal))) {
    doc.SetModifiedAndClearUndo();
  }
  doc.ResetAllPanes();
  doc.MarkLayoutChanged(CDravDoc::kLayoutChangedWorkArea);
}

void ReturnBlock(ScriptValue* result, const shared::PageSetRecord& pageSet, int16_t mode) {
  const bool known = mode >= kFirstBlock && mode <= kLastBlock;
  result->SetLong(known ? static_cast<int32_t>(pageSet.blocks[mode - kFirstBlock]) : 0);
}

template <typename T>
void ReturnCollection(T* collection, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  shared::ReturnCollectionOrItem(collection, frame, result);
}

}  // namespace

void GetNormalPageNumber(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(doc.GetNormalPageCount()));
}

void GetBackGroundPageNumber(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(doc.GetBackPageCount()));
}

void GetStartFigurePageNumber(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ReturnFigurePage(doc, frame, result, true);
}

void GetLastFigurePageNumber(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ReturnFigurePage(doc, frame, result, false);
}

void GetReferPage(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(0);
}

void GetBackPageName(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const std::optional<int32_t> page = ParsePageArgument(doc, frame, 0);
  std::u16string name;
  if (!page || !doc.GetBackPageName(*page, &name)) {
    result->SetEmpty();
    return;
  }
  ReturnText(result, name);
}

void PutBackPageName(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const std::optional<int32_t> page = ParsePageArgument(doc, frame, 0);
  if (page) doc.SetBackPageName(*page, TextArg(frame, 1));
}

void GetPlaneName(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const int32_t plane = ParsePlaneArgument(frame, 0);
  if (plane < shared::kFirstPlane || plane > shared::kLastPlane) {
    result->SetEmpty();
    return;
  }
  ReturnText(result, doc.MemberState().planeNames[static_cast<size_t>(plane - 1)]);
}

void PutPlaneName(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t plane = ParsePlaneArgument(frame, 0);
  doc.SetPlaneName(plane, TextArg(frame, 1));
}

void GetUsedPlane(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  std::u16string letters;
  FormatPlaneLetters(doc.MemberState().usedPlanes, &letters);
  ReturnText(result, letters);
}

// A letter outside A-N, S and V ends the text: the mask of the letters
// before it is stored.
void PutUsedPlane(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const std::u16string text = NormalizeScriptText(TextArg(frame, 0));
  size_t valid = 0;
  uint16_t mask = 0;
  while (valid < text.size() && ParsePlaneLetters(&mask, text.substr(0, valid + 1))) ++valid;
  ParsePlaneLetters(&mask, text.substr(0, valid));
  doc.MemberState().usedPlanes = mask;
}

// The page slot of MovePlane's and DeletePlane's page: mode 1 a normal
// page number, 2 a slot.
int PlaneMemberSlot(const CDravDoc& doc, ArgFrame* frame) {
  const int16_t page = frame->GetShortArg(1);
  return frame->GetShortArg(0) == kPageNumberMode ? page + doc.GetBackPageCount() : page;
}

// The figures of one plane take another plane's number, as one undo step.
void MovePlane(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const int slot = PlaneMemberSlot(doc, frame);
  const int16_t source = frame->GetShortArg(2);
  const int16_t destination = frame->GetShortArg(3);
  result->SetBoolean(doc.RenumberPlanes(slot, &source, &destination, 1) != 0);
}

// The figures of one plane go from PageCount pages, as one undo step; the
// pages stay. A plane without a bit in the mask (outside 1 to 16) raises
// the operation's error for an empty mask.
void DeletePlane(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const int slot = PlaneMemberSlot(doc, frame);
  const int16_t count = frame->GetShortArg(2);
  const int16_t plane = frame->GetShortArg(3);
  const uint16_t mask = plane >= 1 && plane <= 16 ? static_cast<uint16_t>(1u << (plane - 1)) : 0;
  result->SetBoolean(doc.DeletePlanes(slot, count, mask, kKeepEmptiedPages, 0) != 0);
}

void GetIsExistFigure(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetBoolean(doc.HasFigures());
}

// Empty: no macro, no figure, no assist line, no view object and no plane,
// background-page or page name.
void GetIsEmpty(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetBoolean(!doc.HasContent());
}

void GetWorkPlane(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  const CEditPane* pane = doc.GetActiveViewPane();
  result->SetShort(pane ? static_cast<int16_t>(pane->GetInputPlaneMask()) : kNoPaneWorkPlane);
}

void GetWorkSpaceLeftLength(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnLength(doc, result, doc.GetWorkSpaceLeftLength());
}
void PutWorkSpaceLeftLength(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutWorkSpaceLength(doc, frame, &CDravDoc::SetWorkSpaceLeftLength);
}
void GetWorkSpaceTopLength(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnLength(doc, result, doc.GetWorkSpaceTopLength());
}
void PutWorkSpaceTopLength(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutWorkSpaceLength(doc, frame, &CDravDoc::SetWorkSpaceTopLength);
}
void GetWorkSpaceRightLength(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnLength(doc, result, doc.GetWorkSpaceRightLength());
}
void PutWorkSpaceRightLength(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutWorkSpaceLength(doc, frame, &CDravDoc::SetWorkSpaceRightLength);
}
void GetWorkSpaceBottomLength(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnLength(doc, result, doc.GetWorkSpaceBottomLength());
}
void PutWorkSpaceBottomLength(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutWorkSpaceLength(doc, frame, &CDravDoc::SetWorkSpaceBottomLength);
}

void GetWorkSpaceLeft(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, WorkArea(doc).left);
}
void GetWorkSpaceTop(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnY(doc, r, WorkArea(doc).top);
}
void GetWorkSpaceRight(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, WorkArea(doc).right);
}
void GetWorkSpaceBottom(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnY(doc, r, WorkArea(doc).bottom);
}
void GetPaperLeft(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, RectOf(doc, CDravDoc::kPaperRectMode).left);
}
void GetPaperTop(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnY(doc, r, RectOf(doc, CDravDoc::kPaperRectMode).top);
}
void GetPaperRight(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, RectOf(doc, CDravDoc::kPaperRectMode).right);
}
void GetPaperBottom(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnY(doc, r, RectOf(doc, CDravDoc::kPaperRectMode).bottom);
}
void GetMarginLeft(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, RectOf(doc, 0).left);
}
void GetMarginTop(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnY(doc, r, RectOf(doc, 0).top); }
void GetMarginRight(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnX(doc, r, RectOf(doc, 0).right);
}
void GetMarginBottom(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnY(doc, r, RectOf(doc, 0).bottom);
}

void GetCurrentX(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetDouble(doc.GetCurrentX());
}
void PutCurrentX(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.PutCurrentX(frame->GetRealArg(0));
}
void GetCurrentY(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetDouble(doc.GetCurrentY());
}
void PutCurrentY(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.PutCurrentY(frame->GetRealArg(0));
}

void RoundUserUnitValue(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  result->SetDouble(
      doc.RoundUserUnitValue(frame->GetRealArg(0), frame->GetLongArg(1), frame->GetLongArg(2)));
}

void GetAngleUnit(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetLong(doc.GetAngleUnit());
}
void PutAngleUnit(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.SetAngleUnit(frame->GetLongArg(0));
}

void GetEditMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(doc.GetEditMode()));
}

void CloseTextFrame(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  doc.EndTextEditing(frame->GetBooleanArg(0));
}

void GetHWMM(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  ReturnBlock(result, doc.GetPageSet(), frame->GetShortArg(0));
}

void GetWorkWMM(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const int16_t mode = frame->GetShortArg(0);
  ReturnBlock(result, doc.GetWorkPageSet(), mode);
}

void InitWorkWMM(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  if (!doc.MemberState().workPageSetCreated) {
    doc.GetWorkPageSet();
    return;
  }
  const FDMPAGESET set = ToStorePageSet(doc.MemberState().workPageSet);
  FdmRefreshPageInfo(doc.GetStore(), &set);
}

void GetWorkNormalPageNumber(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(1);
}
void GetWorkBackPageNumber(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(0);
}
void GetWorkPage(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(1);
}

// Only live blocks of the block table become the document's page set: a
// stale or made-up handle would leave the document reading freed or
// foreign memory. Anything else, and a negative page count, is refused
// and nothing is replaced.
void ChangeHWMM(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  std::array<int32_t, 4> handles{};
  std::array<MISCBLOCK, 4> blocks{};
  for (uint32_t i = 0; i < handles.size(); ++i) {
    handles[i] = frame->GetLongArg(i);
    if (handles[i] <= 0) ThrowDocumentError(kErrInvalidArgument);
    blocks[i] = static_cast<MISCBLOCK>(handles[i]);
  }
  std::array<uint64_t, 4> stamps{};
  if (!MiscBlockGetStamps(blocks.data(), static_cast<int>(blocks.size()), stamps.data())) {
    ThrowDocumentError(kErrInvalidArgument);
  }
  const int16_t pages = frame->GetShortArg(4);
  const int16_t backPages = frame->GetShortArg(5);
  if (pages < 0 || backPages < 0) ThrowDocumentError(kErrInvalidArgument);
  doc.ChangePageSet(handles, pages, backPages);
}

// The edited figure of the view that edits reference figures, counted from
// 1 toward macros; -1 while no view edits them.
void GetReferEditFigNumber(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  const CDravView* view = doc.GetSpecialPageView();
  result->SetShort(static_cast<int16_t>(view ? view->GetReferenceFigure() + 1 : -1));
}
void PutReferEditFigNumber(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t value = frame->GetShortArg(0);
  if (CDravView* view = doc.GetSpecialPageView()) view->SetReferenceFigure(value - 1);
}

void GetEditedReferFig(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetBoolean(doc.IsReferenceEditChanged());
}

// Not built yet: waits for the reference-figure window. None is ever made,
// so none is open.
void GetIsOpenReferWnd(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetBoolean(false);
}
// The list keeps its names as multibyte text, so the name is compared in
// that code page.
void IsExistSameNameRefer(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const std::u16string name = TextArg(frame, 0);
  const int units = static_cast<int>(name.size());
  std::string bytes(name.size() * kMultiByteUnitBytes + 1, '\0');
  const int length = units == 0 ? 0
                                : MiscWideToMultiByte(name.c_str(), units, bytes.data(),
                                                      static_cast<int>(bytes.size()));
  result->SetBoolean(CFigureListEditor(&doc).FindReferenceByName(bytes.data(), length) >= 0);
}

void Pages(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ReturnCollection(doc.GetPages(), frame, result);
}
void AssistLines(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ReturnCollection(doc.GetAssistLines(), frame, result);
}
void ViewObjs(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ReturnCollection(doc.GetViewObjs(), frame, result);
}

// OLEObjects calls its collection only when an argument was given at all.
void OLEObjects(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  COLEObjects* objects = doc.GetOLEObjects();
  if (frame->count == 0) {
    shared::ReturnObject(result, objects);
    return;
  }
  shared::ReturnCollectionOrItem(objects, frame, result);
}

void Range(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  shared::ReturnObject(result, doc.GetRange());
}

}  // namespace dravdoc_members
