// The run time's command-line parser.
#include "bwpre/CommandLine.h"

#include <string>
#include <vector>

#include "Internal.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"

namespace {

using bwpre::OwnedText;
using bwpre::ValueText;

constexpr char16_t kSwitchMark = u'/';
constexpr char16_t kQuote = u'"';
constexpr int32_t kOptionWithValue = 1;

bool IsItemBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The table's switches: folded names and whether each takes a value.
struct SwitchSpec {
  std::u16string folded;
  bool takesValue;
};

// Expects a record whose members are records themselves. Each needs a string under "Name";
// "Option" may be absent, and only the value 1 makes the switch take a value.
std::vector<SwitchSpec> ReadSwitchTable(const SprValue* table) {
  const SprValue* record = SprValueResolve(table);
  if (SprTypeOf(record->tag) != kSprTypeRecord) SprRaiseError(SprErrTypeMismatch);
  SprValue nameKey = OwnedText(u"Name");
  SprValue optionKey = OwnedText(u"Option");
  std::vector<SwitchSpec> specs;
  try {
    for (const SprRecordEntry* at = SprArrayFirst(&record->payload); at; at = SprArrayNext(at)) {
      const SprValue* entry = SprValueResolve(SprCursorValue(at));
      const SprValue* name = SprArrayFind(entry, &nameKey);
      if (!name || SprTypeOf(SprValueResolve(name)->tag) != kSprTypeString) {
        SprRaiseError(SprErrTypeMismatch);
      }
      const SprValue* option = SprArrayFind(entry, &optionKey);
      const std::u16string text = ValueText(name);
      specs.push_back(
          {bwpre::FoldedName(text.c_str()), option && SprToInteger(option) == kOptionWithValue});
    }
  } catch (...) {
    // The two keys are plain values without a destructor, so they are released here as well as on
    // the normal path.
    SprValueRelease(&nameKey);
    SprValueRelease(&optionKey);
    throw;
  }
  SprValueRelease(&nameKey);
  SprValueRelease(&optionKey);
  return specs;
}

// Names match without regard to case, and the first of several equal entries decides. A switch
// that is not in the table counts as taking no value.
bool TakesValue(const std::vector<SwitchSpec>& specs, const std::u16string& name) {
  const std::u16string folded = bwpre::FoldedName(name.c_str());
  for (const SwitchSpec& spec : specs) {
    if (spec.folded == folded) return spec.takesValue;
  }
  return false;
}

void StoreItemText(SprValue* slot, const std::u16string& text) {
  SprValue value = OwnedText(text.c_str());
  // The slot may still hold the value of an earlier switch with the same name, so that is released
  // first.
  SprValueRelease(slot);
  SprValueMoveInto(slot, &value);
}

}  // namespace

std::vector<SprCommandLineItem> SprSplitCommandLine(std::u16string_view line) {
  std::vector<SprCommandLineItem> items;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsItemBlank(line[at])) ++at;
    if (at == line.size()) break;
    SprCommandLineItem item;
    // Noted before the quotes are removed, so an item written as "/x" inside quotes is plain text
    // and not a switch.
    item.switchMarked = line[at] == kSwitchMark;
    bool quoted = false;
    // Quotes are dropped wherever they stand and only suspend splitting at blanks: /f:"a b" c
    // gives the items /f:a b and c. An unclosed quote extends to the end of the line, and an empty
    // pair still yields an empty item.
    for (; at < line.size() && (quoted || !IsItemBlank(line[at])); ++at) {
      if (line[at] == kQuote) {
        quoted = !quoted;
      } else {
        item.text.push_back(line[at]);
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}

void SprParseCommandLine(const SprValue* text, const SprValue* table, SprValue* result) {
  const std::u16string line = ValueText(text);
  const std::vector<SwitchSpec> specs = ReadSwitchTable(table);
  const std::vector<SprCommandLineItem> items = SprSplitCommandLine(line);

  // The answer is built apart from result, so an error on the way leaves the caller's value
  // unchanged.
  SprValue answer = SprEmptyValue;
  SprArrayInit(&answer.payload);
  answer.tag = kSprOwnedRecordTag;
  try {
    int32_t plainCount = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const SprCommandLineItem& item = items[i];
      // The search starts behind the slash. In /out=a:b the separator is at 4, so the name is
      // "out" and the value "a:b". Without a separator the length exceeds the text and substr
      // stops at its end.
      const size_t nameEnd = item.text.find_first_of(u":=", 1);
      const std::u16string name = item.switchMarked ? item.text.substr(1, nameEnd - 1) : u"";
      // Plain items are numbered from 1 in order of appearance. A lone slash, or one directly
      // followed by a separator, has no name and is stored here too.
      if (name.empty()) {
        StoreItemText(SprArraySlotAt(&answer, ++plainCount), item.text);
        continue;
      }
      SprValue key = OwnedText(name.c_str());
      SprValue* slot = SprArraySlotFor(&answer, &key);
      SprValueRelease(&key);
      // Such a switch is stored as True, and any text after its separator is ignored.
      if (!TakesValue(specs, name)) {
        SprValueRelease(slot);
        slot->tag = kSprBooleanTag;
        slot->payload = {};
        slot->payload.u8 = 1;
        continue;
      }
      if (nameEnd != std::u16string::npos) {
        StoreItemText(slot, item.text.substr(nameEnd + 1));
      } else if (i + 1 < items.size()) {
        // The next item is taken as the value even if it starts with a slash, and advancing i
        // keeps it from being handled again as an item.
        StoreItemText(slot, items[++i].text);
      } else {
        StoreItemText(slot, u"");
      }
    }
  } catch (...) {
    SprValueRelease(&answer);
    throw;
  }
  SprValueRelease(result);
  SprValueMoveInto(result, &answer);
}
