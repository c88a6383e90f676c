/*
 * Serves the macro members of a document's page collection. The handlers in pages_members check
 * the document through DocumentOf, turn page arguments into macro page numbers with DesignatePage,
 * and then create a page object or call one of the CPages operations. Those operations translate
 * macro numbers into the group and position that the document's page functions take. The
 * inserting, deleting, moving and copying handlers empty the selection before they look at their
 * page arguments. PagesTables ties the member names to the handlers, and the constructor passes
 * its descriptor to m_xScript.
 */
#include "objectmodel/Pages.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/Page.h"
#include "objectmodel/RecordCollection.h"
#include "interaction/SelectionManager.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace pages_members {

using namespace shared;

uint32_t NormalPageCountOf(const CDravDoc& document) {
  return static_cast<uint32_t>(document.GetNormalPageCount());
}

// Positions are the macro numbers of normal pages, so no background-page offset is applied here.
CPage* PageAt(CPages* pages, int32_t position) {
  return CreatePageObject(pages, static_cast<int16_t>(position));
}

// The enumerator visits the normal pages 1..N; background pages never.
using CEnumPage = recordcollection::CTableEnum<CPages, CPage, &NormalPageCountOf, &PageAt>;

// The prologue has to come before the dereference: it raises the error for a collection whose
// document is gone. Several handlers call this for that check alone and ignore the reference.
CDravDoc& DocumentOf(CPages& pages) {
  DeziHandlerPrologue(pages.m_pDocument);
  return *pages.m_pDocument;
}

void NewEnum(CPages& pages, ArgFrame*, ScriptValue* result) {
  DocumentOf(pages);
  // The 1 matches the number of the first normal page, the numbering PageAt expects.
  ReturnNewEnumerator(result, CEnumPage::Create(&pages, 1));
}

// An invalid designation gives the empty value, without an error; a valid
// one a page object with no range check beyond the designation's own.
void Item(CPages& pages, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(pages);
  const std::optional<int16_t> number = pages.DesignatePage(frame->GetArg(0));
  if (!number) {
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, CreatePageObject(&pages, *number));
}

void GetCount(CPages& pages, ArgFrame*, ScriptValue* result) {
  result->SetLong(DocumentOf(pages).GetNormalPageCount());
}

void GetBackCount(CPages& pages, ArgFrame*, ScriptValue* result) {
  result->SetLong(DocumentOf(pages).GetBackPageCount());
}

void GetTotalCount(CPages& pages, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(pages);
  result->SetLong(document.GetNormalPageCount() + document.GetBackPageCount());
}

// The active pane's page; empty without an active view or pane.
void GetCurrent(CPages& pages, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(pages);
  const CEditPane* pane = document.GetActiveViewPane();
  if (!pane) {
    result->SetEmpty();
    return;
  }
  // The pane counts in slots, with the background pages first, so their count is subtracted to get
  // the macro number. With 2 background pages, slot 5 becomes page 3 and slot 1 becomes -1, the
  // first background page.
  ReturnNewObject(result,
                  CreatePageObject(&pages, static_cast<int16_t>(pane->GetCurrentPage() -
                                                                document.GetBackPageCount())));
}

void Insert(CPages& pages, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(pages);
  // Done before the designation is parsed, so the selection is gone even when the page turns out
  // to be invalid and the answer is false.
  pages.EmptySelection();
  const std::optional<int16_t> page = pages.DesignatePage(frame->GetArg(0));
  // An invalid designation stops the expression here: the document is not called, and the macro
  // gets false instead of an error.
  result->SetBoolean(page && pages.InsertAt(*page, frame->GetLongArg(1)));
}

void Delete(CPages& pages, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(pages);
  pages.EmptySelection();
  const std::optional<int16_t> page = pages.DesignatePage(frame->GetArg(0));
  // The third argument reaches the document's delete operation as its space flag.
  result->SetBoolean(page && pages.DeleteAt(*page, frame->GetLongArg(1), frame->GetBooleanArg(2)));
}

// The three designations of a move or copy; false when one is invalid.
bool DesignateRange(CPages& pages, ArgFrame* frame, int16_t* destination, int16_t* first,
                    int16_t* last) {
  // The macro passes the destination first, then the first and last page of the source. Parsing
  // stops at the first invalid one; outputs written before that are of no use to the caller.
  for (auto [index, out] : {std::pair{0u, destination}, {1u, first}, {2u, last}}) {
    const std::optional<int16_t> page = pages.DesignatePage(frame->GetArg(index));
    if (!page) return false;
    *out = *page;
  }
  return true;
}

void Move(CPages& pages, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(pages);
  pages.EmptySelection();
  int16_t destination = 0;
  int16_t first = 0;
  int16_t last = 0;
  // The order of the && matters: the three numbers are filled in by DesignateRange before
  // MoveRange reads them.
  result->SetBoolean(DesignateRange(pages, frame, &destination, &first, &last) &&
                     pages.MoveRange(destination, first, last));
}

void Copy(CPages& pages, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(pages);
  pages.EmptySelection();
  int16_t destination = 0;
  int16_t first = 0;
  int16_t last = 0;
  // Arguments 3 and 4 are read only after the three designations have proved valid.
  result->SetBoolean(DesignateRange(pages, frame, &destination, &first, &last) &&
                     pages.CopyRange(destination, first, last, frame->GetBooleanArg(3) ? 1 : 0,
                                     frame->GetLongArg(4)));
}

// Page arguments are declared as any type so that both numbers and texts such as "P3" or "B1"
// reach DesignatePage unconverted.
constexpr DeziParam kPagesAny = Arg(kDeziAny);

using PagesTables = DeziCollectionClass<
    IID_IPages, DeziMethod<u"_NewEnum", kDeziInterface, &NewEnum>,
    DeziMethod<u"Item", kDeziObject, &Item, kPagesAny>,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CPages>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CPages>>,
    DeziProperty<u"Count", Arg(kDeziLong), &GetCount>,
    DeziProperty<u"BackCount", Arg(kDeziLong), &GetBackCount>,
    DeziProperty<u"TotalCount", Arg(kDeziLong), &GetTotalCount>,
    DeziProperty<u"Current", Arg(kDeziObject), &GetCurrent>,
    DeziMethod<u"Insert", kDeziNone, &Insert, kPagesAny, Arg(kDeziLong)>,
    DeziMethod<u"Delete", kDeziNone, &Delete, kPagesAny, Arg(kDeziLong), Arg(kDeziBoolean)>,
    DeziMethod<u"Move", kDeziNone, &Move, kPagesAny, kPagesAny, kPagesAny>,
    DeziMethod<u"Copy", kDeziNone, &Copy, kPagesAny, kPagesAny, kPagesAny, Arg(kDeziBoolean),
               Arg(kDeziLong)>>;

}  // namespace pages_members

// The interface map below answers IID_IScriptObject with m_xScript, through which macros find the
// members by name.
IMPLEMENT_DYNCREATE(CPages, CCmdTarget)

BEGIN_INTERFACE_MAP(CPages, CCmdTarget)
INTERFACE_PART(CPages, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CPages::CPages() : m_xScript(this, &pages_members::PagesTables::descriptor) {}
CPages::~CPages() = default;

// A collection without a document treats every designation as invalid and does not raise here; the
// handlers have raised through DocumentOf before they get this far.
std::optional<int16_t> CPages::DesignatePage(const shared::ScriptValue& value) const {
  int16_t page = 0;
  if (!m_pDocument || !m_pDocument->ParsePageDesignation(value, &page)) return std::nullopt;
  return page;
}

void CPages::EmptySelection() const {
  CSelectionManager* selection = m_pDocument ? m_pDocument->GetSelectionManager() : nullptr;
  // Without a document or a selection manager there is nothing to empty, so this is silently
  // skipped.
  if (!selection) return;
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

namespace {

// A macro page number as the document's (group, position): background
// pages by their slot, normal pages by their number.
struct GroupPosition {
  // Either kBackPageGroup or kPageGroup of the document.
  int group;
  // Counted from 1 within the group for pages that exist.
  int position;
};

// Macro numbers below 1 are background pages. With 3 background pages, page -2 gives position 1
// and page 0 gives position 3; page 2 stays position 2 in the normal group. Whether the position
// exists is left to the document.
GroupPosition ToGroupPosition(const CDravDoc& document, int16_t page) {
  if (page < 1) return {CDravDoc::kBackPageGroup, document.GetBackPageCount() + page};
  return {CDravDoc::kPageGroup, page};
}

// The source range in the document's terms; nothing for a range that mixes
// normal and background pages.
std::optional<std::pair<GroupPosition, int>> ToSourceRange(const CDravDoc& document, int16_t first,
                                                           int16_t last) {
  // Both ends must lie on the same side of 1: -1 to 2 is refused, -1 to 0 is accepted. This is
  // what lets the result carry a single group, with just a position for the last page.
  if ((first < 1) != (last < 1)) return std::nullopt;
  const GroupPosition from = ToGroupPosition(document, first);
  return std::pair{from, ToGroupPosition(document, last).position};
}

}  // namespace

// This and the three operations below dereference m_pDocument without a check, so callers must
// have made sure of it first, as the handlers do with DocumentOf.
bool CPages::InsertAt(int16_t page, int32_t count) const {
  const GroupPosition at = ToGroupPosition(*m_pDocument, page);
  // The document answers nonzero for success.
  return m_pDocument->InsertPages(at.group, at.position, count) != 0;
}

bool CPages::DeleteAt(int16_t page, int32_t count, bool space) const {
  const GroupPosition at = ToGroupPosition(*m_pDocument, page);
  return m_pDocument->DeletePages(at.group, at.position, count, space ? 1 : 0) != 0;
}

bool CPages::MoveRange(int16_t destination, int16_t first, int16_t last) const {
  const auto source = ToSourceRange(*m_pDocument, first, last);
  if (!source) return false;
  // The destination is converted separately and may lie in the other group than the source.
  const GroupPosition to = ToGroupPosition(*m_pDocument, destination);
  return m_pDocument->MovePages(to.group, to.position, source->first.group, source->first.position,
                                source->second, 0) != 0;
}

bool CPages::CopyRange(int16_t destination, int16_t first, int16_t last, int32_t space,
                       int32_t times) const {
  const auto source = ToSourceRange(*m_pDocument, first, last);
  if (!source) return false;
  const GroupPosition to = ToGroupPosition(*m_pDocument, destination);
  constexpr int kCopyOleItems = 1;
  return m_pDocument->CopyPages(to.group, to.position, source->first.group, source->first.position,
                                source->second, space, times, kCopyOleItems) != 0;
}

CPages* CreatePagesObject(CDravDoc* document) {
  CPages* object = shared::CreateBoundObject<CPages>();
  object->m_pDocument = document;
  return object;
}
