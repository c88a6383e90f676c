/*
 * Implements the macro object for one OLE item of a document: its frame's place and size, icon,
 * link, verbs, conversion, drawing order and selection. The table near the end ties macro names to
 * free functions, which check the document first and then look the item up afresh through GetItem,
 * so an item that has left its container turns up as null and not as a stale pointer. What null
 * means differs by member: some answer empty or do nothing, others raise a code. Selecting,
 * reordering and deleting work on the item's frame figure, found by page and index.
 */
#include "objectmodel/OleObject.h"

#include <string>

#include "edit/OrderCommand.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/FrameOleItems.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemConversion.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemIcons.h"
#include "shell/OleItemNames.h"
#include "shell/OleItems.h"
#include "objectmodel/RecordCollection.h"
#include "interaction/SelectionManager.h"
#include "shell/UndoGroupScope.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/DocumentError.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"
#include "win/Image.h"

namespace oleobject_members {

using namespace shared;

// One code covers several failures: besides a missing frame, this one is raised for a missing item
// in displayAsIcon and Convert, and by DoVerb when memory runs out.
constexpr DocumentErrorCode kOleObjectNoFrame = 0x20209BD;
constexpr DocumentErrorCode kOleObjectNoVerbTarget = 0x2020B19;
constexpr DocumentErrorCode kOleObjectVerbFailed = 0x2020B1A;
constexpr DocumentErrorCode kOleObjectNotLinked = 0x2020B1B;
constexpr DocumentErrorCode kOleObjectCommandFailed = 0x2020BC2;
// xbwDoVerb's statuses.
constexpr int32_t kOleObjectVerbDone = 0;
// RunVerb produces these statuses. xbwDoVerb hands them to the macro as numbers, while DoVerb
// turns them into raised errors.
constexpr int32_t kOleObjectVerbNoItem = 2;
constexpr int32_t kOleObjectVerbNoFile = 3;
constexpr int32_t kOleObjectVerbNotRegistered = 4;
constexpr int32_t kOleObjectVerbNoMemory = 5;
constexpr int32_t kOleObjectVerbOther = 6;
// Convert's and ActivateAs's answer on failure.
constexpr int32_t kOleObjectConversionFailed = 6;
// Verbs.
constexpr LONG kOleObjectShowVerb = -1;
constexpr LONG kOleObjectPrimaryVerb = 0;
constexpr LONG kOleObjectOpenVerb = -2;
// A marker of this code, not a verb to send to an item: RunVerb turns it into E_FAIL without
// activating anything.
constexpr LONG kOleObjectNoSuchVerb = -100;
// The frame kind of ActiveX controls, whose default verb is show.
constexpr int32_t kOleObjectActiveXFrame = '6';
// DoVerb runs the verb on the item itself.
constexpr int kOleObjectVerbOnItself = 1;
// An icon label is at most this long.
constexpr size_t kOleObjectMaxIconLabel = 60;
// A fresh selection of the frame figure.
constexpr int kOleObjectFreshSelection = 1;
// The edit-time companion is made as an edit copy.
constexpr int kOleObjectCompanionCopy = 1;
// UpdateFromServer: linked items always follow their source's extent.
constexpr int32_t kOleObjectLinkExtentMode = 1;
// The component method that deletes the selection.
constexpr int kOleObjectDeleteSelection = 2011;
// SetDefaultRatio's undo group.
constexpr int kOleObjectRatioUndoCategory = 49;

// The document of an object: none raises 0x20209B9.
CDravDoc& DocumentOf(COLEObject& object) {
  // Must come before the dereference below, as this is where a null document is stopped.
  DeziHandlerPrologue(object.GetDocument());
  return *object.GetDocument();
}

// The item, or the code given when the object has none.
COleUtlItem& ItemOr(COLEObject& object, DocumentErrorCode code) {
  // Called for its check alone. Without it a missing document would only make GetItem answer null,
  // and the macro would get the item's code in place of the document's.
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  if (!item) ThrowDocumentError(code);
  return *item;
}

CDravLinkItem& LinkOf(COLEObject& object) {
  DocumentOf(object);
  // dynamic_cast of null gives null, so a missing item and an item that is no link both end in
  // kOleObjectNotLinked.
  auto* link = dynamic_cast<CDravLinkItem*>(object.GetItem());
  if (!link) ThrowDocumentError(kOleObjectNotLinked);
  return *link;
}

void ReturnText(ScriptValue* result, const std::u16string& text) {
  // The text passes through a null-terminated pointer, so it ends at the first null character it
  // contains.
  result->InitFromScriptString(CScriptString(text.c_str()));
}

void GetApplication(COLEObject& object, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(object)).ReturnApplicationObject(result);
}

void GetParent(COLEObject& object, ArgFrame*, ScriptValue* result) {
  ObjectDocumentOf(&DocumentOf(object)).ReturnDocumentObject(result);
}

enum class Side { kLeft, kTop, kWidth, kHeight };

// The side is fixed at compile time, giving the table one plain function for each of left, top,
// Width and Height.
template <Side S>
void GetSide(COLEObject& object, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  RECT rect{};
  // Without an item or frame the result is left untouched and nothing is raised; PutSide raises
  // kOleObjectNoFrame in the same case.
  if (!item || !GetOleItemFrameRect(item, &rect)) return;
  switch (S) {
    case Side::kLeft:
      result->SetDouble(document.ToUserXReal(rect.left));
      break;
    case Side::kTop:
      result->SetDouble(document.ToUserYReal(rect.top));
      break;
    case Side::kWidth:
      // Sizes are converted as lengths, not as positions: a position conversion belongs to a point
      // on its axis, while a width is a difference of two points.
      result->SetDouble(document.LengthToUser(rect.right - rect.left));
      break;
    case Side::kHeight:
      result->SetDouble(document.LengthToUser(rect.bottom - rect.top));
      break;
  }
}

// Moves one side of the frame; the frame is rewritten with undo, the old
// area redrawn and the item refreshed.
template <Side S>
void PutSide(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  const double value = frame->GetRealArg(0);
  COleUtlItem* item = object.GetItem();
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!item || !ReadOleItemFrameRecord(item, &record, &page, &index)) {
    ThrowDocumentError(kOleObjectNoFrame);
  }
  // The new rectangle is worked out in a copy. The record that was read is not written to here;
  // the change reaches the item through WriteOleItemFrameRecord.
  paste_frame::Record copy{};
  std::copy(record, record + copy.size(), copy.begin());
  RECT rect = ReadFrameRect(copy.data());
  // Both sizes are taken before an edge changes, because moving left or top must carry the
  // opposite edge along. A frame from 100 to 300 whose left becomes 150 gets 150 + 200 = 350 as
  // its right.
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  switch (S) {
    case Side::kLeft:
      rect.left = document.FromUserX(value);
      rect.right = rect.left + width;
      break;
    case Side::kTop:
      rect.top = document.FromUserY(value);
      rect.bottom = rect.top + height;
      break;
    case Side::kWidth:
      // A new width keeps the left edge and moves only the right one: left 100 with an internal
      // length of 50 gives right 150. Height does the same from the top.
      rect.right = rect.left + document.LengthToInternalX(value);
      break;
    case Side::kHeight:
      rect.bottom = rect.top + document.LengthToInternalY(value);
      break;
  }
  // The area is invalidated before and after the write, since the frame may cover different
  // places. The first call catches the old place and the second the new one.
  InvalidateOleItemArea(item, 0);
  PutFrameRects(copy.data(), rect);
  WriteOleItemFrameRecord(item, copy.data(), page, index);
  InvalidateOleItemArea(item, 0);
}

void GetXbwObject(COLEObject& object, ArgFrame*, ScriptValue* result) {
  COleUtlItem& item = ItemOr(object, kOleObjectCommandFailed);
  IUnknown* unknown = static_cast<COleUtlClientItem&>(item).GetObject();
  IDispatch* dispatch = nullptr;
  if (!OleUtlIsClientItem(&item) || !unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    ThrowDocumentError(kOleObjectCommandFailed);
  }
  ConvertScriptArg(ScriptArg::InitInterface(dispatch), *result);
  // QueryInterface added a reference for this function; it is given back once the result has been
  // filled.
  dispatch->Release();
}

void GetIconFileName(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  // An item not shown as an icon answers empty text here and in iconLabel, and 0 in iconIndex, so
  // these answers alone do not tell whether there is an icon.
  ReturnText(result, item && IsOleItemShownAsIcon(item) ? item->GetIconInfo().iconFile : u"");
}

void GetIconLabel(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  ReturnText(result, item && IsOleItemShownAsIcon(item) ? item->GetIconInfo().label : u"");
}

void GetIconIndex(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  result->SetLong(item && IsOleItemShownAsIcon(item) ? item->GetIconInfo().iconIndex : 0);
}

// The icon changes only for an item shown as an icon; the item is redrawn.
void ChangeIcon(COleUtlItem* item, OleUtlIconInfo info) {
  // The new icon data goes in before the refresh and the redraw, so that both work from it.
  item->SetIconInfo(std::move(info));
  OleItemLibraryRefresh(item);
  InvalidateOleItemArea(item, 0);
}

void PutIconFileName(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  DocumentOf(object);
  const std::u16string file = recordcollection::TextOf(frame->GetArg(0));
  COleUtlItem* item = object.GetItem();
  // A file without icons is ignored without an error, and the item keeps its present icon.
  if (!item || !IsOleItemShownAsIcon(item) || CountFileIcons(file.c_str()) == 0) return;
  // The setters start from the current icon data and replace one field, so the other two fields
  // survive the change.
  OleUtlIconInfo info = item->GetIconInfo();
  info.iconFile = file;
  ChangeIcon(item, std::move(info));
}

void PutIconLabel(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  DocumentOf(object);
  const std::u16string label = recordcollection::TextOf(frame->GetArg(0));
  COleUtlItem* item = object.GetItem();
  // A label of 60 UTF-16 units is taken; one of 61 is ignored as a whole, not cut to fit.
  if (!item || !IsOleItemShownAsIcon(item) || label.size() > kOleObjectMaxIconLabel) return;
  OleUtlIconInfo info = item->GetIconInfo();
  info.label = label;
  ChangeIcon(item, std::move(info));
}

void PutIconIndex(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  DocumentOf(object);
  const int32_t index = frame->GetLongArg(0);
  COleUtlItem* item = object.GetItem();
  // The table lets -1 through as an argument, but a negative index changes nothing here.
  if (!item || !IsOleItemShownAsIcon(item) || index < 0) return;
  OleUtlIconInfo info = item->GetIconInfo();
  // The index counts from 0: in a file with 4 icons, 3 is the highest that is taken. Putting the
  // present index again returns early and saves the redraw.
  if (index == info.iconIndex || index >= CountFileIcons(info.iconFile.c_str())) return;
  info.iconIndex = index;
  ChangeIcon(item, std::move(info));
}

void GetDisplayAsIcon(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  result->SetBoolean(item && IsOleItemShownAsIcon(item));
}

void PutDisplayAsIcon(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  COleUtlItem& item = ItemOr(object, kOleObjectNoFrame);
  // The answer is 0 for success or else the error code itself, which is raised unchanged. The
  // redraw below is reached only on success.
  const uint32_t code = SetOleItemDisplayAsIcon(&item, frame->GetBooleanArg(0) ? 1 : 0);
  if (code != 0) ThrowDocumentError(code);
  InvalidateOleItemArea(&item, 0);
}

// The link keeps the switch also while it is locked; the lock decides
// whether the link follows its source.
void GetAutoUpdate(COLEObject& object, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(LinkOf(object).GetAutoUpdate() != 0);
}

void PutAutoUpdate(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravLinkItem& link = LinkOf(object);
  link.SetAutoUpdate(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetLinkLock(COLEObject& object, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(LinkOf(object).GetLinkLock() != 0);
}

void PutLinkLock(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravLinkItem& link = LinkOf(object);
  link.SetLinkLock(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetLinkFileName(COLEObject& object, ArgFrame*, ScriptValue* result) {
  std::u16string file;
  // The call's own answer is not looked at: if it fills in nothing, the macro gets empty text and
  // no error.
  LinkOf(object).GetLinkSourceName(CDravLinkItem::kLinkSourceFile, &file);
  ReturnText(result, file);
}

// Relinks to the file; a file that cannot be reached raises the verb's
// file error and keeps the link.
void PutLinkFileName(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravLinkItem& link = LinkOf(object);
  const std::u16string file = recordcollection::TextOf(frame->GetArg(0));
  if (FAILED(OleUtlRebindLink(&link, file.c_str()))) ThrowDocumentError(kOleObjectNoVerbTarget);
  InvalidateOleItemArea(&link, 0);
}

void GetLinkItemName(COLEObject& object, ArgFrame*, ScriptValue* result) {
  std::u16string item;
  LinkOf(object).GetLinkSourceName(CDravLinkItem::kLinkSourceItem, &item);
  ReturnText(result, item);
}

void GetMainUserTypeName(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  LPOLESTR text = nullptr;
  // A missing item, a failed query and a null text are treated alike and answer empty text.
  if (!item || !GetOleItemUserType(item, &text, USERCLASSTYPE_FULL, 0) || !text) {
    ReturnText(result, u"");
    return;
  }
  ReturnText(result, text);
  // The string was allocated by COM and has to be freed here. ReturnText takes a std::u16string,
  // so the characters have been copied by this time.
  CoTaskMemFree(text);
}

void GetOLEType(COLEObject& object, ArgFrame*, ScriptValue* result) {
  const int type = GetOleItemType(&ItemOr(object, kOleObjectCommandFailed));
  // Type 0 means that no type could be told, so it is raised and never reaches the macro as a
  // value.
  if (type == 0) ThrowDocumentError(kOleObjectCommandFailed);
  result->SetShort(static_cast<int16_t>(type));
}

void GetVerbs(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  // The record is made before the item is looked up, so a macro gets an empty record, not an empty
  // value, when there is no item.
  result->InitRecord();
  if (COleUtlItem* item = object.GetItem()) GetOleItemVerbNames(item, result);
}

void GetProgID(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  ReturnText(result, item ? GetOleItemProgID(item) : std::u16string());
}

// The clipboard format the item's storage records; 0 when it records none.
void GetDocFormat(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  const auto* client = dynamic_cast<COleUtlClientItem*>(object.GetItem());
  IStorage* storage = client ? client->GetStorage() : nullptr;
  CLIPFORMAT format = 0;
  // The format is set back to 0 on failure so that nothing a failed read may have left in it is
  // answered. The null argument says that the user type name is not wanted.
  if (!storage || FAILED(ReadFmtUserTypeStg(storage, &format, nullptr))) format = 0;
  result->SetLong(format);
}

// Selects the item's frame figure (alone, or added to the selection);
// false when the item has no frame.
bool SelectFrame(CDravDoc& document, COleUtlItem* item, bool append) {
  CSelectionManager* selection = document.GetSelectionManager();
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!selection || !item || !ReadOleItemFrameRecord(item, &record, &page, &index)) return false;
  if (append) {
    // The toggle would take a selected figure out again, so it runs only when the frame is not
    // selected yet. Either way the frame ends up selected and the answer is true.
    if (!selection->IsFigureSelected(CSelectionManager::kCurrentSlot, static_cast<int16_t>(page),
                                     index)) {
      selection->ToggleFigureAndCommit(0, static_cast<int16_t>(page), index, 1);
    }
    return true;
  }
  selection->ToggleFigureAndCommit(kOleObjectFreshSelection, static_cast<int16_t>(page), index, 1);
  return true;
}

// The frame leaves the selection while its item takes the new class, and
// is the one selected figure afterwards.
void Convert(COLEObject& object, ArgFrame* frame, ScriptValue* result) {
  CDravDoc& document = DocumentOf(object);
  COleUtlItem& item = ItemOr(object, kOleObjectNoFrame);
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  // The pane and the frame are checked before anything is changed, so a failure here leaves the
  // selection and the item as they were.
  if (!GetItemActivePane(&item) || !ReadOleItemFrameRecord(&item, &record, &page, &index)) {
    ThrowDocumentError(kOleObjectNoFrame);
  }
  const std::u16string progId = recordcollection::TextOf(frame->GetArg(0));
  // The toggle is guarded by the test for selection; on a frame that is not selected it would add
  // the frame instead of removing it.
  if (CSelectionManager* selection = document.GetSelectionManager();
      selection && selection->IsFigureSelected(CSelectionManager::kCurrentSlot,
                                               static_cast<int16_t>(page), index)) {
    selection->ToggleFigureAndCommit(0, static_cast<int16_t>(page), index, 1);
  }
  if (!ConvertOleItem(&item, progId.c_str())) {
    // The result is stored before the raise, because ThrowDocumentError does not come back.
    result->SetLong(kOleObjectConversionFailed);
    ThrowDocumentError(kOleObjectCommandFailed);
  }
  InvalidateOleItemArea(&item, 0);
  OleItemLibraryRefresh(&item);
  // Selecting without append drops whatever else was selected before the conversion.
  SelectFrame(document, &item, false);
  result->SetLong(0);
}

void ActivateAs(COLEObject& object, ArgFrame* frame, ScriptValue* result) {
  COleUtlItem& item = ItemOr(object, kOleObjectVerbFailed);
  const std::u16string progId = recordcollection::TextOf(frame->GetArg(0));
  if (!ActivateOleItemAs(&item, progId.c_str())) {
    result->SetLong(kOleObjectConversionFailed);
    ThrowDocumentError(kOleObjectVerbFailed);
  }
  result->SetLong(0);
}

// The verb an argument names: omitted, the ActiveX frames' show verb or
// the primary verb; a number n the item's n-th verb, 0 opens, below 0 the
// primary verb; a name the verb of that name. kOleObjectNoSuchVerb when
// the item has no such verb.
LONG ResolveVerb(COleUtlItem* item, ArgFrame* frame) {
  // The argument count has to be tested first, since there is no argument 0 to read when the macro
  // omits the verb.
  if (frame->count == 0) {
    return GetOleItemFrameKind(item) == kOleObjectActiveXFrame ? kOleObjectShowVerb
                                                               : kOleObjectPrimaryVerb;
  }
  const ScriptValue& verb = frame->GetArg(0);
  switch (verb.Type()) {
    case ScriptType::Short:
    case ScriptType::Long: {
      // The macro's numbers are not OLE's: 0 becomes -2 (open), -5 becomes 0 (primary), and 1 asks
      // the item for the id of its first verb.
      const int32_t n = verb.ToLong();
      if (n == 0) return kOleObjectOpenVerb;
      if (n < 0) return kOleObjectPrimaryVerb;
      return GetOleItemVerbId(item, static_cast<int16_t>(n));
    }
    case ScriptType::String: {
      const std::u16string name = recordcollection::TextOf(verb);
      const int count = CountOleItemVerbs(item);
      for (int i = 0; i < count; ++i) {
        CScriptString holder;
        // Names must match exactly, including case. Names are fetched by an index from 0 but ids
        // by a number from 1, hence i + 1: a match at i = 1 asks for verb 2.
        if (GetOleItemVerbName(i, item, holder) && holder.Text() && holder.View() == name) {
          return GetOleItemVerbId(item, static_cast<int16_t>(i + 1));
        }
      }
      return kOleObjectNoSuchVerb;
    }
    default:
      // An argument of another type, such as a real number, runs the primary verb and raises
      // nothing.
      return kOleObjectPrimaryVerb;
  }
}

// Runs the verb the argument names; the status of xbwDoVerb.
int32_t RunVerb(COLEObject& object, ArgFrame* frame) {
  CDravDoc& document = DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  // A static item is only a picture with no server behind it to carry out a verb, so it gets the
  // same status as no item, 2.
  if (!item || GetOleItemType(item) == kOleUtlTypeStatic) return kOleObjectVerbNoItem;
  // This comes before the verb is resolved, so the selection is hidden even if the item turns out
  // not to have the verb.
  if (CSelectionManager* selection = document.GetSelectionManager()) selection->HideSelection();
  const LONG verb = ResolveVerb(item, frame);
  // A verb the item lacks passes none of the tests below and ends as status 6, the same as an
  // activation that fails for some other reason.
  const HRESULT hr =
      verb == kOleObjectNoSuchVerb ? E_FAIL : ActivateOleItem(item, verb, kOleObjectVerbOnItself);
  // Success codes other than S_OK, such as S_FALSE, count as done too.
  if (SUCCEEDED(hr)) return kOleObjectVerbDone;
  if (hr == REGDB_E_CLASSNOTREG) return kOleObjectVerbNotRegistered;
  if (hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND) return kOleObjectVerbNoFile;
  if (hr == E_OUTOFMEMORY) return kOleObjectVerbNoMemory;
  return kOleObjectVerbOther;
}

void DoVerb(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  // Statuses 2 and 3 raise 0x2020B19, 5 raises 0x20209BD, and 4 and 6 share 0x2020B1A. The cases
  // need no break because ThrowDocumentError does not return.
  switch (RunVerb(object, frame)) {
    case kOleObjectVerbDone:
      return;
    case kOleObjectVerbNoItem:
    case kOleObjectVerbNoFile:
      ThrowDocumentError(kOleObjectNoVerbTarget);
    case kOleObjectVerbNoMemory:
      ThrowDocumentError(kOleObjectNoFrame);
    default:
      ThrowDocumentError(kOleObjectVerbFailed);
  }
}

void XbwDoVerb(COLEObject& object, ArgFrame* frame, ScriptValue* result) {
  // The outcome of the verb comes back as a status for the macro to test, though a missing
  // document still raises inside RunVerb.
  result->SetLong(RunVerb(object, frame));
}

// The link item's own break puts the static copy into the link's frame and
// lets the link go; the library's copy alone would leave the link in place
// beside a second, unplaced object.
void BreakLink(COLEObject& object, ArgFrame*, ScriptValue*) {
  if (FAILED(LinkOf(object).BreakLink())) ThrowDocumentError(kOleObjectCommandFailed);
}

// A new record stored into a by-reference argument.
void StoreIntoReference(ArgFrame* frame, uint32_t index, ScriptValue& record) {
  const ScriptValue& arg = frame->PeekArg(index);
  // An argument passed by value has no variable behind it to receive the record, so the record is
  // cleared here and nothing is raised.
  if (arg.Type() != ScriptType::ByRef || !arg.payload.ref) {
    record.Clear();
    return;
  }
  auto* target = static_cast<ScriptValue*>(arg.payload.ref);
  // The variable's old value is cleared first, as the assignment overwrites it. The record is not
  // cleared on this path, because the variable now carries it.
  target->Clear();
  *target = record;
}

// ConvertList uses 1 and EditList 0; the number goes straight to GetOleItemConvertList and is the
// only difference between the two members.
template <int Readable>
void ListFormats(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  COleUtlItem& item = ItemOr(object, kOleObjectNoFrame);
  ScriptValue names;
  ScriptValue progIds;
  // Both records exist before the list is asked for, so when nothing is added the macro still
  // receives two empty records. Names go to the first argument and program ids to the second.
  names.InitRecord();
  progIds.InitRecord();
  GetOleItemConvertList(&item, &names, &progIds, Readable);
  StoreIntoReference(frame, 0, names);
  StoreIntoReference(frame, 1, progIds);
}

template <bool kOnEdit>
void UpdateFromServer(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  const int32_t mode = frame->GetLongArg(0);
  COleUtlItem* item = object.GetItem();
  if (!item) return;
  // The flag is up only during the update itself and is taken down again before the frame is
  // fitted.
  if (kOnEdit) OleItemSetUpdateFlags(item, ItemUpdating);
  // The macro's mode counts only for items that are not linked: mode 2 on a link is still run as
  // 1.
  UpdateOleItemFromServer(item, OleUtlIsLinkItem(item) ? kOleObjectLinkExtentMode : mode);
  if (kOnEdit) {
    OleItemClearFlags(item, ItemUpdating);
    // Fitting has to follow the update, since it works from the server's extent.
    FitFrameToServerExtent(item, 0);
  }
  OleItemLibraryRefresh(item);
  // The selection display is renewed last, after the frame may have changed size.
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->UpdateSelectionDisplay();
  }
}

template <int Mode>
void ChangeOrder(COLEObject& object, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  // The command is given no item, only the document and a direction, so the frame is first made
  // the one selected figure for it to act on.
  if (!SelectFrame(document, object.GetItem(), false)) return;
  COrderCommand command(&document, Mode);
  CSelectionManager* selection = document.GetSelectionManager();
  // The manager cannot be null here: SelectFrame answers false without one, and the function has
  // then already returned.
  selection->ExecuteCommand(command, nullptr);
  selection->HideSelection();
  // The frame was selected only for the command, so the slot is emptied again. A selection the
  // macro had before the call is not brought back.
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

void Delete(COLEObject& object, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  if (!item || !SelectFrame(document, item, true)) return;
  InvalidateOleItemArea(item, 0);
  // An item being edited in place is closed first, so that its editing session does not outlast
  // the frame.
  if (IsOleItemInPlaceActive(item)) CloseContainerActiveItem(item);
  // The command is routed without naming the item, which is why the frame had to be selected
  // above.
  document.RouteCommand(kOleObjectDeleteSelection, nullptr);
}

void Select(COLEObject& object, ArgFrame* frame, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  // The answer is dropped, so an item without a frame changes nothing and raises nothing.
  SelectFrame(document, object.GetItem(), frame->GetBooleanArg(0));
}

void Release(COLEObject& object, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  CSelectionManager* selection = document.GetSelectionManager();
  COleUtlItem* item = object.GetItem();
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!selection || !item || !ReadOleItemFrameRecord(item, &record, &page, &index)) return;
  // Only a selected frame is toggled; for any other the toggle would select it, the opposite of
  // what is asked.
  if (selection->IsFigureSelected(CSelectionManager::kCurrentSlot, static_cast<int16_t>(page),
                                  index)) {
    selection->ToggleFigureAndCommit(0, static_cast<int16_t>(page), index, 1);
  }
}

// The object's own size (HIMETRIC): a picture control's picture, any other
// item's extent; false when it has none.
bool NaturalExtentOf(COleUtlItem* item, int32_t* width, int32_t* height) {
  const int found = GetOleItemFrameKind(item) == kFrameOlePicture
                        ? GetPictureControlImageSize(item, width, height)
                        : GetOleItemExtent(item, width, height);
  // A size counts only if both sides are above 0, so the frame is never resized to an extent of 0
  // by 0 even when the query itself succeeded.
  return found != 0 && *width > 0 && *height > 0;
}

// The frame takes the object's own size from its top left corner, as one
// undoable step.
void SetDefaultRatio(COLEObject& object, ArgFrame*, ScriptValue*) {
  CDravDoc& document = DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  int32_t width = 0;
  int32_t height = 0;
  // The tests run from left to right, so a null item stops the chain before it is passed on. They
  // come before the redraw and the undo group, so a failure here leaves neither behind.
  if (!item || !GetItemActivePane(item) || !NaturalExtentOf(item, &width, &height) ||
      !document.GetUndoManager()) {
    ThrowDocumentError(kOleObjectNoFrame);
  }
  InvalidateOleItemArea(item, 0);
  UndoGroupScope group(document.GetUndoManager(), kOleObjectRatioUndoCategory);
  if (!ResizeFrameToExtent(item, width, height)) {
    // The group is aborted before the raise, so that a failed resize does not end up as a finished
    // undo step.
    group.Abort();
    ThrowDocumentError(kOleObjectNoFrame);
  }
  group.End();
  // The second redraw covers the frame at its new size; the one above covered the old size.
  InvalidateOleItemArea(item, 0);
}

void UIDeactivate(COLEObject& object, ArgFrame*, ScriptValue*) {
  DocumentOf(object);
  // Having no item is no error here, as there is then nothing to deactivate.
  if (COleUtlItem* item = object.GetItem()) UIDeactivateOleItem(item);
}

// Operations 1 (the picture as figures), 2 and 3 (an image frame of 24 or
// 8 bits per pixel) need the picture conversion.
// Not built yet: waits for the picture conversion of the document's OLE
// support; they fail instead of answering a conversion that did not
// happen. Any other operation does nothing.
void ConvertToFigure(COLEObject& object, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(object);
  constexpr int32_t kFirstConversion = 1;
  constexpr int32_t kLastConversion = 3;
  const int32_t operation = frame->GetLongArg(0);
  if (operation >= kFirstConversion && operation <= kLastConversion) {
    ThrowDocumentError(kOleObjectCommandFailed);
  }
  result->SetBoolean(true);
}

void CreateEditItem(COLEObject& object, ArgFrame*, ScriptValue* result) {
  DocumentOf(object);
  COleUtlItem* item = object.GetItem();
  COleUtlItem* companion = item ? CreateOleItemEditCopy(item, kOleObjectCompanionCopy) : nullptr;
  // Either step can fail: without a companion no object is asked for, and both failures end in the
  // test for made below.
  COLEObject* made = companion ? object.GetCollection()->NewObject(companion) : nullptr;
  if (!made) {
    // The companion was made but has no macro object to reach it, so it is thrown away. The call
    // takes the original item, not the companion.
    if (companion) DiscardOleItemEditCopy(item);
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, made);
}

void ReleaseEditItem(COLEObject& object, ArgFrame*, ScriptValue*) {
  DocumentOf(object);
  // Undoes xbwCreateEditItem and is to be called on the object that made the companion, since the
  // copy is looked up from the original item.
  if (COleUtlItem* item = object.GetItem()) DiscardOleItemEditCopy(item);
}

constexpr DeziParam kOleObjectDouble = Arg(kDeziDouble);
constexpr DeziParam kOleObjectText = Arg(kDeziString);
constexpr DeziParam kOleObjectBool = Arg(kDeziBoolean);
// Leaving the argument out means mode 1; values outside 0 to 2 are out of range.
constexpr DeziParam kOleObjectExtentMode = DefaultArg(kDeziLong, 1).InRange(0, 2);

using OLEObjectTables = DeziObjectClass<
    IID_IOLEObject, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"left", kOleObjectDouble, &GetSide<Side::kLeft>, &PutSide<Side::kLeft>>,
    DeziProperty<u"top", kOleObjectDouble, &GetSide<Side::kTop>, &PutSide<Side::kTop>>,
    DeziProperty<u"Width", kOleObjectDouble, &GetSide<Side::kWidth>, &PutSide<Side::kWidth>>,
    DeziProperty<u"Height", kOleObjectDouble, &GetSide<Side::kHeight>, &PutSide<Side::kHeight>>,
    DeziProperty<u"xbwObject", Arg(kDeziObject), &GetXbwObject>,
    DeziProperty<u"iconFileName", kOleObjectText, &GetIconFileName, &PutIconFileName>,
    DeziProperty<u"iconLabel", kOleObjectText, &GetIconLabel, &PutIconLabel>,
    DeziProperty<u"iconIndex", Arg(kDeziLong).InRange(-1, 2147483647), &GetIconIndex,
                 &PutIconIndex>,
    DeziProperty<u"displayAsIcon", kOleObjectBool, &GetDisplayAsIcon, &PutDisplayAsIcon>,
    DeziProperty<u"AutoUpdate", kOleObjectBool, &GetAutoUpdate, &PutAutoUpdate>,
    DeziProperty<u"LinkLock", kOleObjectBool, &GetLinkLock, &PutLinkLock>,
    DeziProperty<u"LinkFileName", kOleObjectText, &GetLinkFileName, &PutLinkFileName>,
    DeziProperty<u"LinkItemName", kOleObjectText, &GetLinkItemName>,
    DeziProperty<u"MainUserTypeName", kOleObjectText, &GetMainUserTypeName>,
    DeziProperty<u"OLEType", Arg(kDeziShort), &GetOLEType>,
    DeziProperty<u"Verbs", Arg(kDeziRecord), &GetVerbs>,
    DeziProperty<u"ProgID", kOleObjectText, &GetProgID>,
    DeziProperty<u"DocFormat", Arg(kDeziLong), &GetDocFormat>,
    DeziMethod<u"Convert", kDeziLong, &Convert, kOleObjectText>,
    DeziMethod<u"ActivateAs", kDeziLong, &ActivateAs, kOleObjectText>,
    DeziMethod<u"DoVerb", kDeziNone, &DoVerb, OptionalArg(kDeziAny)>,
    DeziMethod<u"xbwDoVerb", kDeziLong, &XbwDoVerb, OptionalArg(kDeziAny)>,
    DeziMethod<u"BreakLink", kDeziNone, &BreakLink>,
    DeziMethod<u"ConvertList", kDeziNone, &ListFormats<1>, Arg(kDeziAny), Arg(kDeziAny)>,
    DeziMethod<u"EditList", kDeziAny, &ListFormats<0>, Arg(kDeziAny), Arg(kDeziAny)>,
    DeziMethod<u"UpdateFromServer", kDeziNone, &UpdateFromServer<false>, kOleObjectExtentMode>,
    DeziMethod<u"xbwUpdateOnEdit", kDeziNone, &UpdateFromServer<true>, kOleObjectExtentMode>,
    DeziMethod<u"Forward", kDeziNone, &ChangeOrder<COrderCommand::kForward>>,
    DeziMethod<u"Backward", kDeziNone, &ChangeOrder<COrderCommand::kBackward>>,
    DeziMethod<u"BringToFront", kDeziNone, &ChangeOrder<COrderCommand::kToFront>>,
    DeziMethod<u"SendToBack", kDeziNone, &ChangeOrder<COrderCommand::kToBack>>,
    DeziMethod<u"Delete", kDeziNone, &Delete>,
    DeziMethod<u"Select", kDeziNone, &Select, DefaultArg(kDeziBoolean, 0)>,
    DeziMethod<u"Release", kDeziNone, &Release>,
    DeziMethod<u"SetDefaultRatio", kDeziNone, &SetDefaultRatio>,
    DeziMethod<u"UIDeactivate", kDeziNone, &UIDeactivate>,
    DeziMethod<u"ConvertToFigure", kDeziBoolean, &ConvertToFigure, Arg(kDeziLong)>,
    DeziMethod<u"xbwCreateEditItem", kDeziObject, &CreateEditItem>,
    DeziMethod<u"xbwReleaseEditItem", kDeziNone, &ReleaseEditItem>>;

}  // namespace oleobject_members

IMPLEMENT_DYNCREATE(COLEObject, CCmdTarget)

BEGIN_INTERFACE_MAP(COLEObject, CCmdTarget)
INTERFACE_PART(COLEObject, IID_IScriptObject, Script)
END_INTERFACE_MAP()

COLEObject::COLEObject() : m_xScript(this, &oleobject_members::OLEObjectTables::descriptor) {}
COLEObject::~COLEObject() = default;

// The object keeps no document pointer of its own and asks its collection each time, so clearing
// the collection's pointer cuts off its objects too.
CDravDoc* COLEObject::GetDocument() const { return parent_ ? parent_->m_pDocument : nullptr; }

COleUtlItem* COLEObject::GetItem() const {
  CDravDoc* document = GetDocument();
  const CDravItemContainer* items = document ? document->GetItemContainer() : nullptr;
  // The container is asked before item_ is dereferenced, because the item may have been deleted
  // since this object was made and the pointer left behind.
  if (!items || !items->Contains(item_)) return nullptr;
  // A new item can be created at the address of a deleted one, so the number is compared as well.
  // An object made for item 7 answers null if that address now holds item 9.
  return item_->GetItemNumber() == itemNumber_ ? item_ : nullptr;
}

COLEObject* CreateOLEObjectObject(COLEObjects* parent, COleUtlItem* item) {
  COLEObject* object = shared::CreateBoundObject<COLEObject>();
  // The added reference is the one parent_ takes over on the next line; it keeps the collection
  // alive for as long as this object holds it.
  parent->ExternalAddRef();
  object->parent_.reset(parent);
  object->item_ = item;
  // The number is noted once, at creation, as the mark by which GetItem later knows the same item
  // again.
  object->itemNumber_ = item ? item->GetItemNumber() : 0;
  return object;
}
