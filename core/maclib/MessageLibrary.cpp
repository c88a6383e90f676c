/*
 * Turns a message code into a category, an error record or a message box. Each query tries the
 * installed records first and then asks the message modules through the message-box service.
 * Installed texts have their placeholders filled here, while module texts get the same members of
 * info as a list of inserts. The installed records are one process-wide map, so they must be in
 * place before a code is asked for. Only the box shows something for a code that neither source
 * knows.
 */
#include "MessageLibrary.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "../commondialogs/MessageBoxes.h"
#include "SystemServices.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace core {

namespace {

std::map<uint32_t, MessageRecord>& Records() {
  static std::map<uint32_t, MessageRecord> records;
  return records;
}

// The pointer leads into the map, so it holds only until that record is removed.
const MessageRecord* FindRecord(uint32_t code) {
  auto it = Records().find(code);
  return it == Records().end() ? nullptr : &it->second;
}

// A member of info as text, or nothing when info has no member of that name.
bool MemberText(const SprValue* info, std::u16string_view name, std::u16string& text) {
  if (!info) return false;
  const uint32_t type = SprTypeOf(info->tag);
  // Only records and arrays have members to look up; any other type leaves the placeholder as
  // written.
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
    // With no opening sign the search is skipped, because npos + 1 wraps to 0 and would search
    // from the start again.
    const size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
    // A sign without a partner is ordinary text: the rest is appended unchanged after the loop.
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(at, open - at));
    std::u16string member;
    if (MemberText(info, text.substr(open + 1, close - open - 1), member)) {
      // The value goes straight to the output and is not scanned again, so percent signs inside it
      // stay as they are.
      out += member;
      at = close + 1;
    } else {
      // Only the opening sign is passed over, because the closing one may open the next
      // placeholder. In "50% of %PLACE01%" the name " of " is tried first; when it is not found,
      // the scan goes on after the first sign and then finds PLACE01. With the value "A" the
      // result is "50% of A".
      out += u'%';
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}

// The placeholder names a message module's texts take their values by.
constexpr const char16_t* kModulePlaceholders[] = {u"PLACE01", u"PLACE02", u"PLACE03", u"PLACE04"};

// The values of info's placeholder members, in the code page of the
// message modules.
class ModuleInserts {
 public:
  explicit ModuleInserts(const SprValue* info) {
    for (size_t i = 0; i < std::size(kModulePlaceholders); ++i) {
      std::u16string value;
      // A missing member leaves its entry zeroed at its own position; later members do not move
      // up.
      if (!MemberText(info, kModulePlaceholders[i], value)) continue;
      names_[i] = win::WideToAnsiLenient(kModulePlaceholders[i]);
      values_[i] = win::WideToAnsiLenient(value);
      // The entries point into the strings of this same object, so it must stay alive, and must
      // not be copied, while the array from Get() is in use.
      inserts_[i] = {names_[i].c_str(), values_[i].c_str()};
    }
  }
  const messages::MessageInsert* Get() const { return inserts_; }

 private:
  std::string names_[std::size(kModulePlaceholders)];
  std::string values_[std::size(kModulePlaceholders)];
  messages::MessageInsert inserts_[std::size(kModulePlaceholders)] = {};
};

// The message of a code without an installed record, as the message
// modules of the message-box service hold it.
bool FindModuleMessage(uint32_t code, const SprValue* info, messages::MessageBoxInfo* message) {
  const ModuleInserts inserts(info);
  return messages::PrepareMessageBox(code, inserts.Get(), 1, 0, nullptr, message);
}

// The category names of a module message's kinds 1 to 5.
constexpr const char16_t* kModuleKindNames[] = {u"Error", u"Warning", u"Question", u"Information",
                                                u"Guidance"};

std::u16string ModuleKindName(int kind) {
  // Kind 1 gives "Error" and 5 gives "Guidance"; 0 or 6 would fall outside the table and gives an
  // empty name.
  if (kind < 1 || kind > static_cast<int>(std::size(kModuleKindNames))) return {};
  return kModuleKindNames[kind - 1];
}

std::u16string ModuleMessageText(const messages::MessageBoxInfo& message) {
  std::u16string text;
  for (int i = 0; i < message.lineCount; ++i) {
    // The break goes between lines, so the text does not end with one.
    if (i > 0) text += u'\n';
    text += win::AnsiToWideLenient(message.lines[i]);
  }
  return text;
}

std::u16string CodeText(uint32_t code) {
  char text[16];
  // For example, 0x1230 becomes "0x00001230". Ten characters and the terminator fit the buffer,
  // and since all are ASCII they can be widened one by one below.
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
  // A number has nothing to release, so a plain value is enough here, where PutText uses an owned
  // one for its string.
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
  if (const MessageRecord* record = FindRecord(code)) return record->category;
  messages::MessageBoxInfo message;
  // No info is passed because only the kind is wanted, not the finished text.
  return FindModuleMessage(code, nullptr, &message) ? message.kind : kNoMessageRecord;
}

void BuildErrorRecord(shared::ScriptValue* out, uint32_t code, const SprValue* info) {
  out->Clear();
  // Emptied before the lookups, so the early return for an unknown code leaves the empty value.
  out->SetEmpty();
  const MessageRecord* record = FindRecord(code);
  if (!record) {
    messages::MessageBoxInfo message;
    if (!FindModuleMessage(code, info, &message)) return;
    out->InitRecord();
    PutText(out, u"Category", ModuleKindName(message.kind));
    // A module message gives the low 16 bits of its code: 0x80041230 is stored as 0x1230, which is
    // 4656. An installed record brings its own number instead.
    PutLong(out, u"Code", static_cast<int32_t>(code & 0xFFFF));
    PutLong(out, u"BwCode", 0);
    PutText(out, u"HelpFile", win::AnsiToWideLenient(message.helpFile));
    PutLong(out, u"TopicID", static_cast<int32_t>(message.helpContext));
    PutText(out, u"Message", ModuleMessageText(message));
    return;
  }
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
  // The mask drops the icon and default-button bits, so a Yes/No box with a question icon is still
  // recognised by its buttons and answered here. OK/Cancel and Abort/Retry/Ignore boxes are shown
  // even then. This comes before the lookup, so it applies to unknown codes too.
  if (GetMessageBoxAutoAnswer() != 0 && kind != MB_OKCANCEL && kind != MB_ABORTRETRYIGNORE) {
    return BwDefaultMessageBoxAnswer(flags);
  }
  const MessageRecord* record = FindRecord(code);
  // A code the message modules hold is shown by the message-box service
  // with the module's buttons, and answers their result codes; the flags
  // choose the module's button set.
  messages::MessageBoxInfo message;
  if (!record && FindModuleMessage(code, info, &message)) {
    // Built again because the inserts used for the lookup ended with that call, and the service
    // needs them to fill the text it shows.
    const ModuleInserts inserts(info);
    return messages::ShowMessageBox(code, inserts.Get(), static_cast<int>(flags), 0, 0, nullptr);
  }
  // Reached with an installed record, or with a code that neither source knows, which is shown as
  // its number without a caption.
  const std::u16string text = record ? FillPlaceholders(record->text, info) : CodeText(code);
  const std::u16string caption = record ? record->categoryName : std::u16string();
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), flags);
}

void PresentErrorMessage(uint32_t code, const SprValue* info, uint32_t) {
  // This is an OK box, so while automatic answers are on it is not shown and the call returns at
  // once.
  ShowMessageBox(code, info, MB_OK | MB_ICONSTOP, 1, 0, 0);
}

}  // namespace core
