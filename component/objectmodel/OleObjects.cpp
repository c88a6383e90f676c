/*
 * Serves macros the OLE items of a document: it counts, looks up and enumerates what the
 * document's item container holds, and inserts new items from a class name, a file, a data object
 * or a control. The table near the end ties each macro name to a handler, which reads its
 * arguments from an ArgFrame and answers through a ScriptValue. The insert handlers describe their
 * item as callbacks in an ItemInsertion and pass it through Insert to COLEObjects::InsertItem,
 * which runs them in a fixed order: create, beforePlacing, sizing and placing, afterPlacing.
 * InsertItem reports failure as a code that Insert raises, while InsertObjectAtPoint raises by
 * itself.
 */
#include "objectmodel/OleObjects.h"

#include <functional>
#include <optional>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItems.h"
#include "objectmodel/OleObject.h"
#include "objectmodel/RecordCollection.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shared/ScriptString.h"
#include "win/Input.h"
#include "win/Window.h"

namespace oleobjects_members {

using namespace shared;

// Also raised for an empty picture name in AddPictureFrame, and InsertItem's fallback when it ends
// without an object and no other code was set.
constexpr DocumentErrorCode kOleObjectsNoPane = 0x20209BD;
// Shared by a failed creation and a failed placement, so the code alone does not tell which of the
// two steps went wrong.
constexpr DocumentErrorCode kOleObjectsNotMade = 0x2020B18;
// Set after the item is already on its page: InsertItem then releases the macro object but does
// not delete the item.
constexpr DocumentErrorCode kOleObjectsActivationFailed = 0x2020B1A;
// The input mode of replace editing, in which nothing is inserted from a file.
constexpr int kOleObjectsReplaceEditMode = 99;
// Commands posted to the view around an insertion.
constexpr WPARAM kOleObjectsBeforePicture = 32781;
constexpr WPARAM kOleObjectsAfterInsert = 32791;
// Verbs: show the object, and the first verb.
constexpr LONG kOleObjectsShowVerb = -1;
constexpr LONG kOleObjectsPrimaryVerb = 0;
// The display-update flag of a new item.
constexpr uint32_t kOleObjectsDisplayUpdate = 2;
// Document units are 1/40 mm, HIMETRIC 1/100 mm.
constexpr double kOleObjectsHimetricPerUnit = 2.5;
// The telop's delay reaches the control in milliseconds.
constexpr double kOleObjectsDelayScale = 1000.0;
// The picture frame style whose control shows its picture after verb 0.
constexpr int32_t kOleObjectsPictureShownStyle = 2;
// Clipboard formats xbwIsOLEObject accepts.
constexpr int32_t kOleObjectsFormats[] = {0, 2, 3, 8, 14};

// The pointer goes through the prologue before it is dereferenced, so handlers should reach the
// document this way and not through m_pDocument. Some handlers call it for the prologue alone and
// drop the result.
CDravDoc& DocumentOf(COLEObjects& objects) {
  DeziHandlerPrologue(objects.m_pDocument);
  return *objects.m_pDocument;
}

CDravItemContainer* ContainerOf(const CDravDoc& document) { return document.GetItemContainer(); }

// A document without a container counts as an empty collection, not as an error.
uint32_t ItemCountOf(const CDravDoc& document) {
  const CDravItemContainer* items = ContainerOf(document);
  return items ? static_cast<uint32_t>(items->GetItemCount()) : 0;
}

// Positions count from 1, so position 3 reads list[2]. Zero, negative numbers and positions past
// the end give null; the test for position < 1 comes first, so the cast to size_t does not meet a
// negative number. The list is fetched again on each call, so a position is good only as long as
// the container does not change.
COLEObject* ObjectAt(COLEObjects* objects, int32_t position) {
  const CDravItemContainer* items = ContainerOf(*objects->m_pDocument);
  if (!items || position < 1) return nullptr;
  const std::vector<COleUtlItem*> list = items->GetItemList();
  if (static_cast<size_t>(position) > list.size()) return nullptr;
  return objects->NewObject(list[position - 1]);
}

using CEnumOLEObject =
    recordcollection::CTableEnum<COLEObjects, COLEObject, &ItemCountOf, &ObjectAt>;

void NewEnum(COLEObjects& objects, ArgFrame*, ScriptValue* result) {
  DocumentOf(objects);
  ReturnNewEnumerator(result, CEnumOLEObject::Create(&objects, 1));
}

// Without an active view the empty value; an index outside 1..Count
// leaves the result as the run time prepared it.
void Item(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(objects);
  if (!document.GetActiveView()) {
    result->SetEmpty();
    return;
  }
  const int32_t index = frame->GetLongArg(0);
  if (index < 1 || static_cast<uint32_t>(index) > ItemCountOf(document)) return;
  // A null from ObjectAt leaves the result untouched, just as an index out of range does.
  if (COLEObject* object = ObjectAt(&objects, index)) ReturnNewObject(result, object);
}

void GetCount(COLEObjects& objects, ArgFrame*, ScriptValue* result) {
  result->SetLong(static_cast<int32_t>(ItemCountOf(DocumentOf(objects))));
}

// NewObject also gives null when the collection has no document, so a missing item and an object
// that is not made both end as the empty value instead of an error.
void ReturnObjectOrEmpty(COLEObjects& objects, COleUtlItem* item, ScriptValue* result) {
  COLEObject* object = item ? objects.NewObject(item) : nullptr;
  if (!object) {
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, object);
}

// The item of the first selected figure of the active view that is an
// item's frame.
COleUtlItem* SelectedItem(CDravDoc& document) {
  CSelectionManager* selection = document.GetSelectionManager();
  CSelection* current =
      selection && document.GetActiveView() ? selection->GetSelection(0) : nullptr;
  if (!current) return nullptr;
  // One buffer serves the whole loop and is filled again for each figure. A figure that cannot be
  // read is skipped and does not end the search.
  paste_frame::Record record{};
  for (const auto& figure : current->Items()) {
    if (!document.ReadFigure(current->GetPage(), figure->GetNumber(), record.data(),
                             static_cast<int>(record.size()), FDM_PART_WHOLE)) {
      continue;
    }
    if (!IsPasteFrameRecord(record.data())) continue;
    // A frame record for which no item is found does not end the search either; the next selected
    // figure gets its turn.
    if (COleUtlItem* item = FindFrameRecordItem(&document, record.data())) return item;
  }
  return nullptr;
}

void GetSelectedOLEObject(COLEObjects& objects, ArgFrame*, ScriptValue* result) {
  ReturnObjectOrEmpty(objects, SelectedItem(DocumentOf(objects)), result);
}

void GetUIActiveObject(COLEObjects& objects, ArgFrame*, ScriptValue* result) {
  const CDravItemContainer* items = ContainerOf(DocumentOf(objects));
  COleUtlItem* active = nullptr;
  if (items) {
    // The first in-place active item in the container's order wins; the rest of the list is not
    // looked at.
    for (COleUtlItem* item : items->GetItemList()) {
      if (IsOleItemInPlaceActive(item)) {
        active = item;
        break;
      }
    }
  }
  ReturnObjectOrEmpty(objects, active, result);
}

// Folds only the letters a to z, independent of the locale: u'c' is 2 past u'a' and becomes u'C',
// while other characters, accented letters included, must match exactly. Comparing the lengths
// first is what makes b[i] valid in the loop.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

void IsOwnProgID(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  // The answer does not depend on the document, but the prologue still runs first, as it does in
  // IsOLEObjectFormat.
  DocumentOf(objects);
  const std::u16string progId = recordcollection::TextOf(frame->GetArg(0));
  result->SetBoolean(SameIgnoringCase(progId, COLEObjects::kOwnProgID) ||
                     SameIgnoringCase(progId, COLEObjects::kOwnOlderProgID));
}

void IsOLEObjectFormat(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(objects);
  const int32_t format = frame->GetLongArg(0);
  bool known = false;
  // Only an exact match with a table entry counts: 3 gives True, 4 gives False.
  for (int32_t f : kOleObjectsFormats) known = known || f == format;
  result->SetBoolean(known);
}

using Placement = COLEObjects::ItemPlacement;
using Insertion = COLEObjects::ItemInsertion;

// Reads the five leading arguments that the insert members share: page, left, top, width, height.
// The back pages come first in the slot numbers, so with two back pages page 1 becomes slot 3. An
// edge the macro left out stays unset, which InsertItem and PlacementPoint take as "use the item's
// own extent" or "use the centre of the pane"; a given 0 is therefore not the same as a missing
// argument.
Placement ReadPlacement(CDravDoc& document, ArgFrame* frame) {
  Placement p;
  p.slot = document.GetBackPageCount() + frame->GetShortArg(0);
  auto given = [frame](uint32_t i) { return !frame->PeekArg(i).IsMissing(); };
  // Positions and lengths go through different conversions of the document; left and top must not
  // use the length ones, nor width and height the position ones.
  if (given(1)) p.left = document.FromUserX(frame->GetRealArg(1));
  if (given(2)) p.top = document.FromUserY(frame->GetRealArg(2));
  if (given(3)) p.width = document.LengthToInternalX(frame->GetRealArg(3));
  if (given(4)) p.height = document.LengthToInternalY(frame->GetRealArg(4));
  return p;
}

// Switches the document's wait guidance on for the insertion and off again,
// also when it fails.
class WaitGuidance {
 public:
  explicit WaitGuidance(CDravDoc& document) : document_(document) { document_.FireWaitGuidance(1); }
  ~WaitGuidance() { document_.FireWaitGuidance(0); }
  // A copy would switch the guidance off a second time when it is destroyed.
  WaitGuidance(const WaitGuidance&) = delete;
  WaitGuidance& operator=(const WaitGuidance&) = delete;

 private:
  CDravDoc& document_;
};

// Puts a property of the control by name; failures are the control's.
void PutControlProperty(COleUtlItem* item, const char16_t* name, const VARIANT& value) {
  // The cast is unchecked. It holds because the callers pass only items that InsertControl made.
  IUnknown* object = static_cast<COleUtlClientItem*>(item)->GetObject();
  IDispatch* dispatch = nullptr;
  if (!object ||
      FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    return;
  }
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = 0;
  // A name the control does not know is passed over silently, so the caller's next properties are
  // still put. The reference from QueryInterface is given back below in that case too.
  if (SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) {
    // DISPPARAMS wants a pointer to a non-const VARIANT, hence the copy. It is shallow: a BSTR in
    // it still belongs to the caller's TextVariant, so it must not be cleared here.
    VARIANT argument = value;
    // IDispatch requires the new value of a property put to be passed as the named argument
    // DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
  }
  dispatch->Release();
}

VARIANT LongVariant(int32_t value) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT BoolVariant(bool value) {
  VARIANT v{};
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1 and not 1, so the C++ bool cannot be stored directly.
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// A text property: the BSTR lives as long as the holder.
class TextVariant {
 public:
  explicit TextVariant(const std::u16string& text) {
    value_.vt = VT_BSTR;
    value_.bstrVal = SysAllocString(text.c_str());
  }
  ~TextVariant() { VariantClear(&value_); }
  // Two holders of one BSTR would free it twice, so copying is ruled out.
  TextVariant(const TextVariant&) = delete;
  TextVariant& operator=(const TextVariant&) = delete;
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_{};
};

void PutControlText(COleUtlItem* item, const char16_t* name, const std::u16string& text) {
  // The holder must live until the put has returned, because the VARIANT passed on only borrows
  // its BSTR.
  const TextVariant value(text);
  PutControlProperty(item, name, value.get());
}

// The placement point in the pane's client coordinates: the centre of the
// pane, or the frame's centre at the position given.
POINT PlacementPoint(CEditPane& pane, const Placement& p, COleUtlItem* item) {
  RECT client{};
  pane.GetClientRect(&client);
  POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  int32_t width = 0;
  int32_t height = 0;
  // Reads the extent the item has now, so InsertItem must have set the final size before it asks
  // for the point.
  GetOleItemExtent(item, &width, &height);
  // The two axes are decided separately: with only left given, y stays at the centre of the pane.
  // A width of 2000 HIMETRIC is 2000 / 2.5 = 800 document units; these are turned into client
  // pixels, and half of that is added to the left edge.
  if (p.left) {
    centre.x =
        pane.DocToClientX(*p.left) +
        pane.DocToClientLengthX(static_cast<int32_t>(width / kOleObjectsHimetricPerUnit)) / 2;
  }
  if (p.top) {
    centre.y =
        pane.DocToClientY(*p.top) +
        pane.DocToClientLengthY(static_cast<int32_t>(height / kOleObjectsHimetricPerUnit)) / 2;
  }
  return centre;
}

}  // namespace oleobjects_members

// The one insertion routine of the insert members and of AddObject: the
// selection is emptied, text editing ends, the item is made, sized, placed
// on the page and handed its properties. The new object (one reference), or
// null with the failure code in *code.
COLEObject* COLEObjects::InsertItem(const std::function<ItemPlacement(CDravDoc&)>& place,
                                    const ItemInsertion& how, shared::DocumentErrorCode* code) {
  using namespace oleobjects_members;
  *code = 0;
  CDravDoc& document = DocumentOf(*this);
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->HideSelection();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  document.EndTextEditing(true);
  document.FireGuidance(0);
  document.FireOperationGuidance(0);
  CDravView* view = document.GetActiveView();
  // PostMessageW only queues the command; the insertion goes on without waiting for it to be
  // handled.
  if (how.postsPictureCommand && view) {
    PostMessageW(view->GetSafeHwnd(), WM_COMMAND, kOleObjectsBeforePicture, 0);
  }
  CEditPane* pane = document.GetActiveViewPane();
  CDravItemContainer* items = ContainerOf(document);
  // By now the selection is emptied and text editing has ended, and neither is restored when this
  // check fails.
  if (!pane || !items) {
    *code = kOleObjectsNoPane;
    return nullptr;
  }

  // For the insert members this reads the macro's arguments. It runs before the item is created,
  // so an argument that raises leaves no item behind.
  const ItemPlacement placement = place(document);
  COLEObject* made = nullptr;
  {
    // The block bounds the wait guidance: it is switched off before the closing command is posted
    // and before the result is decided.
    const WaitGuidance wait(document);
    COleUtlItem* item = how.create(*items);
    if (!item) {
      *code = kOleObjectsNotMade;
    } else {
      OleItemSetUpdateFlags(item, kOleObjectsDisplayUpdate);
      // Properties that have to be in the control before it is measured and placed go in here,
      // ahead of the reading of the extent.
      if (how.beforePlacing) how.beforePlacing(item);
      int32_t width = 0;
      int32_t height = 0;
      // The item's own extent stands for a side the macro did not give. A given side is converted
      // and cut to a whole number: 400 units (10 mm) become 1000 HIMETRIC, and 3 units become 7.
      GetOleItemExtent(item, &width, &height);
      if (placement.width)
        width = static_cast<int32_t>(*placement.width * kOleObjectsHimetricPerUnit);
      if (placement.height) {
        height = static_cast<int32_t>(*placement.height * kOleObjectsHimetricPerUnit);
      }
      // Must come before PlacementPoint, which reads the extent back to find the centre of the
      // frame.
      SetOleItemExtent(item, width, height);
      const POINT point = PlacementPoint(*pane, placement, item);
      if (PlaceOleItemOnPage(item, placement.slot, &point) != 0) {
        // An item that found no place on the page is removed again, so it does not stay in the
        // container without a frame.
        OleUtlDeleteItem(item, 1);
        *code = kOleObjectsNotMade;
      } else {
        // A later insertion must not continue this one's undo group.
        if (CUndoManager* undo = document.GetUndoManager()) undo->SealAppendGroup();
        made = NewObject(item);
        // The object already exists here, and a failure only records the code; the area is still
        // invalidated because the item stays on the page.
        if (how.afterPlacing && FAILED(how.afterPlacing(item))) *code = kOleObjectsActivationFailed;
        InvalidateOleItemArea(item, 0);
      }
    }
  }
  // Posted after a failed creation or placement as well, once the pane and the container were
  // found.
  if (view) PostMessageW(view->GetSafeHwnd(), WM_COMMAND, kOleObjectsAfterInsert, 0);
  if (*code != 0 || !made) {
    // Gives back the reference that would otherwise have gone to the caller.
    if (made) made->ExternalRelease();
    // Callers raise the code whenever they get null, so it must not be 0 then.
    if (*code == 0) *code = kOleObjectsNoPane;
    return nullptr;
  }
  return made;
}

// The slot is used as it is: unlike ReadPlacement, nothing is added for back pages. No edges are
// given, so the item keeps its own extent and lands in the centre of the pane. A null class name
// is passed on as an empty one. The item is not activated here; ShowOleObject does that as a
// separate step.
COLEObject* COLEObjects::AddObject(const char16_t* progId, int slot,
                                   shared::DocumentErrorCode* code) {
  const std::u16string classType = progId ? progId : u"";
  ItemInsertion how;
  // Capturing by reference is sound because InsertItem runs the callback before it returns; the
  // same holds for the handlers' callbacks below.
  how.create = [&](CDravItemContainer& items) {
    return items.InsertNewObject(classType.c_str(), 0, u"", 1, u"", 0);
  };
  return InsertItem([slot](CDravDoc&) { return ItemPlacement{slot}; }, how, code);
}

// E_FAIL stands for a null object as well as for one whose item has left the document's container.
HRESULT COLEObjects::ShowOleObject(COLEObject* object) {
  constexpr LONG kShowVerb = -1;
  COleUtlItem* item = object ? object->GetItem() : nullptr;
  return item ? ActivateOleItem(item, kShowVerb, 0) : E_FAIL;
}

// A separate way in, for a known point. Data takes precedence, and the file is used only when data
// is null. The point is in the same coordinates that PlacementPoint yields, and the slot is used
// as given. Unlike InsertItem it leaves the selection and text editing alone, raises its failures
// itself and returns the item instead of a macro object.
COleUtlItem* COLEObjects::InsertObjectAtPoint(IDataObject* data, const char16_t* file, int slot,
                                              POINT point) {
  using namespace oleobjects_members;
  CDravDoc& document = DocumentOf(*this);
  CDravItemContainer* items = ContainerOf(document);
  if (!document.GetActiveViewPane() || !items) ThrowDocumentError(kOleObjectsNoPane);
  COleUtlItem* item = data ? items->InsertObjectFromData(data)
                           : items->InsertObjectFromFile(file, 0, 0, u"", 0, u"");
  if (!item) ThrowDocumentError(kOleObjectsNotMade);
  const RECT& rect = item->Position();
  SetOleItemExtent(item, rect.right - rect.left, rect.bottom - rect.top);
  // As in InsertItem, nonzero means the item was not placed, and it is deleted before the error is
  // raised.
  if (PlaceOleItemOnPage(item, slot, &point) != 0) {
    OleUtlDeleteItem(item, 1);
    ThrowDocumentError(kOleObjectsNotMade);
  }
  // Closes the open items of the whole document, not just the new one.
  document.CloseAllOleItems();
  InvalidateOleItemArea(item, 0);
  return item;
}

namespace oleobjects_members {

// An insert member: the new object as the result, the recorded failure
// code raised otherwise.
void Insert(COLEObjects& objects, ArgFrame* frame, ScriptValue* result, const Insertion& how) {
  DocumentErrorCode code = 0;
  COLEObject* made = objects.InsertItem(
      [frame](CDravDoc& document) { return ReadPlacement(document, frame); }, how, &code);
  // InsertItem pairs null with a nonzero code, so there is always an actual code to raise.
  if (!made) ThrowDocumentError(code);
  ReturnNewObject(result, made);
}

std::u16string Text(ArgFrame* frame, uint32_t index) {
  return recordcollection::TextOf(frame->GetArg(index));
}

void Add(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  // The member's own arguments start at index 5, behind the five that ReadPlacement takes. They
  // are read before InsertItem touches the selection.
  const std::u16string progId = Text(frame, 5);
  const bool asIcon = frame->GetBooleanArg(6);
  const std::u16string iconFile = Text(frame, 7);
  const int32_t iconIndex = frame->GetLongArg(8);
  const std::u16string iconLabel = Text(frame, 9);
  Insertion how;
  how.create = [&](CDravItemContainer& items) {
    return items.InsertNewObject(progId.c_str(), asIcon ? 1 : 0, iconFile.c_str(), iconIndex,
                                 iconLabel.c_str(), 0);
  };
  how.afterPlacing = [](COleUtlItem* item) {
    // When the verb fails the macro gets kOleObjectsActivationFailed instead of the object.
    return ActivateOleItem(item, kOleObjectsShowVerb, 0);
  };
  Insert(objects, frame, result, how);
}

// In replace editing only a beep answers, with the empty value.
void AddFromFile(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(objects);
  // Checked before the insertion starts, so the selection and any text editing stay as they are.
  if (document.GetInputModeType() == kOleObjectsReplaceEditMode) {
    MessageBeep(0);
    result->SetEmpty();
    return;
  }
  const std::u16string file = Text(frame, 5);
  const bool link = frame->GetBooleanArg(6);
  const bool asIcon = frame->GetBooleanArg(7);
  const std::u16string iconFile = Text(frame, 8);
  const int32_t iconIndex = frame->GetLongArg(9);
  const std::u16string iconLabel = Text(frame, 10);
  Insertion how;
  how.create = [&](CDravItemContainer& items) {
    return items.InsertObjectFromFile(file.c_str(), link ? 1 : 0, asIcon ? 1 : 0, iconFile.c_str(),
                                      iconIndex, iconLabel.c_str());
  };
  // The file's server was started to read it: it is closed again.
  how.afterPlacing = [&document](COleUtlItem*) {
    document.CloseAllOleItems();
    // The result of the closing is not looked at, so it cannot turn the insertion into a failure.
    return S_OK;
  };
  Insert(objects, frame, result, how);
}

void AddPictureFrame(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(objects);
  const std::u16string picture = Text(frame, 5);
  // Raised before InsertItem runs, so an empty name changes nothing in the document.
  if (picture.empty()) ThrowDocumentError(kOleObjectsNoPane);
  // Missing and empty differ: a clip given as "" is written to the control, while a missing one
  // leaves the control's ClipFile untouched.
  const bool clipGiven = !frame->PeekArg(6).IsMissing();
  const std::u16string clip = clipGiven ? Text(frame, 6) : std::u16string();
  const bool stretch = frame->GetBooleanArg(7);
  const int32_t style = frame->GetLongArg(8);
  Insertion how;
  how.postsPictureCommand = true;
  how.create = [](CDravItemContainer& items) {
    return items.InsertControl(u"BW.PictureCtrl.1", 0);
  };
  how.beforePlacing = [&](COleUtlItem* item) {
    PutControlText(item, u"Picture", picture);
    if (clipGiven) PutControlText(item, u"ClipFile", clip);
    PutControlProperty(item, u"Mstretch", BoolVariant(stretch));
    PutControlProperty(item, u"Style", LongVariant(style));
  };
  how.afterPlacing = [style](COleUtlItem* item) {
    // Only style 2 runs the first verb; styles 0 and 1 count as shown without activation. The
    // update from the server follows in either case, even after a failed verb, and its own result
    // is dropped in favour of the verb's.
    const HRESULT shown = style == kOleObjectsPictureShownStyle
                              ? ActivateOleItem(item, kOleObjectsPrimaryVerb, 0)
                              : S_OK;
    UpdateOleItemFromServer(item, kResizeToExtent);
    return shown;
  };
  Insert(objects, frame, result, how);
}

void AddChartFrame(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  Insertion how;
  how.create = [](CDravItemContainer& items) { return items.InsertControl(u"BW.Chart.1", 0); };
  how.afterPlacing = [](COleUtlItem* item) {
    // The chart gets no properties from the macro; the only follow-up is matching its extents once
    // it is placed, and that cannot fail the insertion.
    SyncOleItemExtents(item);
    return S_OK;
  };
  Insert(objects, frame, result, how);
}

void AddVideoFrame(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  const bool autoStart = frame->GetBooleanArg(5);
  const int32_t playCount = frame->GetLongArg(6);
  const bool fileGiven = !frame->PeekArg(7).IsMissing();
  const std::u16string file = fileGiven ? Text(frame, 7) : std::u16string();
  const int32_t windowSize = frame->GetLongArg(8);
  Insertion how;
  how.create = [](CDravItemContainer& items) { return items.InsertControl(u"BW.MovieCtrl.1", 0); };
  how.beforePlacing = [&](COleUtlItem* item) {
    PutControlProperty(item, u"AutoStart", BoolVariant(autoStart));
    PutControlProperty(item, u"PlayCount", LongVariant(playCount));
    // As with the picture's clip, a missing file leaves the control's property alone instead of
    // writing an empty text.
    if (fileGiven) PutControlText(item, u"FileName", file);
    PutControlProperty(item, u"MovieWindowSize", LongVariant(windowSize));
  };
  how.afterPlacing = [](COleUtlItem* item) {
    // Here the update's own result decides: a failure reaches the macro as
    // kOleObjectsActivationFailed.
    return UpdateOleItemFromServer(item, kResizeToExtent);
  };
  Insert(objects, frame, result, how);
}

void AddTelopFrame(COLEObjects& objects, ArgFrame* frame, ScriptValue* result) {
  const std::u16string text = Text(frame, 5);
  // The order must match the names array in afterPlacing: argument 6 is Behavior, 7 Direction, 8
  // Loop and 9 ScrollAmount.
  const int32_t longs[] = {frame->GetLongArg(6), frame->GetLongArg(7), frame->GetLongArg(8),
                           frame->GetLongArg(9)};
  // The declared default of 0.09 becomes 90 milliseconds.
  const double delay = frame->GetRealArg(10) * kOleObjectsDelayScale;
  const int32_t fore = frame->GetLongArg(11);
  const int32_t back = frame->GetLongArg(12);
  Insertion how;
  how.create = [](CDravItemContainer& items) {
    return items.InsertControl(u"BW.ImitateMarqueeCtrl.1", 0);
  };
  how.afterPlacing = [&](COleUtlItem* item) {
    // Unlike the picture and video frames, the telop gets its properties after it is placed, and
    // the first verb runs last so that it finds them all put.
    PutControlText(item, u"MaqText", text);
    const char16_t* names[] = {u"Behavior", u"Direction", u"Loop", u"ScrollAmount"};
    for (size_t i = 0; i < 4; ++i) PutControlProperty(item, names[i], LongVariant(longs[i]));
    VARIANT delayValue{};
    delayValue.vt = VT_R8;
    delayValue.dblVal = delay;
    PutControlProperty(item, u"Delay", delayValue);
    PutControlProperty(item, u"ForeColor", LongVariant(fore));
    PutControlProperty(item, u"BackColor", LongVariant(back));
    return ActivateOleItem(item, kOleObjectsPrimaryVerb, 0);
  };
  Insert(objects, frame, result, how);
}

// The handlers read arguments by index, so the order in the table below is binding: the page and
// four edges fill 0 to 4, and a parameter added or moved there shifts what the handlers read from
// 5 on.
constexpr DeziParam kOleObjectsPage = DefaultArg(kDeziLong, 1);
// Declared without a default so that ReadPlacement can tell a missing edge from a given one.
constexpr DeziParam kOleObjectsEdge = OptionalArg(kDeziDouble);
constexpr DeziParam kOleObjectsNoText = DefaultTextArg(u"");
constexpr DeziParam kOleObjectsFalse = DefaultArg(kDeziBoolean, 0);
// Used at index 8 in Add but at 9 in AddFromFile, where the link flag comes in before the icon
// flag.
constexpr DeziParam kOleObjectsIconIndex = DefaultArg(kDeziLong, 1).InRange(-1, 2147483647);

using OLEObjectsTables = DeziCollectionClass<
    IID_IOLEObjects, DeziMethod<u"_NewEnum", kDeziInterface, &NewEnum>,
    DeziMethod<u"Item", kDeziObject, &Item, Arg(kDeziAny)>,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<COLEObjects>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<COLEObjects>>,
    DeziProperty<u"Count", Arg(kDeziLong), &GetCount>,
    DeziProperty<u"SelectedOLEObject", Arg(kDeziObject), &GetSelectedOLEObject>,
    DeziProperty<u"UIActiveObject", Arg(kDeziObject), &GetUIActiveObject>,
    DeziMethod<u"Add", kDeziObject, &Add, kOleObjectsPage, kOleObjectsEdge, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsNoText, kOleObjectsFalse,
               kOleObjectsNoText, kOleObjectsIconIndex, OptionalArg(kDeziString)>,
    DeziMethod<u"AddFromFile", kDeziObject, &AddFromFile, kOleObjectsPage, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsEdge, kOleObjectsNoText,
               kOleObjectsFalse, kOleObjectsFalse, kOleObjectsNoText, kOleObjectsIconIndex,
               kOleObjectsNoText>,
    DeziMethod<u"IsOwnProgID", kDeziBoolean, &IsOwnProgID, Arg(kDeziString)>,
    DeziMethod<u"AddPictureFrame", kDeziObject, &AddPictureFrame, kOleObjectsPage, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsEdge, kOleObjectsNoText,
               OptionalArg(kDeziString), kOleObjectsFalse, DefaultArg(kDeziLong, 2).InRange(0, 2)>,
    DeziMethod<u"AddChartFrame", kDeziObject, &AddChartFrame, kOleObjectsPage, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsEdge>,
    DeziMethod<u"AddVideoFrame", kDeziObject, &AddVideoFrame, kOleObjectsPage, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsEdge, DefaultArg(kDeziBoolean, 1),
               DefaultArg(kDeziLong, 0), OptionalArg(kDeziString), DefaultArg(kDeziLong, 6)>,
    DeziMethod<u"AddTelopFrame", kDeziObject, &AddTelopFrame, kOleObjectsPage, kOleObjectsEdge,
               kOleObjectsEdge, kOleObjectsEdge, kOleObjectsEdge, kOleObjectsNoText,
               DefaultArg(kDeziLong, 0), DefaultArg(kDeziLong, -1), DefaultArg(kDeziLong, -1),
               DefaultArg(kDeziLong, 6), DefaultRealArg(0.09), DefaultArg(kDeziLong, 0),
               DefaultArg(kDeziLong, 16777215)>,
    DeziMethod<u"xbwIsOLEObject", kDeziBoolean, &IsOLEObjectFormat, Arg(kDeziLong)>>;

}  // namespace oleobjects_members

IMPLEMENT_DYNCREATE(COLEObjects, CCmdTarget)

BEGIN_INTERFACE_MAP(COLEObjects, CCmdTarget)
INTERFACE_PART(COLEObjects, IID_IScriptObject, Script)
END_INTERFACE_MAP()

COLEObjects::COLEObjects() : m_xScript(this, &oleobjects_members::OLEObjectsTables::descriptor) {}
COLEObjects::~COLEObjects() = default;

// Makes another object on every call, even for the same item, and the caller owns the reference.
// Null without a document or an item, which callers here turn into an empty value, an untouched
// result or a failure code.
COLEObject* COLEObjects::NewObject(COleUtlItem* item) {
  if (!m_pDocument || !item) return nullptr;
  return CreateOLEObjectObject(this, item);
}

COLEObjects* CreateOLEObjectsObject(CDravDoc* document) {
  COLEObjects* object = shared::CreateBoundObject<COLEObjects>();
  // Until this is set NewObject yields null, so the collection must be bound before it is handed
  // out.
  object->m_pDocument = document;
  return object;
}
