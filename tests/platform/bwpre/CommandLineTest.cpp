// The run time's own "ParseCommandLine": items, quotes, switches with and
// without values, found by name like a library function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuntimeTestValues.h"
#include "bwpre/CommandLine.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"

namespace {

namespace bt = bwpretest;

// One row of the switch table. In the table used here, option 0 marks a switch that just answers
// True and option 1 a switch that takes a value.
struct SwitchEntry {
  const char16_t* name;
  int32_t option;
};

// The table {1: {Name, Option}, 2: ...}.
SprValue MakeSwitchTable(const std::vector<SwitchEntry>& switches) {
  SprValue table = SprEmptyValue;
  SprArrayInit(&table.payload);
  table.tag = kSprOwnedRecordTag;
  int32_t index = 0;
  for (const SwitchEntry& s : switches) {
    // Numbering starts at 1. The entry is filled completely before the next slot of the table is
    // asked for, so its pointer need not survive the table's growth.
    SprValue* entry = SprArraySlotAt(&table, ++index);
    SprArrayInit(&entry->payload);
    entry->tag = kSprOwnedRecordTag;
    // The keys only serve to find the slots and are released at the end of each round. The name
    // and option are moved into the record, which then owns them, so they get no holder.
    bt::Released nameKey(bt::Text(u"Name"));
    bt::Released optionKey(bt::Text(u"Option"));
    SprValue name = bt::Text(s.name);
    SprValue option = bt::Long(s.option);
    SprValueMoveInto(SprArraySlotFor(entry, &nameKey.value), &name);
    SprValueMoveInto(SprArraySlotFor(entry, &optionKey.value), &option);
  }
  return table;
}

// The answer as "key=value" lines in member order: number keys as digits,
// True as "T".
std::vector<std::u16string> ParsedMembers(const SprValue& record) {
  std::vector<std::u16string> lines;
  for (const SprRecordEntry* at = SprArrayFirst(&record.payload); at; at = SprArrayNext(at)) {
    const SprValue* key = SprCursorKey(at);
    const SprValue* value = SprCursorValue(at);
    std::u16string line;
    if (SprTypeOf(key->tag) == kSprTypeString) {
      line = bt::TextOf(*key);
    } else {
      for (char c : std::to_string(SprToInteger(key))) line.push_back(static_cast<char16_t>(c));
    }
    line += u"=";
    // Any Boolean prints as T, whatever its value, and a value of another type must be text,
    // because TextOf reads its block.
    line += SprTypeOf(value->tag) == kSprTypeBoolean ? u"T" : bt::TextOf(*value);
    lines.push_back(line);
  }
  return lines;
}

const std::vector<SwitchEntry> kParserTable = {{u"P", 0}, {u"AC", 1}, {u"HLINK", 1}, {u"WS", 1}};

TEST(CommandLine, ItemsSwitchesAndValuesComeInCommandLineOrder) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> members;
  };
  // Switch names match in any case, but the answer keeps the spelling typed: HLINK and hlink
  // become two members, and a repeated HLINK replaces its value in its first place. Switches do
  // not use up item numbers, so "/p first" gives item 1. A switch that takes a value accepts the
  // next item even if it starts with a slash, and gets empty text at the end of the line. An
  // unlisted switch answers True and drops its value; a quoted "/P" is an item.
  const Case cases[] = {
      {u"a.bdd  b.bdd", {u"1=a.bdd", u"2=b.bdd"}},
      {u"\"C:\\my files\\a.bdd\" \"\" x", {u"1=C:\\my files\\a.bdd", u"2=", u"3=x"}},
      {u"/p first", {u"p=T", u"1=first"}},
      {u"/AC:macro x", {u"AC=macro", u"1=x"}},
      {u"/ws=3", {u"ws=3"}},
      {u"/HLINK a/b c", {u"HLINK=a/b", u"1=c"}},
      {u"/HLINK /x", {u"HLINK=/x"}},
      {u"/AC", {u"AC="}},
      {u"/UNKNOWN:7 z", {u"UNKNOWN=T", u"1=z"}},
      {u"/ \"/P\"", {u"1=/", u"2=/P"}},
      {u"/HLINK a /hlink b /HLINK c", {u"HLINK=c", u"hlink=b"}},
      {u"", {}},
  };
  bt::Released table(MakeSwitchTable(kParserTable));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
    bt::Released text(bt::Text(c.line));
    bt::Released result(SprEmptyValue);
    SprParseCommandLine(&text.value, &table.value, &result.value);
    ASSERT_EQ(SprTypeOf(result.value.tag), kSprTypeRecord);
    EXPECT_EQ(ParsedMembers(result.value), c.members);
  }
}

TEST(CommandLine, ATableThatIsNoRecordIsATypeMismatch) {
  bt::Released text(bt::Text(u"/P"));
  bt::Released notATable(bt::Long(1));
  bt::Released result(SprEmptyValue);
  try {
    SprParseCommandLine(&text.value, &notATable.value, &result.value);
    FAIL() << "no error raised";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrTypeMismatch);
  }
  SprClearErrorState();
}

TEST(CommandLine, TheFunctionIsFoundByNameAfterTheLibraries) {
  bt::Released table(MakeSwitchTable(kParserTable));
  bt::Released text(bt::Text(u"one /P"));
  bt::Released call(SprEmptyValue);
  bt::Released name(bt::Text(u"parsecommandline"));
  SprFrameEnter(&call.value, static_cast<const SprTextBlock*>(name.value.payload.ptr));
  // Makes room for two arguments and yields the index of the first. The frame refers to them by
  // that index and their count, so text and table must lie next to each other in call order.
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 2);
  SprValueCopy(SprStackAt(&SprValueStack, first), &text.value);
  SprValueCopy(SprStackAt(&SprValueStack, first + 1), &table.value);
  SprArgFrame frame{first, 2, 0, 0};
  bt::Released result(SprEmptyValue);
  const SprCallRequest request{&result.value, &frame};
  SprFrameCall(&call.value, &request);
  // Takes the stack back to where the arguments began. They were copies, so the holders above
  // still release their own values, and the result is read only after the arguments are gone.
  SprStackUnwind(&SprValueStack, first);
  EXPECT_EQ(ParsedMembers(result.value), (std::vector<std::u16string>{u"1=one", u"P=T"}));
}

}  // namespace
