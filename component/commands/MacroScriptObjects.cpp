// The script objects the command methods read from their arguments and
// hand back as results: coordinate and point objects, record objects and
// figure data objects.
#include <cstring>

#include "DravDoc.h"
#include "MacroCommandSet.h"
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

// The members of a coordinate object, in the order they are read.
constexpr const char16_t* kIsRelative = u"IsRelative";
constexpr const char16_t* kIsPolar = u"IsPolar";
constexpr const char16_t* kIs3D = u"Is3D";
constexpr const char16_t* kX = u"X";
constexpr const char16_t* kY = u"Y";
constexpr const char16_t* kZ = u"Z";

using CoordinateInput = CMacroCommandSet::CoordinateInput;

// Reads the members with read (name, value) -> false to stop; 1 when all
// were read.
template <class Read>
int ReadCoordinate(Read read, CoordinateInput* out) {
  shared::ScriptValue value;
  CoordinateInput input{CMacroCommandSet::kCoordinateAlwaysSet, 0, 0, 0};
  const struct {
    const char16_t* name;
    uint32_t flag;
  } kFlags[] = {{kIsRelative, CMacroCommandSet::kCoordinateRelative},
                {kIsPolar, CMacroCommandSet::kCoordinatePolar},
                {kIs3D, CMacroCommandSet::kCoordinate3D}};
  for (const auto& f : kFlags) {
    if (!read(f.name, value)) return 0;
    if (value.ToBoolean()) input.flags |= f.flag;
  }
  double* const reals[] = {&input.x, &input.y};
  const char16_t* const realNames[] = {kX, kY};
  for (int k = 0; k < 2; ++k) {
    if (!read(realNames[k], value)) return 0;
    *reals[k] = SprToReal(&value);
  }
  if (input.flags & CMacroCommandSet::kCoordinate3D) {
    if (!read(kZ, value)) return 0;
    input.z = SprToReal(&value);
    input.flags |= CMacroCommandSet::kCoordinateZRead;
  }
  *out = input;
  return 1;
}

}  // namespace

int CMacroCommandSet::ReadPointObject(int16_t i, CoordinateInput* out) const {
  HeldRef<IScriptObject> object(args_->GetObject(i));
  if (!object.get()) return 0;
  return ReadCoordinate(
      [&](const char16_t* name, shared::ScriptValue& value) {
        return shared::GetPropertyByName(object.get(), name, &value) != FALSE;
      },
      out);
}

int CMacroCommandSet::ReadPointElement(IMacroCommandArgs* args, int16_t i, int16_t j,
                                       CoordinateInput* out) {
  HeldRef<IScriptObject> object(args->GetObjectElement(i, j));
  if (!object.get()) return 0;
  return ReadCoordinate(
      [&](const char16_t* name, shared::ScriptValue& value) {
        const int answer = shared::TryGetPropertyByName(object.get(), name, &value);
        if (answer == shared::kCallNoMember) value.Clear();
        return answer == shared::kCallDone || answer == shared::kCallNoMember;
      },
      out);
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
