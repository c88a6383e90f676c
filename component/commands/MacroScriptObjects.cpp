// The script objects the command methods read from their arguments and
// hand back as results: coordinate and point objects, record objects and
// figure data objects.
#include <cstring>

#include "DocumentUnits.h"
#include "DravDoc.h"
#include "MacroCommandSet.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "com/ComApi.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "zidu/Exceptions.h"

namespace {

// One reference on a run-time object, released on every way out.
template <class Interface>
class HeldRef {
 public:
  explicit HeldRef(Interface* object) : object_(object) {}
  ~HeldRef() {
    if (object_) object_->Release();
  }
  HeldRef(const HeldRef&) = delete;
  HeldRef& operator=(const HeldRef&) = delete;
  Interface* get() const { return object_; }
  Interface* release() {
    Interface* object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  Interface* object_;
};

constexpr const char16_t* kIsRelative = u"IsRelative";
constexpr const char16_t* kX = u"X";
constexpr const char16_t* kY = u"Y";

}  // namespace

int CMacroCommandSet::ReadPointObject(int16_t i, CoordinateInput* out) const {
  HeldRef<IScriptObject> object(args_->GetObject(i));
  if (!object.get()) return 0;
  return ReadCoordinateObject(object.get(), out) ? 1 : 0;
}

int CMacroCommandSet::ReadPointElement(IMacroCommandArgs* args, int16_t i, int16_t j,
                                       CoordinateInput* out) {
  HeldRef<IScriptObject> object(args->GetObjectElement(i, j));
  if (!object.get()) return 0;
  try {
    return ReadCoordinateObject(object.get(), out, CoordinateMembers::kMissingReadsAsZero) ? 1 : 0;
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}

IScriptObject* CMacroCommandSet::CreateScriptObjectByClsid(const CLSID& clsid) {
  void* object = nullptr;
  const HRESULT hr = CoCreateInstance(
      clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
      IID_IScriptObject, &object);
  if (FAILED(hr)) AfxThrowOleException(hr);
  return static_cast<IScriptObject*>(object);
}

IScriptObject* CMacroCommandSet::CreateScriptRecord() {
  return CreateScriptObjectByClsid(CLSID_ScriptRecord);
}

IScriptObject* CMacroCommandSet::CreateFigureDataObject() {
  return CreateScriptObjectByClsid(CLSID_FigureData);
}

IScriptObject* CMacroCommandSet::NewPointObject(POINT point) const {
  HeldRef<IScriptObject> object(CreateScriptRecord());
  const shared::ScriptArg relative = shared::ScriptArg::InitBool(false);
  const shared::ScriptArg x = shared::ScriptArg::InitDouble(document_->ToUserXReal(point.x));
  const shared::ScriptArg y = shared::ScriptArg::InitDouble(document_->ToUserYReal(point.y));
  const struct {
    const char16_t* name;
    const shared::ScriptArg* value;
  } kMembers[] = {{kIsRelative, &relative}, {kX, &x}, {kY, &y}};
  for (const auto& m : kMembers) shared::PutPropertyByName(object.get(), m.name, 1, &m.value);
  return object.release();
}

bool CMacroCommandSet::ReadFigureArg(int16_t i, uint8_t* buffer) const {
  HeldRef<IUnknown> object(args_->GetInterface(i));
  if (!object.get()) return false;
  void* found = nullptr;
  if (object.get()->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) return false;
  HeldRef<IFigureDataRecord> data(static_cast<IFigureDataRecord*>(found));
  return data.get()->CopyRecordOut(buffer, kFigureBufferBytes) != 0;
}

IScriptObject* CMacroCommandSet::NewFigureData(const uint8_t* record) const {
  HeldRef<IScriptObject> object(CreateFigureDataObject());
  void* found = nullptr;
  if (object.get()->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) Raise(kErrNoTarget);
  HeldRef<IFigureDataRecord> data(static_cast<IFigureDataRecord*>(found));
  if (data.get()->CopyRecordIn(record, shared::ReadU16LE(record + kFigureRecordLengthOffset)) !=
      S_OK) {
    Raise(kErrBadArgument);
  }
  return object.release();
}
