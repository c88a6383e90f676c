// The run time's own functions, a library searched after the registered
// ones: "ParseCommandLine", "ThisTime", "Left", "Right", "System" and
// "ExistFile".
#include <iterator>

#include "Internal.h"
#include "bwpre/CommandLine.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"

namespace {

// Ids start here and continue through the table below, where entry i has the id i + 2. Reordering
// the table therefore changes the ids.
constexpr LONG kParseCommandLine = 1;
constexpr uint32_t kParseCommandLineArguments = 2;

// The name must be stored in upper case, since GetMemberId folds the name it is given and then
// compares exactly.
struct Builtin {
  const char16_t* folded;
  void (*run)(const SprArgFrame* frame, SprValue* result);
};
// Members from 2 on, in this order.
constexpr Builtin kTimeAndText[] = {
    {u"THISTIME", &bwpre::RunThisTime},   {u"LEFT", &bwpre::RunLeft},
    {u"RIGHT", &bwpre::RunRight},         {u"SYSTEM", &bwpre::RunSystem},
    {u"EXISTFILE", &bwpre::RunExistFile},
};

// One static instance serves the whole program, so references are not counted: AddRef and Release
// return a constant, and QueryInterface hands out the object without recording it.
class BuiltinLibrary final : public IScriptObject {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IScriptObject) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t* name) override {
    const std::u16string folded = bwpre::FoldedName(name);
    if (folded == u"PARSECOMMANDLINE") return kParseCommandLine;
    for (size_t i = 0; i < std::size(kTimeAndText); ++i) {
      // "Left" is entry 1 of the table, so its id is 1 + 1 + 1 = 3.
      if (folded == kTimeAndText[i].folded) return kParseCommandLine + 1 + static_cast<LONG>(i);
    }
    return kSprUnknownMember;
  }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG id, const char16_t*, DWORD, SprArgFrame* frame,
                    SprValue* result) override {
    // Reverses the numbering of GetMemberId: with five entries the ids 2 to 6 belong to the table,
    // and id 3 leads back to entry 1.
    if (id > kParseCommandLine && id <= kParseCommandLine + LONG(std::size(kTimeAndText))) {
      // The frame is passed on unchecked and may be null, so each function has to test its own
      // arguments.
      kTimeAndText[id - kParseCommandLine - 1].run(frame, result);
      return;
    }
    if (id != kParseCommandLine) SprRaiseError(SprErrMemberNotFound);
    // The frame is tested for null first, because a call without arguments may come with no frame
    // at all.
    if (!frame || frame->count != kParseCommandLineArguments) {
      SprRaiseError(SprErrWrongArgumentCount);
    }
    // The first argument is the command line and the second is the table of switches.
    SprParseCommandLine(SprStackAt(&SprValueStack, frame->first),
                        SprStackAt(&SprValueStack, frame->first + 1), result);
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue* value) override {
    // Tagged as borrowed because the value holds no counted reference to the static library.
    value->tag = SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed;
    value->payload.object = this;
  }
  void* GetOwnerObject() override { return this; }
};

}  // namespace

namespace bwpre {

IScriptObject* Builtins() {
  // Built on the first call and kept until the program ends, so the returned pointer needs no
  // release.
  static BuiltinLibrary library;
  return &library;
}

}  // namespace bwpre
