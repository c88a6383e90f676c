// The recording objects of macro hosting and their module.
#include "outside/MacroHostObjects.h"

#include <atomic>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BackupDirectory.h"
#include "DocumentObjects.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/SimpleUnknown.h"
#include "outside/MacroEditManager.h"
#include "outside/MacroOpenDialogs.h"
#include "outside/MacroVisor.h"
#include "ruzare/Printer.h"
#include "standin/ServerRegistration.h"

// Serves COM classes whose objects write their calls as text lines into one shared log and answer
// them from values a script has set. DllGetClassObject picks a factory by class id, the factory
// makes the object, and a call is then described, appended to the log under the recording's lock,
// and looked up by ProgID and member name. Where nothing is scripted, the document classes fall
// back to working answers and the rest give an empty, zero or null result. The BwOutside exports
// are the other side: they read and clear the log, set answers, and reach the callbacks and host
// handed to the newest visor and edit manager.
#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Raised and lowered by the constructors and destructors of the objects here; DllCanUnloadNow
// refuses while it is above 0.
std::atomic<LONG> liveObjects{0};
// Moved by LockServer of both factory templates and classes, so a client can keep the module
// loaded while it holds no object.
std::atomic<LONG> serverLocks{0};

// The members each class answers, with dispatch ids from firstId on; a
// null entry is an id that names no member.
struct ObjectClass {
  // Serves three purposes: the prefix of the log lines, the first half of the answer key, and the
  // test by which RecordingObject picks its special cases.
  const char16_t* progId;
  CLSID clsid;
  // The position gives the dispatch id, firstId plus index, so inserting or reordering names
  // changes ids that callers may have bound. With firstId 1, the three null entries of the paper
  // collection take ids 4 to 6 and keep LastErrorCode at 7.
  std::vector<const char16_t*> members;
  DISPID firstId = 1;
};

// Built on first use and constant from then on. Factories and objects keep references to its
// elements, so the vector must not be changed or rebuilt while the module is in use.
const std::vector<ObjectClass>& Classes() {
  static const std::vector<ObjectClass> classes = {
      {outside::kMacroExecLibraryProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B01"),
       {std::begin(outside::kMacroExecLibraryFunctions),
        std::end(outside::kMacroExecLibraryFunctions)}},
      {outside::kMacroOpenDialogsProgId, com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B02"), {}},
      {outside::kMacrosManageProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B03"),
       {u"XBWSETRUNMETHOD"}},
      {outside::kStandardFunctionProgId, com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B04"), {}},
      {outside::kOldStyleFunctionProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B05"),
       {u"STD_Initialize", u"STD_Terminal", u"PAGE", u"QUIT", u"REDRAW"}},
      {outside::kAppStandardFunctionProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B06"),
       {}},
      {outside::kDravMacroProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B07"),
       {u"DM8_Initialize", u"DM8_Terminate", u"PAGE", u"NEWDOCUMENT", u"SLIDE"}},
      {outside::kDravMacroHookProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B08"),
       {u"xbwSetDravMac"}},
      {outside::kMacroDocumentProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B09"),
       {u"Open", u"Close", u"OpenFile", u"xbwDocClose", u"Type", u"ReadOnly", u"FullName",
        u"HasPassword", u"CheckTargetFilekind", u"ExistFile", u"ChangePassword"}},
      {outside::kDocumentUtilityProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B0C"),
       {u"CheckPathType", u"RecentFile", u"ExistFile", u"GetStyleList", u"LookUpNameConvert",
        u"GetDefaultSuffix", u"GetCodeList", u"LookUpCodeNameByName", u"JoinFilePath",
        u"IsSamePath", u"GetDialupConnectList", u"DisconnectDialup", u"CheckPasswordBXW"}},
      {outside::kPrinterSetupProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B0D"),
       {u"Printers", u"CurrentPrinter", u"PrinterType", u"PrinterLocation", u"MaxCopies",
        u"ShowProperties", u"SystemSettingsChanged", u"DeviceModeChanged", u"PrintOptions"},
       outside::kPrinterSetupFirstId},
      {outside::kPaperInformationsProgId,
       com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B0E"),
       {u"Count", u"Item", u"Add", nullptr, nullptr, nullptr, u"LastErrorCode", u"PaperNameOfInfo",
        u"AddFromFile", u"Save"}},
  };
  return classes;
}

// Asked of an argument object to learn whether it is one of this module's.
constexpr IID kRecordingObjectIid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8BFF");

// Folds ASCII letters and leaves all other characters as they are, independent of locale. Both
// sides of a name comparison go through it, which makes member names case-insensitive.
std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// The log and the scripted answers, shared by every object of the module.
struct Recording {
  // Guards the three fields below. It is not recursive, so a holder must not call Record or
  // ScriptedLong. Argument descriptions are built before it is taken, because they can call into a
  // caller's object that may itself call back here.
  std::mutex lock;
  std::u16string log;
  // A copy of the log that BwOutsideCallLog points its caller at, so that lines logged later
  // cannot move the text under that pointer.
  std::u16string returned;
  // The map owns the values as plain VARIANTs, which have no destructor: each must go through
  // VariantClear before its entry is erased, or its string or object reference leaks.
  std::map<std::u16string, VARIANT> answers;  // key: ProgID + "." + upper member
  ~Recording() { ClearAnswers(); }
  // Takes no lock itself; the caller holds it, except in the destructor, when the module's statics
  // are torn down.
  void ClearAnswers() {
    for (auto& [key, value] : answers) VariantClear(&value);
    answers.clear();
  }
};
Recording& TheRecording() {
  static Recording recording;
  return recording;
}

// Folds the case of the member but not of the ProgID, which a script must therefore spell exactly.
// "BW.DocumentUtility.1" with "ExistFile" gives "BW.DocumentUtility.1.EXISTFILE".
std::u16string AnswerKey(std::u16string_view progId, std::u16string_view member) {
  return std::u16string(progId) + u"." + Upper(member);
}

class RecordingObject;
// Declared ahead because RecordingObject's inline members call it, while its body needs the
// complete RecordingObject for a cast.
std::u16string DescribeArgument(const VARIANT& value);
// A record crossed to an automation object, read by the names given.
std::u16string DescribeMembers(const VARIANT& value, std::span<const char16_t* const> names);
void TakePrintOptions(const VARIANT& value);
IDispatch* NewKnownPaper(std::u16string_view name);

// One class stands in for all entries of Classes(); what an instance answers depends on the entry
// it refers to. Its own state is just the reference count and the file helper's state, as log and
// answers are shared.
class RecordingObject final : public IDispatch, public outside::IMacroOpenDialogs {
 public:
  explicit RecordingObject(const ObjectClass& objectClass) : class_(objectClass) { ++liveObjects; }
  ~RecordingObject() {
    // Covers a helper released without a Close call. It runs for the other classes too, whose
    // state still has its initial values.
    outside::documents::CloseHelper(helper_);
    --liveObjects;
  }

  const char16_t* ProgId() const { return class_.progId; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The dialogs interface is given out by the open dialogs class alone; the other classes refuse
    // it although they share this C++ type.
    if (iid == outside::kMacroOpenDialogsIid &&
        std::u16string_view(class_.progId) == outside::kMacroOpenDialogsProgId) {
      *object = static_cast<outside::IMacroOpenDialogs*>(this);
      AddRef();
      return S_OK;
    }
    // The private id is accepted alongside the two standard ones and yields the IDispatch pointer,
    // which DescribeArgument relies on when it casts back to RecordingObject.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kRecordingObjectIid) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  LONG Reserved1() override { return 0; }
  LONG Reserved2() override { return 0; }
  LONG Reserved3() override { return 0; }
  // Recorded under its own name with the library as argument; the scripted number, or 0, is the
  // return value.
  LONG Operation4(IUnknown* library) override { return Operation(u"Operation4", library); }
  LONG Operation5(IUnknown* library) override { return Operation(u"Operation5", library); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Looks up the first name only. Further names would be those of parameters, which are not known
  // here, so such a request returns DISP_E_UNKNOWNNAME even though ids[0] has been filled in.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    const std::u16string wanted = Upper(names[0]);
    for (size_t i = 0; i < class_.members.size(); ++i) {
      if (class_.members[i] && Upper(class_.members[i]) == wanted) {
        // The reverse of the subtraction in Invoke. "page" on the old style class matches index 2
        // and gets id 3.
        ids[0] = class_.firstId + static_cast<DISPID>(i);
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  // Works in a fixed order: describe the call, apply print options, take the lock, log, then
  // answer. A scripted answer comes first, then a working answer of the document classes, then the
  // empty result. An id without a member is refused before anything is logged.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    const DISPID index = id - class_.firstId;
    if (index < 0 || static_cast<size_t>(index) >= class_.members.size()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    const char16_t* member = class_.members[static_cast<size_t>(index)];
    if (!member) return DISP_E_MEMBERNOTFOUND;
    // Decides the form of the line: a put reads "ProgID.Member = value", while a method call or a
    // property get reads "ProgID.Member(arguments)".
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    // The arguments come last first.
    std::u16string line = std::u16string(class_.progId) + u"." + member;
    const UINT count = params ? params->cArgs : 0;
    // These options, and the dial-up record below, arrive as objects. Described the usual way they
    // would show as a bare "object", so their members are read by name instead.
    const bool printOptions = std::u16string_view(class_.progId) == outside::kPrinterSetupProgId &&
                              std::u16string_view(member) == u"PrintOptions";
    const bool dialup = std::u16string_view(class_.progId) == outside::kDocumentUtilityProgId &&
                        std::u16string_view(member) == u"DisconnectDialup";
    if (put) {
      line += u" = ";
      if (count > 0) {
        line += printOptions ? DescribeMembers(params->rgvarg[0], outside::kPrintOptionNames)
                             : DescribeArgument(params->rgvarg[0]);
      }
    } else {
      line += u"(";
      for (UINT i = 0; i < count; ++i) {
        if (i > 0) line += u", ";
        // Turns the reversed array round so that the log shows source order: with three arguments,
        // i = 0 reads rgvarg[2], the first one written.
        const VARIANT& argument = params->rgvarg[count - 1 - i];
        line += dialup ? DescribeMembers(argument, outside::kDialupRecordNames)
                       : DescribeArgument(argument);
      }
      line += u")";
    }
    // Done before the lock is taken, since reading the options calls into the caller's object. The
    // put takes effect whether or not an answer is scripted.
    if (put && printOptions && count > 0) TakePrintOptions(params->rgvarg[0]);
    Recording& recording = TheRecording();
    // Stays held to the end of the call, working answers included, so UtilityAnswer and
    // HelperAnswer must not take this lock again.
    const std::lock_guard<std::mutex> hold(recording.lock);
    recording.log += line + u"\n";
    if (!put) {
      auto it = recording.answers.find(AnswerKey(class_.progId, member));
      if (it != recording.answers.end()) {
        // A scripted member counts as answered even when the caller wants no result, so its
        // working answer is not run and has no side effects.
        if (!result) return S_OK;
        // VariantCopy first clears its target, and a caller's result may be uninitialised memory;
        // without this step it could free a stray pointer. The copy belongs to the caller and
        // leaves the stored answer intact.
        VariantInit(result);
        return VariantCopy(result, &it->second);
      }
      // The document utility and file helper work when nothing is scripted.
      VARIANT worked;
      VariantInit(&worked);
      // Passed on in COM order, last argument first, unlike the order in the log line.
      const VARIANT* args = params ? params->rgvarg : nullptr;
      const std::u16string_view progId(class_.progId);
      if ((progId == outside::kDocumentUtilityProgId &&
           outside::documents::UtilityAnswer(member, args, count, &worked)) ||
          (progId == outside::kMacroDocumentProgId &&
           outside::documents::HelperAnswer(helper_, member, args, count, &worked))) {
        // The bitwise assignment moves ownership of a string or object to the caller, so worked is
        // not cleared on that path; with no result to fill it is cleared here instead.
        if (result)
          *result = worked;
        else
          VariantClear(&worked);
        return S_OK;
      }
    }
    // The default for an unscripted call is an empty variant with S_OK. Puts leave the result
    // untouched.
    if (result && !put) {
      VariantInit(result);
      // A paper asked for by a name the collection knows; a null object
      // for any other paper.
      if (std::u16string_view(class_.progId) == outside::kPaperInformationsProgId &&
          std::u16string_view(member) == u"Item" && count == 1) {
        const VARIANT& given = params->rgvarg[0];
        const VARIANT& name = (given.vt & VT_BYREF) && given.pvarVal ? *given.pvarVal : given;
        // The type is set even when no paper matches, so the caller sees a null object rather than
        // an empty value. A paper found carries one reference, which passes to the caller with the
        // result.
        result->vt = VT_DISPATCH;
        result->pdispVal =
            name.vt == VT_BSTR ? NewKnownPaper(com::BstrView(name.bstrVal)) : nullptr;
      }
    }
    return S_OK;
  }

 private:
  // An operation of the open dialogs: recorded, answered as scripted.
  LONG Operation(const char16_t* name, IUnknown* library) {
    VARIANT argument;
    VariantInit(&argument);
    // Borrows the library pointer without AddRef, so the variant must not be cleared afterwards.
    argument.vt = VT_UNKNOWN;
    argument.punkVal = library;
    const std::u16string line =
        std::u16string(class_.progId) + u"." + name + u"(" + DescribeArgument(argument) + u")";
    Recording& recording = TheRecording();
    const std::lock_guard<std::mutex> hold(recording.lock);
    recording.log += line + u"\n";
    auto it = recording.answers.find(AnswerKey(class_.progId, name));
    VARIANT number;
    VariantInit(&number);
    // An answer that does not convert to a whole number counts as none. A scripted text "12"
    // returns 12. The converted number owns nothing and needs no clearing.
    if (it == recording.answers.end() ||
        FAILED(VariantChangeType(&number, &it->second, 0, VT_I4))) {
      return 0;
    }
    return number.lVal;
  }

  // Starts at 1, the reference of whoever created the object.
  std::atomic<ULONG> refs_{1};
  const ObjectClass& class_;
  // Kept per object, so two file helpers can each have their own file open.
  outside::documents::HelperState helper_;
};

// Gives the text of one value in a log line: strings in quotes, a null object as Nothing, one of
// this module's recording objects as its ProgID, a foreign one as "object". Scripts that compare
// logs depend on these exact forms.
std::u16string DescribeArgument(const VARIANT& given) {
  const VARIANT& value = (given.vt & VT_BYREF) && given.pvarVal ? *given.pvarVal : given;
  switch (value.vt) {
    case VT_EMPTY:
      return u"Empty";
    case VT_BOOL:
      return value.boolVal ? u"True" : u"False";
    case VT_BSTR:
      return u"\"" + std::u16string(com::BstrView(value.bstrVal)) + u"\"";
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* object = value.vt == VT_DISPATCH ? value.pdispVal : value.punkVal;
      if (!object) return u"Nothing";
      IDispatch* ours = nullptr;
      // Asking for the private id is the test for a RecordingObject. The downcast below holds as
      // long as no other class answers that id; PaperItem, for one, refuses it.
      if (FAILED(object->QueryInterface(kRecordingObjectIid, reinterpret_cast<void**>(&ours)))) {
        return u"object";
      }
      std::u16string name = static_cast<RecordingObject*>(ours)->ProgId();
      // Balances the AddRef made by the successful QueryInterface.
      ours->Release();
      return name;
    }
    default: {
      VARIANT text;
      VariantInit(&text);
      // Other types take the text the system converts them to, so a VT_I4 of 5 is written as 5.
      // What has no text form, such as an array, becomes "?".
      if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return u"?";
      std::u16string described(com::BstrView(text.bstrVal));
      VariantClear(&text);
      return described;
    }
  }
}

// The object a record argument crossed to (not AddRef'd), or null when the
// value is no object.
IDispatch* RecordObject(const VARIANT& given) {
  const VARIANT& value = (given.vt & VT_BYREF) && given.pvarVal ? *given.pvarVal : given;
  return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

// The member of that name of the record object into *read (which the
// caller clears); false when the object does not answer it.
bool ReadRecordMember(IDispatch* record, const char16_t* member, VARIANT* read) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
  if (FAILED(record->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return false;
  // A property get passes no arguments, so the record's members have to be plain properties.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VariantInit(read);
  return SUCCEEDED(
      record->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read, nullptr, nullptr));
}

// An option as a whole number within [low, high]; nothing when the object
// does not answer it or answers another value.
std::optional<LONG> PrintOptionInRange(IDispatch* options, const char16_t* option, LONG low,
                                       LONG high) {
  VARIANT read;
  if (!ReadRecordMember(options, option, &read)) return std::nullopt;
  VARIANT number;
  VariantInit(&number);
  // The conversion is lenient about type: a text "2" counts as 2. An empty value converts to 0,
  // which a range starting at 1 then refuses.
  const bool whole = SUCCEEDED(VariantChangeType(&number, &read, 0, VT_I4));
  // Cleared before the range check, so that no return below leaves the value behind.
  VariantClear(&read);
  if (!whole || number.lVal < low || number.lVal > high) return std::nullopt;
  return number.lVal;
}

// A record the objects are given (an automation object, as a record
// crosses to one) read by the names of its members, each that it answers
// as "Name: value"; anything else as DescribeArgument has it.
std::u16string DescribeMembers(const VARIANT& given, std::span<const char16_t* const> names) {
  IDispatch* record = RecordObject(given);
  if (!record) return DescribeArgument(given);
  std::u16string described;
  for (const char16_t* name : names) {
    VARIANT read;
    if (!ReadRecordMember(record, name, &read)) continue;
    // The separator depends on what has been written so far, not on the position in names, so a
    // skipped first member leaves no leading comma.
    described +=
        (described.empty() ? u"" : u", ") + std::u16string(name) + u": " + DescribeArgument(read);
    VariantClear(&read);
  }
  // An object that answers none of the names is logged by the general rule rather than as empty
  // braces.
  return described.empty() ? DescribeArgument(given) : u"{" + described + u"}";
}

// The printer setup hands the options to the printer's device mode, where
// the jobs started after take them: each option the object answers within
// its values (ColorMode 1 or 2, PostScriptMode 1 to 3, GradationMode 1 or
// 2); one it does not answer, or answers with another value, stays as the
// printer had it.
void TakePrintOptions(const VARIANT& given) {
  IDispatch* options = RecordObject(given);
  // A value that is no object changes nothing on the printer, though Invoke still logs the put.
  if (!options) return;
  // Starts from a copy of the printer's present options, which is how an option that is missing or
  // out of range keeps its value.
  PrnPrintOptions taken = BwRuzarePrinter().options;
  if (auto colour = PrintOptionInRange(options, u"ColorMode", kPrnColour, kPrnMonochrome)) {
    taken.colorMode = *colour;
  }
  if (auto postScript = PrintOptionInRange(options, u"PostScriptMode", 1, 3)) {
    // The narrowing loses nothing, since the range check has already limited the value to 1 to 3.
    taken.postScriptMode = static_cast<int16_t>(*postScript);
  }
  if (auto gradation = PrintOptionInRange(options, u"GradationMode", 1, 2)) {
    taken.gradationMode = static_cast<int16_t>(*gradation);
  }
  // The options are set together, after all have been read, so the printer is not changed while
  // the caller's object is still being asked.
  BwRuzareSetPrintOptions(taken);
}

// A paper of the collection: its members by dispatch id, the lengths in
// millimetres.
struct KnownPaper {
  const char16_t* name;
  double width;
  double length;
};
// Names are matched exactly, case included. The first entry and "A4" share their size but are
// separate names, so neither finds the other.
constexpr KnownPaper kKnownPapers[] = {
    {u"A4 単票・縦方向", 210, 297},
    {u"A3", 297, 420},
    {u"A4", 210, 297},
    {u"B4", 257, 364},
    {u"B5", 182, 257},
};

// Group, name, sheet kind (1 single sheet), direction (1 portrait), width,
// length, paper type (1 normal), seals across and down, the seal spacings
// and the four tack margins, and the two further lengths.
constexpr const char16_t* kPaperMembers[] = {
    u"Group",        u"Name",          u"SheetKind",        u"Direction",      u"Width",
    u"Length",       u"PaperType",     u"SealsAcross",      u"SealsDown",      u"SealSpacingX",
    u"SealSpacingY", u"TackMarginTop", u"TackMarginBottom", u"TackMarginLeft", u"TackMarginRight",
    u"Measure16",    u"Measure17"};

// Keeps one VARIANT for each name in kPaperMembers, in the same order, with dispatch id = index +
// 1. The constructor, the lookup and the editable range all rest on that order, so a change to the
// list must be carried through each of them.
class PaperItem final : public IDispatch {
 public:
  explicit PaperItem(const KnownPaper& paper) {
    ++liveObjects;
    // Comes first so that the destructor can clear the slots whatever the steps below put in them.
    for (VARIANT& v : values_) VariantInit(&v);
    const auto setLong = [this](size_t index, LONG n) {
      values_[index].vt = VT_I4;
      values_[index].lVal = n;
    };
    const auto setDouble = [this](size_t index, double d) {
      values_[index].vt = VT_R8;
      values_[index].dblVal = d;
    };
    // The first number in these calls is the index in kPaperMembers. For "A4", index 4 (Width)
    // becomes 210 and index 5 (Length) 297, read through ids 5 and 6.
    setLong(0, 1);
    values_[1].vt = VT_BSTR;
    // The string belongs to this item and is freed by VariantClear, either in the destructor or
    // when a put replaces the name.
    values_[1].bstrVal = SysAllocString(paper.name);
    setLong(2, kSingleSheet);
    setLong(3, kPortrait);
    setDouble(4, paper.width);
    setDouble(5, paper.length);
    setLong(6, kNormalPaper);
    setLong(7, 1);
    setLong(8, 1);
    // Fills SealSpacingX up to Measure17 with 0 as doubles. The type matters beyond the value,
    // because a later put converts to the type already in the slot.
    for (size_t i = 9; i < std::size(values_); ++i) setDouble(i, 0);
  }
  ~PaperItem() {
    for (VARIANT& v : values_) VariantClear(&v);
    --liveObjects;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The private recording id is refused, so a paper passed as an argument appears in the log as
    // "object".
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    const std::u16string wanted = Upper(names[0]);
    for (size_t i = 0; i < std::size(kPaperMembers); ++i) {
      if (Upper(kPaperMembers[i]) == wanted) {
        // Ids start at 1, so Width at index 4 has id 5; Invoke subtracts the 1 again.
        ids[0] = static_cast<DISPID>(i + 1);
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  // Gets answer the member; a put (of a member the paper dialogs edit,
  // ids 2 to 15) keeps the new value in this item.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    // Testing for an id below 1 first keeps 0 and negative ids from turning into huge indexes in
    // the cast. With 17 members, ids 1 to 17 pass.
    if (id < 1 || static_cast<size_t>(id) > std::size(values_)) return DISP_E_MEMBERNOTFOUND;
    VARIANT& member = values_[static_cast<size_t>(id - 1)];
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      // Group (id 1) and the two measures (16 and 17) can be read but not put.
      if (id < kFirstEdited || id > kLastEdited) return DISP_E_MEMBERNOTFOUND;
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT changed;
      VariantInit(&changed);
      // Converts to the type the member already has, so that type stays fixed for the item's life:
      // a text "100" put to Width is stored as the double 100. Working in a separate variant keeps
      // the old value when the conversion fails.
      const HRESULT hr = VariantChangeType(&changed, &params->rgvarg[0], 0, member.vt);
      if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
      // Frees the old value, such as the name's string, before it is overwritten. The new value's
      // ownership then moves into the slot, which is why changed is not cleared.
      VariantClear(&member);
      member = changed;
      return S_OK;
    }
    if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    if (!result) return S_OK;
    // Needed because VariantCopy clears its target first; the caller may pass a variant that was
    // not initialised.
    VariantInit(result);
    return VariantCopy(result, &member);
  }

 private:
  static constexpr LONG kSingleSheet = 1;
  static constexpr LONG kPortrait = 1;
  static constexpr LONG kNormalPaper = 1;
  static constexpr DISPID kFirstEdited = 2;
  // Id 15 is TackMarginRight, the last name before the two measures.
  static constexpr DISPID kLastEdited = 15;

  std::atomic<ULONG> refs_{1};
  VARIANT values_[std::size(kPaperMembers)];
};

// Returns a new item holding one reference for the caller, so two requests for the same paper give
// separate items and an edit to one does not show in the other.
IDispatch* NewKnownPaper(std::u16string_view name) {
  for (const KnownPaper& paper : kKnownPapers) {
    if (name == paper.name) return new PaperItem(paper);
  }
  return nullptr;
}

// Takes the lock itself, so it must be called without it. Callers that need the lock afterwards,
// such as MacroVisor::Run, record first.
void Record(const std::u16string& line) {
  Recording& recording = TheRecording();
  const std::lock_guard<std::mutex> hold(recording.lock);
  recording.log += line + u"\n";
}

// Copies byte by byte with no code page conversion, which suits ASCII such as the digits of
// numbers. A null pointer gives an empty text.
std::u16string Widened(const char* text) {
  std::u16string wide;
  for (const char* c = text ? text : ""; *c; ++c) wide += static_cast<char16_t>(*c);
  return wide;
}

class MacroVisor;
// Points at the visor made last without holding a reference, so it does not keep the visor alive.
// The BwOutsideVisor exports use it to find the callbacks.
MacroVisor* lastVisor = nullptr;

// The visor: its calls recorded, its callbacks kept for the module's entries.
class MacroVisor final : public com::SimpleUnknown<outside::IMacroVisor, outside::kMacroVisorIid> {
 public:
  MacroVisor() {
    ++liveObjects;
    lastVisor = this;
  }
  ~MacroVisor() override {
    // A later visor may have taken over: if A is made, then B, releasing A must leave B in place.
    if (lastVisor == this) lastVisor = nullptr;
    --liveObjects;
  }
  LONG Run() override {
    // Recorded before the lock below is taken, since Record locks the same mutex.
    Call(u"Run()");
    // Set whatever number is scripted for Run, so IsOpen is TRUE afterwards even when the answer
    // stands for a failure.
    open_ = true;
    Recording& recording = TheRecording();
    const std::lock_guard<std::mutex> hold(recording.lock);
    auto it = recording.answers.find(AnswerKey(outside::kMacroVisorProgId, u"Run"));
    VARIANT number;
    VariantInit(&number);
    if (it == recording.answers.end() ||
        FAILED(VariantChangeType(&number, &it->second, 0, VT_I4))) {
      return 0;
    }
    return number.lVal;
  }
  void Close() override {
    Call(u"Close()");
    open_ = false;
  }
  BOOL IsOpen() override {
    Call(u"IsOpen()");
    // Follows Run and Close alone; a scripted answer for IsOpen is not consulted.
    return open_;
  }
  void SetApplicationName(const char* name) override {
    Call(u"SetApplicationName(\"" + Widened(name) + u"\")");
  }
  void Reserved5() override { Call(u"Reserved5()"); }
  void SetOption(LONG option) override {
    Call(u"SetOption(" + Widened(std::to_string(option).c_str()) + u")");
  }
  void SetSecondCallback(outside::VisorMessageCallback callback) override {
    // Kept and not called here; BwOutsideVisorMessage runs it later. Passing null removes it, and
    // the log tells the two cases apart as "set" and "none".
    message_ = callback;
    Call(callback ? u"SetSecondCallback(set)" : u"SetSecondCallback(none)");
  }
  void Reserved8() override { Call(u"Reserved8()"); }
  void Reserved9() override { Call(u"Reserved9()"); }
  void SetExpressionCallback(outside::VisorExpressionCallback callback) override {
    expression_ = callback;
    Call(callback ? u"SetExpressionCallback(set)" : u"SetExpressionCallback(none)");
  }

  // Public, as the exported functions below read both callbacks through lastVisor.
  outside::VisorExpressionCallback expression_ = nullptr;
  outside::VisorMessageCallback message_ = nullptr;

 private:
  static void Call(const std::u16string& what) {
    Record(std::u16string(outside::kMacroVisorProgId) + u"." + what);
  }
  bool open_ = false;
};

template <typename Made>
Made* NewObject() {
  // The default maker for SimpleFactory; a class that needs something passed to its constructor
  // supplies a function of its own instead.
  return new Made;
}

// The factory of a class made without arguments (by Make).
template <typename Made, Made* (*Make)() = &NewObject<Made>>
class SimpleFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return Make(); });
  }
  HRESULT LockServer(BOOL lock) override {
    // Locks and unlocks have to pair up, since DllCanUnloadNow tests for exactly 0.
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }
};

// The scripted long answer of a member, 0 when none.
LONG ScriptedLong(const char16_t* progId, const char16_t* member) {
  Recording& recording = TheRecording();
  const std::lock_guard<std::mutex> hold(recording.lock);
  auto it = recording.answers.find(AnswerKey(progId, member));
  VARIANT number;
  VariantInit(&number);
  if (it == recording.answers.end() || FAILED(VariantChangeType(&number, &it->second, 0, VT_I4))) {
    return 0;
  }
  return number.lVal;
}

std::u16string Number(LONG value) { return Widened(std::to_string(value).c_str()); }

// Wraps the pointer just for the description. No reference is taken, so the variant is
// deliberately not cleared.
std::u16string Described(IUnknown* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_UNKNOWN;
  value.punkVal = object;
  return DescribeArgument(value);
}

class MacroEditManager;
// As with lastVisor, a pointer without a reference to the newest instance, cleared by that
// instance's destructor.
MacroEditManager* lastEditManager = nullptr;

// The edit manager: every operation recorded and answered as scripted.
class MacroEditManager final
    : public com::SimpleUnknown<outside::IMacroEditManager, outside::kMacroEditManagerIid> {
 public:
  MacroEditManager() {
    ++liveObjects;
    lastEditManager = this;
  }
  ~MacroEditManager() override {
    // Gives back the host's reference when the manager goes away without a Detach.
    if (host_) host_->Release();
    if (lastEditManager == this) lastEditManager = nullptr;
    --liveObjects;
  }
  void Attach(outside::IMacroEditorHost* host) override {
    Call(u"Attach", u"host");
    // The new host gains its reference before the old one loses its own. If the same host is
    // attached again, the reverse order could destroy it in between.
    if (host) host->AddRef();
    if (host_) host_->Release();
    host_ = host;
  }
  // Harmless when no host is attached, and clearing the pointer keeps the destructor from
  // releasing the host a second time.
  HRESULT Detach() override {
    Call(u"Detach", u"");
    if (host_) host_->Release();
    host_ = nullptr;
    return S_OK;
  }
  void EditMacro(IUnknown* macro, IUnknown* frame) override {
    Call(u"EditMacro", Described(macro) + u", " + Described(frame));
  }
  void SaveMacroAs(const char16_t* name, LONG kind, IUnknown* macro) override {
    Call(u"SaveMacroAs", u"\"" + std::u16string(name ? name : u"") + u"\", " + Number(kind) +
                             u", " + Described(macro));
  }
  // The scripted number is returned directly as the BOOL, so without a script the answer is FALSE.
  BOOL QueryCloseMacroApps() override { return Answered(u"QueryCloseMacroApps", u""); }
  BOOL QueryCloseDocumentMacroApps(IUnknown* document) override {
    return Answered(u"QueryCloseDocumentMacroApps", Described(document));
  }
  void QuerySaveDocumentMacros(IUnknown* document) override {
    Call(u"QuerySaveDocumentMacros", Described(document));
  }
  BOOL QueryCloseSystemMacroApps() override { return Answered(u"QueryCloseSystemMacroApps", u""); }
  LONG QueryEndSessionMacroApps() override { return Answered(u"QueryEndSessionMacroApps", u""); }
  LONG CloseMacroApps() override { return Answered(u"CloseMacroApps", u""); }
  void CloseDocumentMacroApps(IUnknown* document) override {
    Call(u"CloseDocumentMacroApps", Described(document));
  }
  void RegisterMacroApp(IUnknown* application, IUnknown* macro) override {
    Call(u"RegisterMacroApp", Described(application) + u", " + Described(macro));
  }
  BOOL SaveMacroApps() override { return Answered(u"SaveMacroApps", u""); }
  BOOL SaveDocumentMacroApps(IUnknown* document) override {
    return Answered(u"SaveDocumentMacroApps", Described(document));
  }
  BOOL QueryDisposeDocumentMacroApps(IUnknown* document) override {
    return Answered(u"QueryDisposeDocumentMacroApps", Described(document));
  }
  void UnregisterMacroApp(IUnknown* application, LONG kind) override {
    Call(u"UnregisterMacroApp", Described(application) + u", " + Number(kind));
  }
  void Reserved17() override { Call(u"Reserved17", u""); }
  LONG CountMacroApps() override { return Answered(u"CountMacroApps", u""); }
  LONG IsDocumentMacroAppOpen(IUnknown* document) override {
    return Answered(u"IsDocumentMacroAppOpen", Described(document));
  }
  void DisposeGomiApps() override { Call(u"DisposeGomiApps", u""); }
  void Reserved21() override { Call(u"Reserved21", u""); }
  // Recorded, but the result is null even if an answer is scripted; GetMacroFromProject and
  // ExistMacro do the same.
  IUnknown* SearchMacroApp(IUnknown* macro) override {
    Call(u"SearchMacroApp", Described(macro));
    return nullptr;
  }
  void ShowSource(IUnknown* macro, LONG line, LONG column, LONG a, LONG b) override {
    Call(u"ShowSource", Described(macro) + u", " + Number(line) + u", " + Number(column) + u", " +
                            Number(a) + u", " + Number(b));
  }
  LONG ShowSourceByProject(IUnknown* project, LONG line, LONG column, LONG a, LONG b) override {
    return Answered(u"ShowSourceByProject", Described(project) + u", " + Number(line) + u", " +
                                                Number(column) + u", " + Number(a) + u", " +
                                                Number(b));
  }
  IUnknown* GetMacroFromProject(IUnknown* project) override {
    Call(u"GetMacroFromProject", Described(project));
    return nullptr;
  }
  LONG GetMacroKind(IUnknown* macro) override {
    return Answered(u"GetMacroKind", Described(macro));
  }
  IUnknown* ExistMacro(const char16_t* name, LONG kind) override {
    Call(u"ExistMacro", u"\"" + std::u16string(name ? name : u"") + u"\", " + Number(kind));
    return nullptr;
  }
  BOOL CheckReadOnly(const char16_t* name, LONG kind) override {
    return Answered(u"CheckReadOnly",
                    u"\"" + std::u16string(name ? name : u"") + u"\", " + Number(kind));
  }

  // Holds a reference from Attach until Detach, a further Attach or the destructor.
  // BwOutsideEditorHost reads it from outside the class.
  outside::IMacroEditorHost* host_ = nullptr;

 private:
  static void Call(const char16_t* operation, const std::u16string& arguments) {
    Record(std::u16string(outside::kMacroEditManagerProgId) + u"." + operation + u"(" + arguments +
           u")");
  }
  // The operation name serves as both the log text and the answer key, so scripts use the name
  // seen in the log. Logging and lookup lock separately, so another thread's line may fall in
  // between.
  static LONG Answered(const char16_t* operation, const std::u16string& arguments) {
    Call(operation, arguments);
    return ScriptedLong(outside::kMacroEditManagerProgId, operation);
  }
};

// These three classes are not in the Classes() table, so DllGetClassObject and ServedClasses each
// name them explicitly. Their ids must differ from those in the table, which is searched first.
const CLSID kMacroVisorClsid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B0A");
const CLSID kMacroEditManagerClsid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B0B");
const CLSID kBackupDirectoryClsid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8B10");

// The backup directory service answers on its own rather than from the
// recording.
IDispatch* NewCountedBackupDirectory() { return outside::backups::NewBackupDirectory(liveObjects); }

class RecordingFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  // Keeps a reference to the entry, not a copy, and hands it on to the objects it makes; the table
  // outlives both.
  explicit RecordingFactory(const ObjectClass& objectClass) : class_(objectClass) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object,
                                          [&] { return new RecordingObject(class_); });
  }
  HRESULT LockServer(BOOL lock) override {
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }

 private:
  const ObjectClass& class_;
};

// A static of this module's own, which tells the module's path.
constexpr int kModuleAnchor = 0;

constexpr const char16_t* kTypeName = u"BW Macro Hosting";

// Every class the module serves, as its registration names them.
std::vector<outside::standin::ServedClass> ServedClasses() {
  std::vector<outside::standin::ServedClass> served;
  for (const ObjectClass& c : Classes()) served.push_back({c.clsid, c.progId});
  served.push_back({kMacroVisorClsid, outside::kMacroVisorProgId});
  served.push_back({kMacroEditManagerClsid, outside::kMacroEditManagerProgId});
  served.push_back({kBackupDirectoryClsid, outside::kBackupDirectoryProgId});
  return served;
}

}  // namespace

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  // The out pointer is checked and then nulled before the search, so a caller with an unknown
  // class id gets null along with the error.
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ObjectClass& c : Classes()) {
    if (c.clsid == clsid) {
      return outside::standin::HandOutClassObject(new RecordingFactory(c), iid, object);
    }
  }
  if (clsid == kMacroVisorClsid) {
    return outside::standin::HandOutClassObject(new SimpleFactory<MacroVisor>, iid, object);
  }
  if (clsid == kMacroEditManagerClsid) {
    return outside::standin::HandOutClassObject(new SimpleFactory<MacroEditManager>, iid, object);
  }
  if (clsid == kBackupDirectoryClsid) {
    return outside::standin::HandOutClassObject(
        new SimpleFactory<IDispatch, &NewCountedBackupDirectory>, iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  // Both counts must be 0: a live object still needs this code, and a lock asks for it to stay
  // even without objects.
  return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

BW_EXPORT HRESULT DllRegisterServer() {
  return outside::standin::RegisterModuleClasses(&kModuleAnchor, kTypeName, ServedClasses());
}

BW_EXPORT HRESULT DllUnregisterServer() {
  return outside::standin::UnregisterModuleClasses(ServedClasses());
}

// The text has one line for each call, each ended by a line feed, and is empty rather than null
// when nothing was logged. The pointer holds until the next call of this function, so a caller
// that wants to keep the text must copy it.
BW_EXPORT const char16_t* BwOutsideCallLog() {
  Recording& recording = TheRecording();
  const std::lock_guard<std::mutex> hold(recording.lock);
  recording.returned = recording.log;
  return recording.returned.c_str();
}

// Drops the scripted answers along with the log, so a script has to clear first and set its
// answers afterwards. Callbacks, the attached host and print options already taken are left alone.
BW_EXPORT void BwOutsideClearCallLog() {
  Recording& recording = TheRecording();
  const std::lock_guard<std::mutex> hold(recording.lock);
  recording.log.clear();
  recording.ClearAnswers();
}

BW_EXPORT void BwOutsideSetAnswer(const char16_t* progId, const char16_t* member,
                                  const VARIANT* answer) {
  if (!progId || !member) return;
  Recording& recording = TheRecording();
  const std::lock_guard<std::mutex> hold(recording.lock);
  const std::u16string key = AnswerKey(progId, member);
  auto it = recording.answers.find(key);
  // The old value is removed first, because emplace would leave an existing entry unchanged. A
  // null answer stops after this step and so returns the member to its default behaviour.
  if (it != recording.answers.end()) {
    VariantClear(&it->second);
    recording.answers.erase(it);
  }
  if (!answer) return;
  VARIANT copy;
  VariantInit(&copy);
  // Stores a copy, so the caller keeps and clears its own variant. If copying fails, the member is
  // left with no scripted answer.
  if (SUCCEEDED(VariantCopy(&copy, answer))) recording.answers.emplace(key, copy);
}

BW_EXPORT LONG BwOutsideVisorEvaluate(const char* expression, LONG mode, const char* member,
                                      outside::VisorTextList* list) {
  // The -1 means that no visor is alive or that the newest has no expression callback. The
  // callback runs without the recording lock, so it may call this module's objects.
  if (!lastVisor || !lastVisor->expression_) return -1;
  return lastVisor->expression_(expression, mode, member, list);
}

BW_EXPORT BOOL BwOutsideVisorMessage(const char* text) {
  if (!lastVisor || !lastVisor->message_) return FALSE;
  lastVisor->message_(text);
  // TRUE says that a callback was there and has been called; it carries nothing about what the
  // callback did.
  return TRUE;
}

BW_EXPORT outside::IMacroEditorHost* BwOutsideEditorHost() {
  // Passes out the manager's own pointer without AddRef. A caller that needs the host beyond a
  // Detach or the manager's release must take a reference of its own.
  return lastEditManager ? lastEditManager->host_ : nullptr;
}
