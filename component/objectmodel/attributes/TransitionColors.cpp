/*
 * Gives scripts a collection view of a gradation's intermediate colours. The collection stores no
 * entries itself: reads go through List and changes through MutableList, both of which reach the
 * list inside the bound gradation. Elements are made afresh for each Item, Add or enumeration step
 * and carry a place plus copies of the entry's values. Script indexes and enumerator positions
 * count from 1, places in the list from 0. Without a gradation the reads see an empty list and the
 * changes do nothing.
 */
#include "objectmodel/attributes/TransitionColors.h"

#include <algorithm>

#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/TransitionColor.h"
#include "bwpre/SprEnumBase.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

// The enumerator of the collection: a 1-based position in the gradation's
// list; it keeps the collection alive while it exists.
class CEnumTransitionColor : public CSprEnumBase {
  DECLARE_DYNCREATE(CEnumTransitionColor)

 public:
  ~CEnumTransitionColor() override {
    if (m_pCollection) m_pCollection->ExternalRelease();
  }
  // Takes a reference without releasing an earlier one, so it is to be called once, on a fresh
  // enumerator, as NewEnum and CloneItems do.
  void Bind(CTransitionColors* collection, int position) {
    collection->ExternalAddRef();
    m_pCollection = collection;
    m_position = position;
  }

 protected:
  // The sum is made in 64 bits so that a large n can't overflow. One past the end is a legal
  // position: with 3 entries and position 2, skipping 2 gives 4 and succeeds, while skipping 3
  // gives 5, fails and leaves the position as it was.
  BOOL SkipItems(ULONG n) override {
    const int64_t target = m_position + static_cast<int64_t>(n);
    if (target > static_cast<int64_t>(m_pCollection->List().size()) + 1) return FALSE;
    m_position = static_cast<int>(target);
    return TRUE;
  }
  void ResetItems() override { m_position = 1; }
  // The clone takes its own reference to the collection and goes on from the same position,
  // independently of this enumerator.
  CSprEnumBase* CloneItems() override {
    auto* clone =
        static_cast<CEnumTransitionColor*>(RUNTIME_CLASS(CEnumTransitionColor)->CreateObject());
    if (!clone) return nullptr;
    clone->Bind(m_pCollection, m_position);
    return clone;
  }
  // Reads the live list, not a snapshot: if the first of three entries is deleted after it was
  // returned, position 2 now names the former third. The position moves only when an element was
  // made, so a call at the end can be repeated.
  BOOL NextItem(SprValue* item) override {
    CTransitionColor* element = m_pCollection->NewElement(m_position - 1);
    if (!element) return FALSE;
    ++m_position;
    static_cast<ScriptValue*>(item)->InitObject(&element->m_xScript, kInitObjectOwner);
    return TRUE;
  }

 private:
  CTransitionColors* m_pCollection = nullptr;
  int m_position = 1;
};

IMPLEMENT_DYNCREATE(CEnumTransitionColor, CSprEnumBase)

using TransitionColorsTables = DeziCollectionClass<
    IID_ITransitionColors, DeziMethod<u"_NewEnum", kDeziInterface, &CTransitionColors::NewEnum>,
    DeziMethod<u"Item", kDeziObject, &CTransitionColors::Item, Arg(kDeziAny)>,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CTransitionColors>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &CTransitionColors::GetParent>,
    DeziProperty<u"Count", Arg(kDeziLong), &CTransitionColors::GetCount>,
    DeziMethod<u"Add", kDeziObject, &CTransitionColors::AddMember, Arg(kDeziShort).InRange(1, 99),
               Arg(kDeziLong).InRange(0, 0xFFFFFF)>,
    DeziMethod<u"Delete", kDeziBoolean, &CTransitionColors::DeleteMember, Arg(kDeziShort)>>;

}  // namespace

IMPLEMENT_DYNCREATE(CTransitionColors, CCmdTarget)
BEGIN_INTERFACE_MAP(CTransitionColors, CCmdTarget)
INTERFACE_PART(CTransitionColors, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CTransitionColors::CTransitionColors() : m_xScript(this, &TransitionColorsTables::descriptor) {}
CTransitionColors::~CTransitionColors() = default;

// The static empty list lets a reference be returned even when no gradation is bound.
const TransitionColorList& CTransitionColors::List() const {
  static const TransitionColorList kNoList;
  return m_pGradation ? m_pGradation->m_colorList : kNoList;
}

TransitionColorList* CTransitionColors::MutableList() {
  return m_pGradation ? &m_pGradation->m_colorList : nullptr;
}

// Returns the 0-based place, or -1 when there is no list or it is full; the full test comes before
// the search. A position already present keeps its entry and colour, and its place is returned.
// New entries go to the end, unsorted: adding 50 to a list of 30 and 70 gives place 2.
int CTransitionColors::Add(int16_t position, uint32_t color) {
  TransitionColorList* list = MutableList();
  if (!list || list->size() >= kMaxEntries) return -1;
  auto found = std::find_if(list->begin(), list->end(),
                            [position](const auto& entry) { return entry.position == position; });
  if (found == list->end()) {
    list->push_back({position, color});
    // push_back may move the storage, so the iterator is taken anew.
    found = list->end() - 1;
  }
  m_lastCount = static_cast<int16_t>(list->size());
  return static_cast<int>(found - list->begin());
}

// Takes a 1-based index: 2 erases place 1, and the entries behind it move down by one place, which
// shifts what existing elements refer to.
bool CTransitionColors::Delete(int index) {
  TransitionColorList* list = MutableList();
  if (!list || index < 1 || static_cast<size_t>(index) > list->size()) return false;
  list->erase(list->begin() + (index - 1));
  m_lastCount = static_cast<int16_t>(list->size());
  return true;
}

void CTransitionColors::ClearList() {
  if (TransitionColorList* list = MutableList()) list->clear();
}

void CTransitionColors::CopyListFrom(const CTransitionColors& other) {
  TransitionColorList* list = MutableList();
  if (!list) return;
  // Copied by value because both collections may be bound to the same gradation, where clearing
  // the target would empty the source too.
  const TransitionColorList source = other.List();
  list->clear();
  for (const TransitionColorEntry& entry : source) {
    // Entries at the start and end positions are left out, so the result can be shorter than the
    // source.
    if (entry.position != kStartPosition && entry.position != kEndPosition) list->push_back(entry);
  }
}

// Order counts: the same entries in a different sequence compare unequal.
bool CTransitionColors::ListEquals(const CTransitionColors& other) const {
  return List() == other.List();
}

// Returns null for a place outside the list, which Item and the enumerator use as their end test.
// Position and colour are copied here, so later changes to the entry don't show in the element.
CTransitionColor* CTransitionColors::NewElement(int place) {
  const TransitionColorList& list = List();
  if (!m_pGradation || place < 0 || static_cast<size_t>(place) >= list.size()) return nullptr;
  CTransitionColor* element = CreateBoundObject<CTransitionColor>();
  element->Bind(m_pDocument, m_pGradation, static_cast<int16_t>(place));
  element->m_position = list[place].position;
  element->m_color = list[place].color;
  return element;
}

void CTransitionColors::NewEnum(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  auto* enumerator = CreateBoundObject<CEnumTransitionColor>();
  enumerator->Bind(this, 1);
  ReturnNewEnumerator(result, enumerator);
}

void CTransitionColors::Item(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The argument is declared as any type, so it is converted here. Index 0 becomes place -1 and
  // gives an empty result, not an error.
  const int16_t index = frame->GetArg(0).ToShortChecked();
  CTransitionColor* element = NewElement(index - 1);
  if (!element) {
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, element);
}

void CTransitionColors::GetParent(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (m_pGradation) ReturnObject(result, m_pGradation);
}

void CTransitionColors::GetCount(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(static_cast<int32_t>(List().size()));
}

void CTransitionColors::AddMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  const int16_t position = frame->GetShortArg(0);
  const uint32_t color = static_cast<uint32_t>(frame->GetLongArg(1));
  const int place = Add(position, color);
  if (place < 0) {
    result->SetEmpty();
    return;
  }
  // Reached only after Add succeeded, so a refused entry marks no pending fill change; a position
  // that was already present does mark one.
  AttributeDocumentOf(m_pDocument).AddPendingAttributeChanges(kPendingFill);
  CTransitionColor* element = CreateBoundObject<CTransitionColor>();
  element->Bind(m_pDocument, m_pGradation, static_cast<int16_t>(place));
  element->m_position = position;
  element->m_color = color;
  ReturnNewObject(result, element);
}

void CTransitionColors::DeleteMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // An index outside the list gives an empty result and marks no pending change.
  if (!Delete(frame->GetShortArg(0))) {
    result->SetEmpty();
    return;
  }
  AttributeDocumentOf(m_pDocument).AddPendingAttributeChanges(kPendingFill);
}
