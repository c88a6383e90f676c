/*
 * Implements the macro object for one page of a document. A table ties each property and method
 * name to a handler, which first passes through DocumentOf. It then works on the page's
 * PagePlaneSettings, turns the page number into a slot for the document or its store, or leaves
 * the job to the owning CPages collection. A page object holds just its collection and a number,
 * so the document and settings are looked up again on every call. Once the number lies outside the
 * document's range, PageObject gives null and the settings handlers have nothing to read or
 * change.
 */
#include "objectmodel/Page.h"

#include <string>

#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "edit/UndoRecord.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "view/PagePlaneSettings.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace page_members {

using namespace shared;

// Bits 0-13 of a view or select word: the planes 'A' to 'N'.
constexpr uint16_t kPagePlaneBits = 0x3FFF;
// Bits of the view word: assist lines shown ('S') and view marks shown ('V').
constexpr uint16_t kPageAssistLinesShown = 0x4000;
// Together with the plane bits and the assist line bit this fills the 16-bit view word without
// overlap: 0x3FFF + 0x4000 + 0x8000 = 0xFFFF.
constexpr uint16_t kPageViewMarksShown = 0x8000;
// InputPlane takes a string of at most one character.
constexpr size_t kPageInputPlaneLetters = 1;
constexpr DocumentErrorCode kPageInvalidArgument = 0x2020BE9;

// Whether a macro page number names one of the document's pages.
bool IsMacroPageOf(const CDravDoc& document, int number) {
  // Back pages take the numbers up to 0 and normal pages start at 1. With 3 back pages and 5
  // normal ones the range is -2 to 5, and adding the back page count gives slots 1 to 8.
  return number >= 1 - document.GetBackPageCount() && number <= document.GetNormalPageCount();
}

// The return line dereferences the pointer without a test of its own, so it relies on the prologue
// not coming back when there is no document. Handlers that ignore the result call this for the
// prologue alone.
CDravDoc& DocumentOf(CPage& page) {
  DeziHandlerPrologue(page.GetDocument());
  return *page.GetDocument();
}

// Copies the text, so the result outlives the local holder; an argument without text becomes an
// empty string.
std::u16string TextArg(ArgFrame* frame, uint32_t index) {
  CScriptString holder;
  frame->GetStringArg(index, holder);
  return holder.Text() ? std::u16string(holder.View()) : std::u16string();
}

void ReturnText(ScriptValue* result, const std::u16string& text) {
  result->InitFromScriptString(CScriptString(text.c_str()));
}

void GetApplication(CPage& page, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(page)).ReturnApplicationObject(result);
}

void GetParent(CPage& page, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(page)).ReturnDocumentObject(result);
}

// Answers the stored number without asking whether the document still has such a page.
void GetIndex(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  result->SetShort(page.GetNumber());
}

// A plane mask of the page object as letters: the whole word or its plane
// bits. Empty without page object.
template <uint16_t PagePlaneSettings::*Field, uint16_t Bits>
void GetPlaneLetters(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  const PagePlaneSettings* settings = page.PageObject();
  if (!settings) return;
  std::u16string letters;
  // The mask keeps the two display bits away from the formatter for ViewPlane: a word of 0x4005 is
  // cut to 0x0005, planes A and C. InputPlane passes 0xFFFF and so formats its whole word.
  FormatPlaneLetters(static_cast<uint16_t>(settings->*Field & Bits), &letters);
  ReturnText(result, letters);
}

// The plane letters given, up to the first character that is no plane
// letter, as a mask.
uint16_t LettersMask(const std::u16string& text) {
  uint16_t mask = 0;
  ParsePlaneLetters(&mask, text);
  return mask;
}

void PutInputPlane(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  const std::u16string text = TextArg(frame, 0);
  PagePlaneSettings* settings = page.PageObject();
  // Two or more characters are ignored without an error and leave the input plane as it was; an
  // empty string passes and sets mask 0.
  if (!settings || text.size() > kPageInputPlaneLetters) return;
  settings->SetInputPlane(LettersMask(text));
}

void PutViewPlane(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  // The argument is read only once the settings are found, so on a page that is gone it is not
  // looked at.
  if (PagePlaneSettings* settings = page.PageObject()) {
    settings->SetViewPlanes(LettersMask(TextArg(frame, 0)));
  }
}

void PutSelectPlane(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  if (PagePlaneSettings* settings = page.PageObject()) {
    settings->SetSelectPlanes(LettersMask(TextArg(frame, 0)));
  }
}

void GetViewBackPages(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  const PagePlaneSettings* settings = page.PageObject();
  if (!settings) return;
  std::u16string digits;
  FormatBackPageDigits(settings->backPages, &digits);
  ReturnText(result, digits);
}

void PutViewBackPages(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  PagePlaneSettings* settings = page.PageObject();
  if (!settings) return;
  // Built from 0 and not from the current backPages, so the string names the whole set and does
  // not add to the old one.
  uint16_t mask = 0;
  ParseBackPageDigits(&mask, TextArg(frame, 0));
  settings->SetBackPages(mask);
}

// DisplayAssistLine and DisplayView: one bit of the view word.
template <uint16_t Bit>
void GetViewBit(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  const PagePlaneSettings* settings = page.PageObject();
  // Always sets a Boolean, false for a page that is gone, whereas the text getters leave the
  // result untouched in that case.
  result->SetBoolean(settings && (settings->viewPlanes & Bit) != 0);
}

template <uint16_t Bit>
void PutViewBit(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  const bool on = frame->GetBooleanArg(0);
  PagePlaneSettings* settings = page.PageObject();
  if (!settings) return;
  // The whole word is written back with one bit changed, so the planes and the other switch keep
  // their state. For bit 0x4000, a word of 0x0003 becomes 0x4003 when on and stays 0x0003 when
  // off.
  const uint16_t word = settings->viewPlanes;
  settings->SetViewPlanes(static_cast<uint16_t>(on ? word | Bit : word & ~Bit));
}

// The plane argument as a mask: a number p is plane p (0 none; one that
// names no bit of a mask is refused, 0x2020BE9), a string its plane
// letters; anything else, and no argument, none.
uint16_t PlaneArgumentMask(const ScriptValue& value) {
  switch (value.Type()) {
    case ScriptType::Byte:
    case ScriptType::Short:
    case ScriptType::Long: {
      const int32_t plane = value.ToLong();
      // Tested before IsMaskPlane because 0 is a valid way to say no plane, not a number to
      // refuse.
      if (plane == 0) return 0;
      if (!IsMaskPlane(plane)) ThrowDocumentError(kPageInvalidArgument);
      return PlaneMaskFromNumber(plane);
    }
    case ScriptType::String: {
      CScriptString holder;
      value.ToScriptString(holder);
      // "AC" gives 0x0005, while "A?C" stops at the question mark and gives 0x0001. A string that
      // starts with another character gives 0, which the caller takes as no filter.
      return holder.Text() ? LettersMask(std::u16string(holder.View())) : 0;
    }
    default:
      return 0;
  }
}

void GetNumberOfFigures(CPage& page, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(page);
  const int slot = document.GetBackPageCount() + page.GetNumber();
  // Worked out before the page is checked, so a bad plane number raises its error even when the
  // page is gone.
  const uint16_t mask = PlaneArgumentMask(frame->GetArg(0));
  if (!page.IsDocumentPage()) {
    result->SetLong(0);
    return;
  }
  // Mask 0 means no filter: an omitted argument, 0 or an empty string counts the figures of the
  // page in all planes.
  result->SetLong(mask == 0 ? document.GetFigureCount(slot)
                            : document.CountFiguresInPlanes(slot, mask));
}

void GetAssistLineGroup(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  if (const PagePlaneSettings* settings = page.PageObject()) {
    // The mask is unsigned but goes out as a signed long, so with bit 31 set a macro sees a
    // negative number; the setter casts it back to the same bits.
    result->SetLong(static_cast<int32_t>(settings->assistLineMask));
  }
}

// The bits of lines the document does not have are dropped; a change
// redraws every pane.
void PutAssistLineGroup(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  const uint32_t mask = static_cast<uint32_t>(frame->GetLongArg(0));
  if (PagePlaneSettings* settings = page.PageObject()) settings->SetAssistLineGroupMask(mask);
}

template <int32_t PagePlaneSettings::*Field>
void GetAnimationValue(CPage& page, ArgFrame*, ScriptValue* result) {
  DocumentOf(page);
  if (const PagePlaneSettings* settings = page.PageObject()) result->SetLong(settings->*Field);
}

template <int32_t PagePlaneSettings::*Field>
void PutAnimationValue(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  const int32_t value = frame->GetLongArg(0);
  // Stored directly in the field, with no range check and no redraw here; zero and negative values
  // are kept as given.
  if (PagePlaneSettings* settings = page.PageObject()) settings->*Field = value;
}

// Removes every figure of the page in the store, without undo.
void ClearContents(CPage& page, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(page);
  // Emptied before the store removes anything, so the selection cannot hold on to figures that are
  // gone. This happens even when the page check below then stops the call.
  page.Collection().EmptySelection();
  if (!page.IsDocumentPage()) return;
  const FDMPAGESET set = ToStorePageSet(document.GetPageSet());
  if (FdmClearPage(document.GetStore(), &set, document.GetBackPageCount() + page.GetNumber())) {
    document.RedrawAllPanes();
  }
}

void CopyTo(CPage& page, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(page);
  page.Collection().EmptySelection();
  constexpr int32_t kPageCopyInserts = 1;
  constexpr int32_t kPageCopyOnce = 1;
  const std::optional<int16_t> destination = page.Collection().DesignatePage(frame->GetArg(0));
  // The page's own number is both first and last of the range, so exactly one page is copied.
  // Without a destination from DesignatePage nothing is copied or redrawn.
  if (destination && page.Collection().CopyRange(*destination, page.GetNumber(), page.GetNumber(),
                                                 kPageCopyInserts, kPageCopyOnce)) {
    document.RedrawAllPanes();
  }
}

// Appends copies of the page's figures to the destination page in the
// store, without undo; each copied image frame gets an image block of its
// own, so that removing either page leaves the other its image.
void CopyContents(CPage& page, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(page);
  page.Collection().EmptySelection();
  const std::optional<int16_t> destination = page.Collection().DesignatePage(frame->GetArg(0));
  const int back = document.GetBackPageCount();
  // The destination must be an existing page here, because its number is turned into a slot whose
  // figures are added to.
  if (!destination || !page.IsDocumentPage() || !IsMacroPageOf(document, *destination)) return;
  const FDMPAGESET set = ToStorePageSet(document.GetPageSet());
  HFDM store = document.GetStore();
  const int target = back + *destination;
  // Must be taken before the copy, as it marks where the appended figures begin. With 4 figures on
  // the target and 3 copied, before is 4 and the new ones are the last 3 of 7. A negative count
  // ends the call with nothing copied.
  const int before = FdmGetFigureCount(store, &set, target);
  if (before < 0 || !FdmCopyPlane(store, &set, back + page.GetNumber(), &set, target)) return;
  GiveCopiedImageFramesOwnBlocks(store, set, target, before, nullptr);
  document.RedrawAllPanes();
}

void Delete(CPage& page, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(page);
  page.Collection().EmptySelection();
  constexpr int32_t kPageDeleteOne = 1;
  // This handler leaves the object's number as it is, so later calls through the same object apply
  // that number to the pages that remain.
  if (page.Collection().DeleteAt(page.GetNumber(), kPageDeleteOne, true)) {
    document.RedrawAllPanes();
  }
}

void Move(CPage& page, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(page);
  page.Collection().EmptySelection();
  const std::optional<int16_t> destination = page.Collection().DesignatePage(frame->GetArg(0));
  if (destination &&
      page.Collection().MoveRange(*destination, page.GetNumber(), page.GetNumber())) {
    // Redraws only when the collection reports that the move was done.
    document.RedrawAllPanes();
  }
}

// Shows (true) or hides assist line nNumber on the page; numbers outside
// the document's lines and no change do nothing.
void DrawAssistLineGroupNumber(CPage& page, ArgFrame* frame, ScriptValue*) {
  DocumentOf(page);
  const bool show = frame->GetBooleanArg(0);
  const int16_t number = frame->GetShortArg(1);
  PagePlaneSettings* settings = page.PageObject();
  if (!settings) return;
  constexpr int kPageRedraw = 1;
  if (show) {
    settings->AddAssistLineGroup(number - 1, kPageRedraw);
  } else {
    settings->RemoveAssistLineGroup(number - 1);
  }
}

using P = CPage;
using S = PagePlaneSettings;

using PageTables = DeziObjectClass<
    IID_IPage, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"Index", Arg(kDeziShort), &GetIndex>,
    DeziProperty<u"InputPlane", Arg(kDeziString), &GetPlaneLetters<&S::inputPlanes, 0xFFFF>,
                 &PutInputPlane>,
    DeziProperty<u"ViewPlane", Arg(kDeziString), &GetPlaneLetters<&S::viewPlanes, kPagePlaneBits>,
                 &PutViewPlane>,
    DeziProperty<u"SelectPlane", Arg(kDeziString),
                 &GetPlaneLetters<&S::selectPlanes, kPagePlaneBits>, &PutSelectPlane>,
    DeziProperty<u"ViewBackPages", Arg(kDeziString), &GetViewBackPages, &PutViewBackPages>,
    DeziProperty<u"DisplayAssistLine", Arg(kDeziBoolean), &GetViewBit<kPageAssistLinesShown>,
                 &PutViewBit<kPageAssistLinesShown>>,
    DeziProperty<u"DisplayView", Arg(kDeziBoolean), &GetViewBit<kPageViewMarksShown>,
                 &PutViewBit<kPageViewMarksShown>>,
    DeziProperty<u"NumberOfFigures", Arg(kDeziLong), &GetNumberOfFigures, nullptr,
                 OptionalArg(kDeziAny)>,
    DeziProperty<u"DrawAssistLineGroup", Arg(kDeziLong), &GetAssistLineGroup, &PutAssistLineGroup>,
    DeziProperty<u"AGifWidth", Arg(kDeziLong), &GetAnimationValue<&S::animationWidth>,
                 &PutAnimationValue<&S::animationWidth>>,
    DeziProperty<u"AGifHeight", Arg(kDeziLong), &GetAnimationValue<&S::animationHeight>,
                 &PutAnimationValue<&S::animationHeight>>,
    DeziProperty<u"AGifXPOS", Arg(kDeziLong), &GetAnimationValue<&S::animationX>,
                 &PutAnimationValue<&S::animationX>>,
    DeziProperty<u"AGifYPOS", Arg(kDeziLong), &GetAnimationValue<&S::animationY>,
                 &PutAnimationValue<&S::animationY>>,
    DeziProperty<u"AGifDelay", Arg(kDeziLong), &GetAnimationValue<&S::animationDelay>,
                 &PutAnimationValue<&S::animationDelay>>,
    DeziMethod<u"ClearContents", kDeziNone, &ClearContents>,
    DeziMethod<u"CopyTo", kDeziNone, &CopyTo, Arg(kDeziAny)>,
    DeziMethod<u"CopyContents", kDeziNone, &CopyContents, Arg(kDeziAny)>,
    DeziMethod<u"Delete", kDeziNone, &Delete>, DeziMethod<u"Move", kDeziNone, &Move, Arg(kDeziAny)>,
    DeziMethod<u"DrawAssistLineGroupNumber", kDeziNone, &DrawAssistLineGroupNumber,
               Arg(kDeziBoolean), Arg(kDeziShort)>>;

}  // namespace page_members

IMPLEMENT_DYNCREATE(CPage, CCmdTarget)

BEGIN_INTERFACE_MAP(CPage, CCmdTarget)
INTERFACE_PART(CPage, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CPage::CPage() : m_xScript(this, &page_members::PageTables::descriptor) {}
CPage::~CPage() = default;

// Null both before CreatePageObject has set the collection and after the collection has lost its
// document.
CDravDoc* CPage::GetDocument() const { return pages_ ? pages_->m_pDocument : nullptr; }

bool CPage::IsDocumentPage() const {
  const CDravDoc* document = GetDocument();
  return document && page_members::IsMacroPageOf(*document, number_);
}

// IsDocumentPage is false without a document, so that one test also covers the dereference in the
// last line. The slot is the same sum the figure handlers use.
PagePlaneSettings* CPage::PageObject() const {
  CDravDoc* document = GetDocument();
  if (!IsDocumentPage()) return nullptr;
  return document->GetPageObject(document->GetBackPageCount() + number_);
}

// The collection must not be null, and the number is not checked here: one outside the document
// gives an object whose PageObject is null.
CPage* CreatePageObject(CPages* pages, int16_t number) {
  CPage* page = shared::CreateBoundObject<CPage>();
  // The reference is added before pages_ takes the pointer, so the collection stays alive while a
  // macro holds the page, even if the macro has let go of the collection itself.
  pages->ExternalAddRef();
  page->pages_.reset(pages);
  page->number_ = number;
  return page;
}
