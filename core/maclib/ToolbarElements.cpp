/*
 * Puts values, texts, icon indexes and lists into the toolbar items bound to a command. The
 * setters share PutEveryElement, which walks the command's elements and puts one property on each.
 * Font and size lists start as plain texts, which SetListOfTexts turns into a record for
 * SetListContents. The elements are asked for anew on each walk, so none are held between calls.
 */
#include "ToolbarElements.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "win/Font.h"
#include "win/Paint.h"

namespace core {

namespace {

void PutEveryElement(int32_t command, const char16_t* member, const shared::ScriptArg& value) {
  ForEachCommandElement(command, [&](IScriptObject* element) {
    // The result of the put is dropped, so an element that refuses the member does not end the
    // walk.
    const shared::ScriptArg* args[] = {&value};
    TryPutPropertyByName(element, member, 1, args);
  });
}

// The sizes the character-size box offers, in points.
constexpr const char16_t* kStandardCharSizes[] = {
    u"5",  u"5.5", u"6.5", u"7",  u"7.5", u"8",  u"9",  u"10", u"10.5", u"11", u"12",
    u"14", u"16",  u"18",  u"20", u"22",  u"24", u"26", u"28", u"36",   u"48", u"72"};

// param carries the address of the vector in FillFontList. The system can report a face once for
// each character set, so repeats are skipped and the first appearance fixes the order. Returning 1
// keeps the enumeration going.
int CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* faces = reinterpret_cast<std::vector<std::u16string>*>(param);
  std::u16string face(font->lfFaceName);
  if (std::find(faces->begin(), faces->end(), face) == faces->end()) faces->push_back(face);
  return 1;
}

}  // namespace

BOOL GetCommandElements(int32_t command, IScriptObject** collection) {
  CScriptObjectProxy toolBars(u"ToolBars");
  *collection =
      TryCallForObject(toolBars.Object(), u"CommandElements", shared::ScriptArg::InitLong(command));
  // The answer follows the pointer alone: on null, ForEachCommandElement walks nothing.
  return *collection ? TRUE : FALSE;
}

void SetElementsValue(int32_t command, const shared::ScriptArg& value) {
  PutEveryElement(command, u"Value", value);
}

void SetElementsText(int32_t command, const char16_t* text) {
  PutEveryElement(command, u"Text", shared::ScriptArg::InitWideString(text));
}

// The unnamed argument is not read; the index alone picks the icon.
void SetCascadeButtonIcon(int32_t cascade, int32_t, int32_t index) {
  PutEveryElement(cascade, u"CurrentIconIndex", shared::ScriptArg::InitLong(index));
}

void SetIconSelectIndex(int32_t command, int32_t index) {
  PutEveryElement(command, u"FocusIndex", shared::ScriptArg::InitLong(index));
}

void SetListContents(int32_t command, const shared::ScriptValue& list) {
  // The argument takes the record's address, so list must stay alive until the last element has
  // been served.
  PutEveryElement(command, u"List", shared::ScriptArg::InitRecord(&list));
}

void SetListOfTexts(int32_t command, std::span<const char16_t* const> texts) {
  shared::OwnedScriptValue list;
  list.InitRecord();
  // Keys follow the order of the texts from 1: "5", "5.5" become members 1 and 2. No texts give an
  // empty record, which is still put.
  int32_t key = 1;
  for (const char16_t* text : texts) {
    shared::OwnedScriptValue value;
    value.InitFromScriptString(shared::CScriptString(text));
    shared::AssignRuntimeSlot(list, key++, value);
  }
  SetListContents(command, list);
}

void FillFontList(int32_t command, int32_t, int32_t, int32_t) {
  std::vector<std::u16string> faces;
  LOGFONTW filter{};
  // With this character set and an empty face name, the enumeration covers the faces of all
  // character sets.
  filter.lfCharSet = DEFAULT_CHARSET;
  const HDC screen = GetDC(nullptr);
  // CollectFace runs before this call returns, so passing the address of a local vector is sound.
  EnumFontFamiliesExW(screen, &filter, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  std::vector<const char16_t*> texts;
  // These pointers lead into the strings of faces, so faces must be complete by now and outlive
  // the call below.
  for (const std::u16string& face : faces) texts.push_back(face.c_str());
  SetListOfTexts(command, texts);
}

void FillSizeList(int32_t command, int32_t) { SetListOfTexts(command, kStandardCharSizes); }

void ApplyFontChange(int32_t first, int32_t third, IScriptObject* item) {
  using shared::ScriptArg;
  // The second argument is made a Boolean: any third other than 0 passes TRUE.
  const ScriptArg args[] = {ScriptArg::InitLong(first), ScriptArg::InitBool(third != 0),
                            ScriptArg::InitObject(item)};
  const ScriptArg* list[] = {&args[0], &args[1], &args[2]};
  RunNamedFunction(u"DRAV_FONTNAMECHANGE", nullptr, 3, list);
}

void InitColorPalettes() {}

IScriptObject* GetColorTableObject() { return TryGetGlobalObject(u"ColorTable"); }

}  // namespace core
