// The message library: what the core shows or raises for a message code.
// The texts, categories, help files and topics of the codes live in the
// maker's message modules, outside this system. Records installed here
// come first; a code without one is looked up in the message modules of
// the message-box service (commondialogs/MessageBoxes.h), whose kind is
// its category and whose box that service shows.
//
// One record per code; a placeholder of a text is a member name of the
// information record between percent signs ("%PLACE01%"), replaced by that
// member as text (a name the record lacks stays as written).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bwpre/Value.h"
#include "shared/ScriptValue.h"
#include "win/WinTypes.h"

namespace core {

struct MessageRecord {
  uint32_t code;
  int32_t category;  // 1 to 4 message box, 5 error form
  std::u16string categoryName;
  std::u16string text;
  int32_t recordCode;  // the code as the record gives it
  int32_t bwCode;      // the maker's error number
  std::u16string helpFile;
  int32_t topic;
};

inline constexpr int kNoMessageRecord = -1;
inline constexpr int kErrorFormCategory = 5;

// Installs records (a code already installed takes the later record);
// RemoveMessageRecords forgets them all.
void InstallMessageRecords(std::span<const MessageRecord> records);
void RemoveMessageRecords();

// The category of code, -1 when it has no record.
int GetMessageCategory(uint32_t code);
// out (released first) := a record value with "Category", "Code", "BwCode",
// "HelpFile", "TopicID" and "Message" (placeholders filled from info, which
// may be null); the empty value when code has no record.
void BuildErrorRecord(shared::ScriptValue* out, uint32_t code, const SprValue* info);
// Shows the message of code (placeholders filled from info) in a message
// box whose style is flags, and answers the user's answer. A code without
// record shows its number.
int ShowMessageBox(uint32_t code, const SprValue* info, UINT flags, int owner, int reserved1,
                   int reserved2);
// Presents a message in the error form (a box with the stop icon); owner is
// the code the error is presented for.
void PresentErrorMessage(uint32_t code, const SprValue* info, uint32_t owner);

}  // namespace core
