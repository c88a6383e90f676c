/*
 * Keeps a macro-visible list of named page setups and loads it from, or saves it to, a file. The
 * script members read a name from the argument frame, call Find, Add or Delete, and turn the
 * outcome into a script value. The list owns one reference on each setup, while a setup points
 * back to the collection through m_pCollection, which is cleared before the list lets the setup
 * go. Enumerators hold a reference on the collection and read its list live.
 */
#include "objectmodel/PageSetups.h"

#include <algorithm>

#include "objectmodel/PageSetupFile.h"
#include "objectmodel/PageSetupMembers.h"
#include "bwpre/SprEnumBase.h"
#include "shared/Binding.h"
#include "shared/ScriptString.h"
#include "zidu/OleFactory.h"

namespace {

using namespace shared;

// The enumerator of the collection: a 0-based position in its list; it
// keeps the collection alive while it exists.
class CEnumPageSetup : public CSprEnumBase {
  // Runtime creation goes through the default constructor, so the collection arrives afterwards
  // through Bind.
  DECLARE_DYNCREATE(CEnumPageSetup)

 public:
  ~CEnumPageSetup() override {
    // The pointer is still null in an enumerator that was created but never bound.
    if (m_pCollection) m_pCollection->ExternalRelease();
  }
  // Meant for a freshly created enumerator: it takes a reference on the new collection and
  // releases no earlier one.
  void Bind(CPageSetups* collection, size_t position) {
    collection->ExternalAddRef();
    m_pCollection = collection;
    m_position = position;
  }

 protected:
  // A skip past the end moves nothing. With three setups and position 1, skipping 2 lands on 3,
  // the end, and succeeds; skipping 3 would give 4, so it fails and the position stays 1.
  BOOL SkipItems(ULONG n) override {
    const size_t target = m_position + n;
    if (target > m_pCollection->List().size()) return FALSE;
    m_position = target;
    return TRUE;
  }
  void ResetItems() override { m_position = 0; }
  CSprEnumBase* CloneItems() override {
    auto* clone = static_cast<CEnumPageSetup*>(RUNTIME_CLASS(CEnumPageSetup)->CreateObject());
    if (!clone) return nullptr;
    // Bind gives the clone its own reference on the collection and the same position; from then on
    // the two advance independently.
    clone->Bind(m_pCollection, m_position);
    return clone;
  }
  BOOL NextItem(SprValue* item) override {
    const std::vector<CPageSetup*>& list = m_pCollection->List();
    if (m_position >= list.size()) return FALSE;
    // The list is not copied when the enumeration starts, so setups appended meanwhile are visited
    // too.
    CPageSetup* setup = list[m_position++];
    // This extra reference goes to the script value, which is told by kInitObjectOwner that it
    // owns the object.
    setup->ExternalAddRef();
    static_cast<ScriptValue*>(item)->InitObject(&setup->m_xScript, kInitObjectOwner);
    return TRUE;
  }

 private:
  CPageSetups* m_pCollection = nullptr;
  size_t m_position = 0;
};

IMPLEMENT_DYNCREATE(CEnumPageSetup, CSprEnumBase)

std::u16string NameArgument(ArgFrame* frame) {
  CScriptString text;
  frame->GetStringArg(0, text);
  return std::u16string(text.View());
}

// The collection is created by its ProgID, as the application core does.
COleObjectFactory pageSetupsFactory(CLSID_PageSetups, RUNTIME_CLASS(CPageSetups), FALSE,
                                    kPageSetupsProgId);

}  // namespace

IMPLEMENT_DYNCREATE(CPageSetups, CCmdTarget)
BEGIN_INTERFACE_MAP(CPageSetups, CCmdTarget)
INTERFACE_PART(CPageSetups, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CPageSetups::CPageSetups() : m_xScript(this, &PageSetupsMemberTable()) {}
CPageSetups::~CPageSetups() { ReleaseAll(); }

// The list is emptied by the swap before the first release runs, so code reached from a release
// sees an empty collection. Clearing m_pCollection matters for setups a macro still holds: they
// live on without pointing at this collection.
void CPageSetups::ReleaseAll() {
  std::vector<CPageSetup*> old;
  old.swap(list_);
  for (CPageSetup* setup : old) {
    setup->m_pCollection = nullptr;
    setup->ExternalRelease();
  }
}

CPageSetup* CPageSetups::Find(std::u16string_view name) const {
  const auto found = std::ranges::find_if(
      list_, [name](const CPageSetup* setup) { return setup->GetName() == name; });
  return found == list_.end() ? nullptr : *found;
}

CPageSetup* CPageSetups::Add(std::u16string_view name) {
  if (CPageSetup* existing = Find(name)) return existing;
  // Room is made before the setup is created, so push_back cannot fail afterwards and leak the new
  // reference.
  list_.reserve(list_.size() + 1);
  list_.push_back(CreateCollectionPageSetup(this, name));
  return list_.back();
}

bool CPageSetups::Delete(std::u16string_view name) {
  const auto found = std::ranges::find_if(
      list_, [name](const CPageSetup* setup) { return setup->GetName() == name; });
  if (found == list_.end()) return false;
  CPageSetup* setup = *found;
  // The setup leaves the list before its reference is dropped, so the list never holds a pointer
  // to a destroyed object.
  list_.erase(found);
  setup->m_pCollection = nullptr;
  setup->ExternalRelease();
  return true;
}

void CPageSetups::ReplaceList(std::vector<CPageSetup*> setups) {
  // The old setups are let go first; the references in setups then become the list's own, without
  // being counted again.
  ReleaseAll();
  list_ = std::move(setups);
}

void CPageSetups::NewEnum(ArgFrame*, ScriptValue* result) {
  auto* enumerator = CreateBoundObject<CEnumPageSetup>();
  enumerator->Bind(this, 0);
  ReturnNewEnumerator(result, enumerator);
}

void CPageSetups::Item(ArgFrame* frame, ScriptValue* result) {
  CPageSetup* setup = Find(NameArgument(frame));
  if (!setup) {
    // An unknown name gives the empty value, not an error.
    result->SetEmpty();
    return;
  }
  ReturnObject(result, setup);
}

void CPageSetups::AddMember(ArgFrame* frame, ScriptValue* result) {
  // Adding a name that exists returns the existing setup, so a macro can call this repeatedly
  // without creating duplicates.
  ReturnObject(result, Add(NameArgument(frame)));
}

void CPageSetups::DeleteMember(ArgFrame* frame, ScriptValue* result) {
  result->SetBoolean(Delete(NameArgument(frame)));
}

void CPageSetups::GetCount(ArgFrame*, ScriptValue* result) {
  result->SetLong(static_cast<int32_t>(list_.size()));
}

void CPageSetups::LoadMember(ArgFrame* frame, ScriptValue* result) {
  LoadPageSetupFile(*this, NameArgument(frame));
  // The answer is 0 for a load that returns; it does not tell how many setups were read.
  result->SetLong(0);
}

void CPageSetups::SaveMember(ArgFrame* frame, ScriptValue* result) {
  SavePageSetupFile(*this, NameArgument(frame));
  result->SetLong(0);
}

CPageSetup* CreateCollectionPageSetup(CPageSetups* collection, std::u16string_view name) {
  CPageSetup* setup = CreatePageSetupObject(nullptr);
  // No reference is taken on the collection here, which is why Delete and ReleaseAll reset this
  // pointer.
  setup->m_pCollection = collection;
  setup->SetName(name);
  return setup;
}
