// The run time's object interface, the run time's base implementations of
// its slots, global objects, named functions and the Nothing object.
//
// Invoking a member (SprObjInvokeMember):
// - A name, when given, selects the member (any case); otherwise the id.
//   An unknown member raises "member not found" (438).
// - Flags 4 (put) and 8 (put by reference) call the member's put handler
//   (none: read-only, 383; a method: 438); any other flags call the getter
//   or the method.
// - A put's new value is the frame's last argument; the arguments before it
//   are the index arguments.
// - Before the handler runs, the request is checked against the handler
//   record: fewer arguments than the minimum raise "argument not optional"
//   (449), more than the parameters "wrong number of arguments" (450); each
//   described argument must convert to its type (text 13, objects 424);
//   a ranged argument outside its range raises "illegal call" (5). Ranges of
//   kind 15 take both bounds, kind 14 excludes the lowest and kind 13 the
//   highest bound. Shorts and bytes are checked as 32-bit integers here; the
//   handler's own conversion checks their width.
// - The handler receives a frame of its own on the value stack: every given
//   argument (not owned: the caller's frame keeps ownership), defaults for
//   missing optional arguments that have one, the empty value for the
//   others, and a put's value at the last parameter's place.
// - The result is released and set empty before the handler runs.
#pragma once

#include <cstdint>

#include "bwpre/NameTables.h"
#include "bwpre/Value.h"
#include "com/Unknown.h"

inline constexpr IID IID_IScriptObject = com::MakeGuid("22E5FCA0-03B6-11CF-96D6-0020AFD806F4");

inline constexpr uint32_t kSprInvokeMethod = 1;
inline constexpr uint32_t kSprInvokeGet = 2;
inline constexpr uint32_t kSprInvokeGetByName = 3;
inline constexpr uint32_t kSprInvokePut = 4;
inline constexpr uint32_t kSprInvokePutRef = 8;

inline constexpr int32_t kSprUnknownMember = -1;
inline constexpr int32_t kSprDefaultMember = 0;
inline constexpr int32_t kSprNewEnumMember = -4;

// The 22 slots, in order.
struct IScriptObject : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DWORD locale,
                                LONG* ids) = 0;
  virtual HRESULT Invoke(LONG id, REFIID iid, DWORD locale, WORD flags, void* params, void* result,
                         void* exception, UINT* argError) = 0;
  virtual LONG Slot7() = 0;
  virtual LONG GetWellKnownMember(UINT role) = 0;
  virtual LONG GetMemberId(const char16_t* name) = 0;
  virtual LONG Slot10() = 0;
  virtual LONG Slot11() = 0;
  virtual LONG Slot12() = 0;
  virtual void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                            SprValue* result) = 0;
  virtual LONG DefaultSlot14(DWORD a, DWORD b, DWORD c, DWORD d) = 0;
  virtual void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                             SprValue* result, DWORD extra) = 0;
  virtual BOOL DefaultSlot16() = 0;
  virtual BOOL DefaultSlot17() = 0;
  virtual BOOL HasWellKnownMember5() = 0;
  // Liveness: non-null while the object is alive.
  virtual void* ReturnSelf() = 0;
  virtual void ToObjectValue(SprValue* value) = 0;
  virtual void* GetOwnerObject() = 0;

 protected:
  ~IScriptObject() = default;
};

// What the run time reads of a bound object's interface part: its class
// descriptor and its offset inside the owning object.
struct SprObjectPart : IScriptObject {
  const SprClassDescriptor* descriptor;
  uint16_t offset;
  uint16_t flags;

  void* Owner() const { return const_cast<char*>(reinterpret_cast<const char*>(this)) - offset; }

 protected:
  SprObjectPart(const SprClassDescriptor* d, uint16_t o, uint16_t f)
      : descriptor(d), offset(o), flags(f) {}
  ~SprObjectPart() = default;
};

// Base implementations of the slots a bound part takes from the run time.
// Type information is not offered (count 0); GetIDsOfNames answers from the
// name tables; Invoke over automation arguments is not offered (E_NOTIMPL);
// slots 7 and 10 to 12 answer 0.
HRESULT SprObjGetTypeInfoCount(SprObjectPart* part, UINT* count);
HRESULT SprObjGetTypeInfo(SprObjectPart* part, UINT index, DWORD locale, void** info);
HRESULT SprObjGetIDsOfNames(SprObjectPart* part, LPOLESTR* names, UINT count, LONG* ids);
HRESULT SprObjInvoke(SprObjectPart* part, LONG id, WORD flags, void* params, void* result);
LONG SprObjSlot7(SprObjectPart* part);
LONG SprObjGetMemberId(SprObjectPart* part, const char16_t* name);
LONG SprObjSlot10(SprObjectPart* part);
LONG SprObjSlot11(SprObjectPart* part);
LONG SprObjSlot12(SprObjectPart* part);
void SprObjInvokeMember(SprObjectPart* part, LONG id, const char16_t* name, DWORD flags,
                        SprArgFrame* frame, SprValue* result);

// What an object value without an object holds: it has no members, is not
// live, and AddRef and Release change nothing. Its value tag is
// SprValueTypeTable[16] | 0x40000000.
extern IScriptObject* const SprNothingObject;

// Global objects. The root object and the named globals are set by the host;
// SprObjectOfName looks a name up (any case) among the named globals, then
// asks the root object for a member of that name. Both answer AddRef'd
// objects or null.
void SprSetGlobalObject(IScriptObject* root);
IScriptObject* SprGlobalObject();
void SprRegisterGlobalObject(const char16_t* name, IScriptObject* object);
void SprRevokeGlobalObject(const char16_t* name);
IScriptObject* SprObjectOfName(const char16_t* name);

// Named functions: the members of the registered libraries, searched in the
// order the libraries were registered, then the run time's own functions
// (bwpre/CommandLine.h).
void SprRegisterLibrary(IScriptObject* library);
void SprRevokeLibrary(IScriptObject* library);

struct SprCallRequest {
  SprValue* result;
  SprArgFrame* frame;
};
// Releases slot, then stores in it a call object (an owned value of type 9)
// for the named function; raises "function not defined" (35) when no
// library has it.
void SprFrameEnter(SprValue* slot, const SprTextBlock* name);
// Runs the call object in slot as a method with the request's frame and result.
void SprFrameCall(SprValue* slot, const SprCallRequest* request);
// Invokes a member of an object (the default member, id 0, for a collection
// called like a function) with the frame and result.
void SprCallObject(IScriptObject* function, SprArgFrame* frame, LONG memberId, DWORD flags,
                   SprValue* result);
