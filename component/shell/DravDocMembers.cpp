// The control's own members. Each handler first clears the run time's error
// state (the prologue); errors leave as document errors.
#include "DravDocMembers.h"

#include "Border.h"
#include "ComponentIds.h"
#include "DravControlApp.h"
#include "DravDoc.h"
#include "EditPane.h"
#include "HostCalls.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace {

using namespace shared;

// The form of the file loads: FileName, Password, FilePlane, InputPlane,
// Form, Forced and the load mode 1 to 4.
constexpr DeziParam kFileName = Arg(kDeziAny);
constexpr DeziParam kPassword = OptionalArg(kDeziString);
constexpr DeziParam kFilePlane = DefaultTextArg(u"ABCDEFGHIJKLMN");
constexpr DeziParam kInputPlane = OptionalArg(kDeziString);
constexpr DeziParam kForm = DefaultArg(kDeziBoolean, 0);
constexpr DeziParam kForced = DefaultArg(kDeziBoolean, 0);
constexpr DeziParam kLoadMode = DefaultArg(kDeziLong, 1).InRange(1, 4);

using DravDocTables = DeziObjectClass<
    IID_DDravDoc, DeziProperty<u"Border", Arg(kDeziObject), &CDravDoc::GetBorderMember>,
    DeziMethod<u"Load", kDeziLong, &CDravDoc::LoadMember, kFileName, kPassword, kFilePlane,
               kInputPlane, kForm, kForced, kLoadMode>,
    DeziMethod<u"xbwLoad", kDeziLong, &CDravDoc::XbwLoadMember, kFileName, kPassword, kFilePlane,
               kInputPlane, kForm, kForced, kLoadMode>,
    DeziProperty<u"FullName", Arg(kDeziString), &CDravDoc::GetFullNameMember>,
    DeziProperty<u"Name", Arg(kDeziString), &CDravDoc::GetNameMember>,
    DeziProperty<u"Saved", Arg(kDeziBoolean), &CDravDoc::GetSavedMember, &CDravDoc::SetSavedMember>,
    DeziProperty<u"xbwBAM", Arg(kDeziBoolean), &CDravDoc::GetBamMember>,
    DeziMethod<u"xbwAdd", kDeziNone, &CDravDoc::AddMember>,
    DeziProperty<u"xbwInplaceServer", Arg(kDeziBoolean), &CDravDoc::GetInplaceServerMember>,
    DeziProperty<u"xbwRunEmbedded", Arg(kDeziBoolean), &CDravDoc::GetRunEmbeddedMember>,
    DeziProperty<u"xbwRunLinked", Arg(kDeziBoolean), &CDravDoc::GetRunLinkedMember>,
    DeziProperty<u"xbwEditMacro", Arg(kDeziBoolean), &CDravDoc::GetEditMacroMember,
                 &CDravDoc::SetEditMacroMember>,
    DeziMethod<u"xbwStockPrinterInformation", kDeziLong, &CDravDoc::StockPrinterInformationMember>,
    DeziProperty<u"DisplayRuler", Arg(kDeziBoolean), &CDravDoc::GetDisplayRulerMember,
                 &CDravDoc::SetDisplayRulerMember>>;

void ReturnText(ScriptValue* result, const std::u16string& text) {
  result->InitFromScriptString(CScriptString(text.c_str()));
}

}  // namespace

const DeziClassDescriptor& DravDocDescriptor() { return DravDocTables::descriptor; }

void CDravDoc::GetBorderMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  ReturnObject(result, GetBorder(1));
}

bool CDravDoc::PrepareMemberLoad() {
  loadedThroughMember_ = true;
  if (!file_) return false;
  file_->CheckReplace(IsRunEmbedded(), figureEditExecution_ == 1);
  return true;
}

void CDravDoc::LoadMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(this);
  if (PrepareMemberLoad()) fileTool_->Load(frame, result);
}

void CDravDoc::XbwLoadMember(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(this);
  if (PrepareMemberLoad()) fileTool_->XbwLoad(frame, result);
}

void CDravDoc::GetFullNameMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  ReturnText(result, file_ ? file_->FullName() : std::u16string());
}

void CDravDoc::GetNameMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  ReturnText(result, file_ ? file_->Name() : std::u16string());
}

void CDravDoc::GetSavedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  const bool macrosUnsaved = figureEditExecution_ != 1 && AreMacrosDirty();
  result->SetBoolean(GetSaved() && !macrosUnsaved);
}

void CDravDoc::SetSavedMember(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(this);
  PutSaved(frame->GetBooleanArg(0));
}

void CDravDoc::GetDisplayRulerMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  const CEditPane* pane = GetActiveViewPane();
  result->SetBoolean(pane && pane->GetDisplayScale() != 0);
}

void CDravDoc::SetDisplayRulerMember(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(this);
  SetDisplayRuler(frame->GetBooleanArg(0));
}

void CDravDoc::GetBamMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(file_ && file_->IsSharedDocument());
}

// The core adds the document through its own function, given the
// container's automation object; without one there is nothing to add to.
void CDravDoc::AddMember(ArgFrame*, ScriptValue*) {
  DeziHandlerPrologue(this);
  IScriptObject* host = GetApp()->GetHostScriptObject();
  if (!host) return;
  OwnedScriptValue container;
  if (!GetHostObjectValue(&container)) return;
  ScriptArg arg{};
  arg.kind = static_cast<uint32_t>(ScriptType::Object);
  arg.payload.ptr = container.payload.object;
  const ScriptArg* args[] = {&arg};
  CallMethodByName(host, u"xbwAdd", nullptr, 1, args);
}

void CDravDoc::GetInplaceServerMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsInplaceServer());
}

void CDravDoc::GetRunEmbeddedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsRunEmbedded());
}

void CDravDoc::GetRunLinkedMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(IsRunLinked());
}

void CDravDoc::GetEditMacroMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetBoolean(AreMacrosDirty());
}

void CDravDoc::SetEditMacroMember(ArgFrame*, ScriptValue*) { DeziHandlerPrologue(this); }

void CDravDoc::StockPrinterInformationMember(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(this);
  result->SetLong(StockPrinterInformation());
}
