/*
 * Keeps paper settings as named members of one stored record. Reads, writes and deletes load the
 * whole record first, and a change is saved by writing the whole record back. These three return 0
 * or an error code instead of throwing, and the on/off pair is built on them.
 */
#include "PaperSettings.h"

#include <exception>

#include "CoreErrors.h"
#include "SettingsByPath.h"
#include "bwpre/Record.h"

namespace core {

namespace {

// The failure of a write that the settings store refused.
constexpr int32_t kPaperSettingsNotWritten = 0x02020BC2;

template <typename Body>
int32_t Caught(Body body) {
  try {
    return body();
  } catch (...) {
    // Must be called inside the handler, while the exception is still current.
    return ErrorCodeFromException(std::current_exception());
  }
}

void KeyOf(const char16_t* name, shared::OwnedScriptValue& key) {
  key.InitFromScriptString(shared::CScriptString(name));
}

// The stored record, or a new empty one.
void LoadRecord(shared::OwnedScriptValue& record) {
  ReadSettingsRecord(kPaperSettingsPath, record);
  if (SprTypeOf(record.tag) != kSprTypeRecord) {
    record.Clear();
    record.InitRecord();
  }
}

int32_t Save(const shared::ScriptValue& record) {
  return WriteSettingsRecord(kPaperSettingsPath, record) ? 0 : kPaperSettingsNotWritten;
}

}  // namespace

int32_t ReadPaperSettings(const char16_t* name, shared::ScriptValue& value) {
  return Caught([&] {
    shared::OwnedScriptValue record;
    LoadRecord(record);
    // Emptied before the lookup, so an absent name gives Empty and still returns 0.
    value.Clear();
    value.SetEmpty();
    if (!name) {
      value.Copy(record);
      return 0;
    }
    shared::OwnedScriptValue key;
    KeyOf(name, key);
    if (const SprValue* member = SprArrayFind(&record, &key)) value.Copy(*member);
    return 0;
  });
}

int32_t WritePaperSetting(const char16_t* name, const shared::CScriptString& text) {
  return Caught([&] {
    shared::OwnedScriptValue record;
    LoadRecord(record);
    shared::OwnedScriptValue key;
    KeyOf(name, key);
    shared::OwnedScriptValue value;
    value.InitFromScriptString(text);
    shared::AssignRuntimeSlot(record, key, value);
    return Save(record);
  });
}

int32_t DeletePaperSetting(const char16_t* name) {
  return Caught([&] {
    shared::OwnedScriptValue record;
    LoadRecord(record);
    shared::OwnedScriptValue key;
    KeyOf(name, key);
    // An absent name counts as success and skips the save.
    if (!SprArrayFind(&record, &key)) return 0;
    // The record keeps its members in order; it is built again without
    // the one removed.
    shared::OwnedScriptValue kept;
    kept.InitRecord();
    for (const SprRecordEntry* entry = SprArrayFirst(&record.payload); entry;
         entry = SprArrayNext(entry)) {
      const SprValue* memberKey = SprCursorKey(entry);
      shared::OwnedScriptValue memberName;
      memberName.Copy(*memberKey);
      shared::CScriptString keyText;
      memberName.ToScriptString(keyText);
      // Keys are compared as text, which is why the key was converted first.
      if (std::u16string_view(keyText.Text()) == name) continue;
      shared::OwnedScriptValue value;
      value.Copy(*SprCursorValue(entry));
      shared::AssignRuntimeSlot(kept, memberName, value);
    }
    return Save(kept);
  });
}

int32_t IsPaperSettingOn(const char16_t* name) {
  shared::OwnedScriptValue value;
  // A failed read, an absent member and a value that is not a string all count as off.
  if (ReadPaperSettings(name, value) != 0 || SprTypeOf(value.tag) != kSprTypeString) return 0;
  shared::CScriptString text;
  value.ToScriptString(text);
  // The first character decides, so both 1 and 10 are on.
  return text.Text()[0] == u'1' ? 1 : 0;
}

int32_t SetPaperSettingOn(const char16_t* name, int32_t on) {
  if (on != 0) return WritePaperSetting(name, shared::CScriptString(kPaperSettingOn));
  // Off is stored as absence, which IsPaperSettingOn reads as 0.
  return DeletePaperSetting(name);
}

}  // namespace core
