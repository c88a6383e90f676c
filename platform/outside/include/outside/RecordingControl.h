// A stand-in for the outside ActiveX controls that the dialogs place: an
// automation object that records every call made on it (dispatch id, call
// flags, arguments in the caller's order) and keeps its properties.
//
// - A property put stores the value under the dispatch id and its index
//   arguments (those before the value); the value must come as the named
//   argument DISPID_PROPERTYPUT (DISP_E_PARAMNOTFOUND otherwise, as from a
//   standard automation object); a property get with the same id
//   and index arguments answers it, or the empty value when none was put.
// - A method answers what the test set for its dispatch id (SetAnswer),
//   else the empty value; a responder set for the id (Respond) runs
//   instead, after the call is recorded, and may write the arguments passed
//   by reference (the error cell of a parts control) and the result.
// - A dispatch id set to fail (Fail) answers DISP_E_EXCEPTION with the
//   given code and description.
// - Names given with Name are answered by GetIDsOfNames (without regard
//   to case), so that callers by name (the run time's automation
//   wrapper) reach the members; any other name is unknown
//   (DISP_E_UNKNOWNNAME), as a member the control does not have.
// By-reference arguments are recorded with their type (VT_BYREF kept) and
// the value they refer to.
//
// The control has one outgoing interface (IID_RecordingControlEvents,
// through IConnectionPointContainer): FireEvent calls the sinks a container
// connected there, as a control fires its events.
//
// RecordingControlClass registers a class object for one class id in this
// process for its lifetime; each control it makes is kept (one reference)
// so that a test can look at it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/Dispatch.h"
#include "com/Guid.h"
#include "com/SimpleUnknown.h"

namespace outside {

struct RecordedControlArg {
  VARTYPE vt;     // as passed, VT_BYREF included
  VARIANT value;  // the value (read through a reference), owned
};

struct RecordedControlCall {
  DISPID id;
  WORD flags;
  std::vector<RecordedControlArg> args;  // in the caller's order
};

inline constexpr IID IID_RecordingControlEvents =
    com::MakeGuid("6C2F5D51-8B4E-4F22-A062-3E1B7C8D9F01");

class RecordingControl final : public IDispatch, public IConnectionPointContainer {
 public:
  // The arguments in the caller's order (rgvarg reversed) and the result.
  using Responder = std::function<void(std::vector<VARIANT*>& args, VARIANT* result)>;

  RecordingControl() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // Fires the event to the connected sinks with the arguments in the
  // caller's order; the sinks' first failure, else S_OK.
  HRESULT FireEvent(DISPID id, std::vector<VARIANT> args);
  size_t EventSinkCount() const { return events_.ConnectionCount(); }

  // The answer of method id (copied).
  void SetAnswer(DISPID id, const VARIANT& answer);
  // Method id runs responder (it replaces the answer of SetAnswer).
  void Respond(DISPID id, Responder responder);
  // The property id as if put with no index arguments.
  void SetProperty(DISPID id, const VARIANT& value);
  void Fail(DISPID id, SCODE code, const char16_t* description);
  // The member name that GetIDsOfNames answers with id.
  void Name(const char16_t* name, DISPID id);
  // The value put (or set) for id without index arguments; null when none.
  const VARIANT* Property(DISPID id) const;

  const std::vector<RecordedControlCall>& Calls() const { return calls_; }
  void ForgetCalls();

 private:
  ~RecordingControl();
  static std::u16string KeyOf(DISPID id, const std::vector<RecordedControlArg>& index);

  std::vector<RecordedControlCall> calls_;
  std::map<std::u16string, VARIANT> properties_;  // each owned
  std::map<DISPID, VARIANT> answers_;             // each owned
  std::map<DISPID, Responder> responders_;
  std::map<DISPID, std::pair<SCODE, std::u16string>> failures_;
  std::map<std::u16string, DISPID> names_;  // upper-case ASCII
  ULONG refs_ = 1;
  com::ConnectionPoint events_{IID_RecordingControlEvents, this};
};

class RecordingControlClass {
 public:
  explicit RecordingControlClass(REFCLSID clsid);
  ~RecordingControlClass();
  RecordingControlClass(const RecordingControlClass&) = delete;
  RecordingControlClass& operator=(const RecordingControlClass&) = delete;

  // The controls made so far, oldest first.
  const std::vector<RecordingControl*>& Made() const { return made_; }
  RecordingControl* Last() const { return made_.empty() ? nullptr : made_.back(); }

 private:
  class Factory;
  DWORD cookie_ = 0;
  std::vector<RecordingControl*> made_;
};

}  // namespace outside
