#include "MessageLibrary.h"

#include <cstdio>
#include <map>

#include "SystemServices.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"
#include "win/MessageBox.h"

namespace core {

namespace {

std::map<uint32_t, MessageRecord>& Records() {
  static std::map<uint32_t, MessageRecord> records;
  return records;
}

const MessageRecord* FindRecord(uint32_t code) {
  auto it = Records().find(code);
  return it == Records().end() ? nullptr : &it->second;
}

// A member of info as text, or nothing when info has no member of that name.
bool MemberText(const SprValue* info, std::u16string_view name, std::u16string& text) {
  if (!info) return false;
  const uint32_t type = SprTypeOf(info->tag);
  if (type != kSprTypeRecord && type != kSprTypeArray) return false;
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(std::u16string(name).c_str()));
  const SprValue* member = SprArrayFind(info, &key);
  if (!member) return false;
  shared::CScriptString holder;
  try {
    static_cast<const shared::ScriptValue*>(member)->ToScriptString(holder);
  } catch (const CSprException&) {
    // A member that has no text (an object) leaves its placeholder.
    SprClearErrorState();
    return false;
  }
  text.assign(holder.View());
  return true;
}

std::u16string FillPlaceholders(std::u16string_view text, const SprValue* info) {
  std::u16string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find(u'%', at);
    const size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(at, open - at));
    std::u16string member;
    if (MemberText(info, text.substr(open + 1, close - open - 1), member)) {
      out += member;
      at = close + 1;
    } else {
      out += u'%';
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}

std::u16string CodeText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", code);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

void PutText(SprValue* record, const char16_t* name, const std::u16string& text) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  shared::OwnedScriptValue value;
  value.InitFromScriptString(shared::CScriptString(text.c_str()));
  SprInvokeMember(record, 1, &key, &value);
}

void PutLong(SprValue* record, const char16_t* name, int32_t number) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  shared::ScriptValue value;
  value.SetLong(number);
  SprInvokeMember(record, 1, &key, &value);
}

}  // namespace

void InstallMessageRecords(std::span<const MessageRecord> records) {
  for (const MessageRecord& record : records) Records()[record.code] = record;
}

void RemoveMessageRecords() { Records().clear(); }

int GetMessageCategory(uint32_t code) {
  const MessageRecord* record = FindRecord(code);
  return record ? record->category : kNoMessageRecord;
}

void BuildErrorRecord(shared::ScriptValue* out, uint32_t code, const SprValue* info) {
  out->Clear();
  out->SetEmpty();
  const MessageRecord* record = FindRecord(code);
  if (!record) return;
  out->InitRecord();
  PutText(out, u"Category", record->categoryName);
  PutLong(out, u"Code", record->recordCode);
  PutLong(out, u"BwCode", record->bwCode);
  PutText(out, u"HelpFile", record->helpFile);
  PutLong(out, u"TopicID", record->topic);
  PutText(out, u"Message", FillPlaceholders(record->text, info));
}

int ShowMessageBox(uint32_t code, const SprValue* info, UINT flags, int, int, int) {
  // A running macro may not wait for the user on a plain box: the default
  // button answers it.
  const UINT kind = flags & MB_TYPEMASK;
  if (GetMessageBoxAutoAnswer() != 0 && kind != MB_OKCANCEL && kind != MB_ABORTRETRYIGNORE) {
    return BwDefaultMessageBoxAnswer(flags);
  }
  const MessageRecord* record = FindRecord(code);
  const std::u16string text = record ? FillPlaceholders(record->text, info) : CodeText(code);
  const std::u16string caption = record ? record->categoryName : std::u16string();
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), flags);
}

void PresentErrorMessage(uint32_t code, const SprValue* info, uint32_t) {
  ShowMessageBox(code, info, MB_OK | MB_ICONSTOP, 1, 0, 0);
}

}  // namespace core
