// The script objects the command methods read from their arguments and
// hand back as results: coordinate and point objects, record objects and
// figure data objects.
#include <cstring>
#include <vector>

#include "shell/DocumentUnits.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/MacroValueObjects.h"
#include "com/ComApi.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "zidu/Exceptions.h"

namespace {

constexpr const char16_t* kIsRelative = u"IsRelative";
constexpr const char16_t* kX = u"X";
constexpr const char16_t* kY = u"Y";

}  // namespace

// Gives 0 both when argument i holds no object and when the object can't be read as a coordinate.
// Exceptions from the read pass on to the caller, unlike in ReadPointElement.
int CMacroCommandSet::ReadPointObject(int16_t i, CoordinateInput* out) const {
  ScriptObjectRef object(args_->GetObject(i));
  if (!object) return 0;
  return ReadCoordinateObject(object.get(), out) ? 1 : 0;
}

// Reads element j of array argument i more leniently than ReadPointObject: absent members count as
// zero, and the two exception kinds caught below turn into a result of 0, so the caller sees one
// failure value.
int CMacroCommandSet::ReadPointElement(IMacroCommandArgs* args, int16_t i, int16_t j,
                                       CoordinateInput* out) {
  ScriptObjectRef object(args->GetObjectElement(i, j));
  if (!object) return 0;
  try {
    return ReadCoordinateObject(object.get(), out, CoordinateMembers::kMissingReadsAsZero) ? 1 : 0;
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    // MFC exceptions caught by pointer belong to the handler, which has to delete them when it
    // doesn't rethrow.
    e->Delete();
  }
  return 0;
}

// A failed creation throws, so callers go on without a null check. The reference returned is the
// caller's to release.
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

// Builds a record with absolute coordinates in user units. The holder keeps the object until all
// three members are set, so an exception on the way doesn't leak it; release() then hands the
// reference to the caller.
IScriptObject* CMacroCommandSet::NewPointObject(POINT point) const {
  ScriptObjectRef object(CreateScriptRecord());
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

CMacroCommandSet::OwnOleItem::~OwnOleItem() {
  if (copy_) RemoveOleItem(copy_, 1);
}

// Changes the record in place, so pass a private copy. The result is never null: when there is
// nothing to duplicate it is an empty guard, which lets NewFigureData call Keep() unconditionally.
std::unique_ptr<CMacroCommandSet::OwnOleItem> CMacroCommandSet::GiveOwnOleItem(
    uint8_t* record) const {
  auto none = std::make_unique<OwnOleItem>();
  // The length check comes before the item fields are touched, since a shorter record may not
  // contain them.
  if (!IsPasteFrameRecord(record) ||
      shared::ReadU16LE(record + kFigureRecordLengthOffset) < paste_frame::kRecordSize) {
    return none;
  }
  CDravItemContainer* container = document_->GetItemContainer();
  if (!container) return none;
  COleUtlItem* item =
      container->FindItemByIndex(shared::ReadI32LE(record + paste_frame::kItemNumberAt));
  COleUtlItem* copy = DuplicateOleItem(item, container, 1);
  if (!copy) return none;
  // Both fields must name the duplicate; otherwise the record would still refer to the item of the
  // figure it was copied from.
  shared::PutI32LE(record + paste_frame::kItemNumberAt, GetOleItemIndex(copy));
  shared::PutU32LE(record + paste_frame::kDataBlockAt, GetOleItemDataBlock(copy));
  return std::make_unique<OwnOleItem>(copy);
}

// The buffer must have room for kFigureBufferBytes, the size passed on as the limit.
bool CMacroCommandSet::ReadFigureArg(int16_t i, uint8_t* buffer) const {
  std::unique_ptr<IUnknown, MacroObjectRelease> object(args_->GetInterface(i));
  if (!object) return false;
  void* found = nullptr;
  if (object->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) return false;
  std::unique_ptr<IFigureDataRecord, MacroObjectRelease> data(
      static_cast<IFigureDataRecord*>(found));
  return data->CopyRecordOut(buffer, kFigureBufferBytes) != 0;
}

IScriptObject* CMacroCommandSet::NewFigureData(const uint8_t* record) const {
  ScriptObjectRef object(CreateFigureDataObject());
  void* found = nullptr;
  if (object->QueryInterface(IID_IFigureDataRecord, &found) != S_OK) Raise(kErrNoTarget);
  std::unique_ptr<IFigureDataRecord, MacroObjectRelease> data(
      static_cast<IFigureDataRecord*>(found));
  const uint16_t length = shared::ReadU16LE(record + kFigureRecordLengthOffset);
  // The record's own length field sets how much is copied, so it must be right on entry. The copy
  // keeps the item patching away from the caller's const record.
  std::vector<uint8_t> copy(record, record + length);
  const std::unique_ptr<OwnOleItem> item = GiveOwnOleItem(copy.data());
  if (data->CopyRecordIn(copy.data(), length) != S_OK) Raise(kErrBadArgument);
  // Only after the data object has taken the record may the duplicate outlive this call. If Raise
  // leaves earlier, the guard's destructor removes the item it still holds.
  item->Keep();
  return object.release();
}
