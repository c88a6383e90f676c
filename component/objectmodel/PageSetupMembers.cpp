/*
 * Binds the script-visible members of a page setup and of the page-setup collection to their
 * handlers, through two tables built at compile time. A property handler gets the setup, the
 * argument frame and the result value; most of the collection's entries point at CPageSetups
 * methods directly. A handler that has nothing to give returns without touching the result. The
 * two functions at the end hand out the table descriptors.
 */
#include "objectmodel/PageSetupMembers.h"

#include <string>

#include "objectmodel/attributes/ObjectDocument.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/PageSetups.h"
#include "bwpre/Value.h"
#include "shared/DeziClass.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"

namespace page_setup_members {

using namespace shared;

// The same value that SetFromRecord returns for a refused setting, so a script sees one code for
// both cases.
constexpr int32_t kPageSetupNotARecord = 0x2020BC2;

// The page setup's handlers neither clear the run time's error state nor
// ask for a document: a collection's setup has none.
void GetApplication(CPageSetup& s, ArgFrame*, ScriptValue* r) {
  if (s.m_pDocument) ObjectDocumentOf(s.m_pDocument).ReturnApplicationObject(r);
}

void GetParent(CPageSetup& s, ArgFrame*, ScriptValue* r) {
  if (s.m_pDocument) ObjectDocumentOf(s.m_pDocument).ReturnDocumentObject(r);
}

// Only a collection's setup has a name.
void GetName(CPageSetup& s, ArgFrame*, ScriptValue* r) {
  if (!s.m_pCollection) return;
  // The name is copied first because CScriptString is built from zero-terminated text, which a
  // view does not promise.
  const std::u16string name(s.GetName());
  r->InitFromScriptString(CScriptString(name.c_str()));
}

void SetName(CPageSetup& s, ArgFrame* f, ScriptValue*) {
  // Without a collection the assignment is passed over silently and the argument is not even read.
  if (!s.m_pCollection) return;
  CScriptString text;
  f->GetStringArg(0, text);
  s.SetName(text.View());
}

void GetTextDrawingStyle(CPageSetup& s, ArgFrame*, ScriptValue* r) { s.GetAsRecord(r); }

void SetTextDrawingStyle(CPageSetup& s, ArgFrame* f, ScriptValue*) {
  OwnedScriptValue record;
  f->CopyArg(0, record);
  if (record.Type() != ScriptType::Record) ThrowDocumentError(kPageSetupNotARecord);
  bool changed = false;
  // A nonzero code means that the setup was left as it was, so raising it here needs no undoing.
  if (const int32_t code = s.SetFromRecord(record, &changed)) ThrowDocumentError(code);
  // Apply refits the margins and updates the document, so it is skipped when the record brought
  // nothing new.
  if (changed) s.Apply();
}

// The member pointer is a template argument, so each unit field gets a plain function of its own
// that the table can name.
template <int16_t CPageSetup::Values::*Field>
void GetDialogUnit(CPageSetup& s, ArgFrame*, ScriptValue* r) {
  r->SetShort(s.m_values.*Field);
}

template <int16_t CPageSetup::Values::*Field>
void SetDialogUnit(CPageSetup& s, ArgFrame* f, ScriptValue*) {
  // Stores the argument with no check of its own; the permitted range stands in the table entry,
  // for example 1 to 2 for xbwDialogMarginUnit. Apply is not called.
  s.m_values.*Field = f->GetShortArg(0);
}

// Gives the settings as the byte block made by WriteBlock. The table entry has no setter, so the
// property is read-only.
void GetBinaryData(CPageSetup& s, ArgFrame*, ScriptValue* r) {
  CPageSetup::Block block{};
  s.WriteBlock(block);
  SprValueFromBytes(r, block.data(), static_cast<uint32_t>(block.size()));
}

using PageSetupTables = DeziObjectClass<
    IID_IPageSetup, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"Name", Arg(kDeziString), &GetName, &SetName>,
    DeziProperty<u"TextDrawingStyle", Arg(kDeziAny), &GetTextDrawingStyle, &SetTextDrawingStyle>,
    DeziProperty<u"xbwDialogMarginUnit", Arg(kDeziShort).InRange(1, 2),
                 &GetDialogUnit<&CPageSetup::Values::dialogMarginUnit>,
                 &SetDialogUnit<&CPageSetup::Values::dialogMarginUnit>>,
    DeziProperty<u"xbwDialogCharSizeUnit", Arg(kDeziShort).InRange(1, 3),
                 &GetDialogUnit<&CPageSetup::Values::dialogCharSizeUnit>,
                 &SetDialogUnit<&CPageSetup::Values::dialogCharSizeUnit>>,
    DeziProperty<u"xbwDialogSpacingUnit", Arg(kDeziShort).InRange(1, 4),
                 &GetDialogUnit<&CPageSetup::Values::dialogSpacingUnit>,
                 &SetDialogUnit<&CPageSetup::Values::dialogSpacingUnit>>,
    DeziProperty<u"xbwBinaryData", Arg(kDeziBinary), &GetBinaryData>>;

using PageSetupsTables = DeziCollectionClass<
    IID_IPageSetups, DeziMethod<u"_NewEnum", kDeziInterface, &CPageSetups::NewEnum>,
    DeziMethod<u"Item", kDeziObject, &CPageSetups::Item, Arg(kDeziString)>,
    DeziMethod<u"Add", kDeziObject, &CPageSetups::AddMember, Arg(kDeziString)>,
    DeziMethod<u"Delete", kDeziBoolean, &CPageSetups::DeleteMember, Arg(kDeziString)>,
    DeziProperty<u"Count", Arg(kDeziLong), &CPageSetups::GetCount>,
    DeziMethod<u"Load", kDeziLong, &CPageSetups::LoadMember, Arg(kDeziString)>,
    DeziMethod<u"Save", kDeziLong, &CPageSetups::SaveMember, Arg(kDeziString)>>;

}  // namespace page_setup_members

const SprClassDescriptor& PageSetupMemberTable() {
  return page_setup_members::PageSetupTables::descriptor;
}

const SprClassDescriptor& PageSetupsMemberTable() {
  return page_setup_members::PageSetupsTables::descriptor;
}
