// The old-macro library as a macro of the older dialect meets it: its
// names and their argument limits, a call run in the first outside library
// that knows the name, an unknown name answering Empty; and the old-macro
// settings interface DRAV_OLDMACIF.
#include <gtest/gtest.h>

#include "AppLibraryState.h"
#include "ApplicationSettings.h"
#include "DialogValueRecord.h"
#include "MacroEngineHost.h"
#include "MacroHostingTestSupport.h"
#include "OldMacroLibrary.h"
#include "RecordStoreSupport.h"
#include "SystemMacroStore.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"

namespace oldmacrotest {

using core::CDravLibraryObject;
using shared::ScriptArg;

class OldMacroLibrary : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseClassRegistry();
    ASSERT_EQ(Run(u"DRAV_GETDRAVLIBRARY", {}, &libraryValue), 0);
    library = libraryValue.GetObject();
    ASSERT_NE(library, nullptr);
    recorder.Clear();
  }
  void TearDown() override {
    if (library) library->Release();
    libraryValue.Clear();
    libraryValue.SetEmpty();
    core::ReleaseApplicationRecords();
    MacroHostingTest::TearDown();
  }
  // Calls an old name with count long arguments; the run-time error code,
  // 0 when none.
  int32_t CallOld(const char16_t* name, int count, shared::OwnedScriptValue* result) {
    std::vector<ScriptArg> args(static_cast<size_t>(count), ScriptArg::InitLong(1));
    std::vector<const ScriptArg*> list;
    for (const ScriptArg& arg : args) list.push_back(&arg);
    try {
      shared::CallMethodByName(library, name, result, static_cast<uint32_t>(list.size()),
                               list.data());
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }
  // DRAV_OLDMACIF(code, value) on a variable holding value.
  int32_t Settings(int32_t code, shared::ScriptValue& variable) {
    return Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(code), ScriptArg::InitByRef(&variable)});
  }

  shared::OwnedScriptValue libraryValue;
  IScriptObject* library = nullptr;
};

// The names and their largest argument counts as the older dialect lists
// them: one more argument is refused by the argument check.
TEST_F(OldMacroLibrary, TheOldNamesTakeUpToTheirListedArguments) {
  EXPECT_EQ(core::OldMacroLibraryDescriptor().memberCount, 144u);
  struct Case {
    const char16_t* name;
    int most;
  };
  const Case cases[] = {
      {u"ACTIVESCREEN", 1}, {u"COORDINATELENGTHUNIT", 8}, {u"DOCUMENTOPTION", 9}, {u"GETPAGE", 0},
      {u"SAVEPAGE", 8},     {u"SLIDEBACKGRADATION", 8},   {u"WARNINGMODE", 1},    {u"PAGE", 1},
      {u"QUIT", 0},         {u"INSERTDOCUMENTPAGE", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.name).size() * 100 + c.most);
    shared::OwnedScriptValue result;
    EXPECT_EQ(CallOld(c.name, c.most, &result), 0);
    shared::OwnedScriptValue refused;
    EXPECT_EQ(CallOld(c.name, c.most + 1, &refused), SprErrWrongArgumentCount);
  }
  EXPECT_EQ(library->GetMemberId(u"NOSUCHOLDNAME"), kSprUnknownMember);
}

// PAGE is known to both outside libraries and runs only in "DravMac";
// QUIT only the old-style library knows; GETPAGE neither: Empty.
TEST_F(OldMacroLibrary, ACallRunsInTheFirstLibraryThatKnowsTheName) {
  recorder.AnswerLong(outside::kDravMacroProgId, u"PAGE", 42);
  shared::OwnedScriptValue page;
  ASSERT_EQ(CallOld(u"page", 1, &page), 0);
  EXPECT_EQ(page.ToLong(), 42);
  shared::OwnedScriptValue quit;
  ASSERT_EQ(CallOld(u"QUIT", 0, &quit), 0);
  shared::OwnedScriptValue unknown;
  ASSERT_EQ(CallOld(u"GETPAGE", 0, &unknown), 0);
  EXPECT_EQ(SprTypeOf(unknown.tag), static_cast<uint32_t>(kSprTypeEmpty));
  EXPECT_EQ(recorder.Log(), u"BW.DravMacro.3.PAGE(1)\nBw.PrOldStyleFunction.1.QUIT()\n");
}

// The library object made through its run-time class is the process's
// library object: DRAV_GETDRAVLIBRARY answers it, with its outside
// libraries taken on that first request; a second one made so stays
// apart and goes with its last reference.
TEST_F(OldMacroLibrary, AnObjectMadeByItsClassBecomesTheLibraryObject) {
  core::DestroyDravLibrary();
  ASSERT_EQ(core::DravLibrary(), nullptr);
  auto* made =
      static_cast<core::CDravLibraryObject*>(RUNTIME_CLASS(CDravLibraryObject)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(core::DravLibrary(), made);
  auto* second =
      static_cast<core::CDravLibraryObject*>(RUNTIME_CLASS(CDravLibraryObject)->CreateObject());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(core::DravLibrary(), made);
  second->ExternalRelease();

  shared::OwnedScriptValue value;
  ASSERT_EQ(Run(u"DRAV_GETDRAVLIBRARY", {}, &value), 0);
  IScriptObject* answered = value.GetObject();
  EXPECT_EQ(answered, &made->m_xScript);
  recorder.AnswerLong(outside::kDravMacroProgId, u"PAGE", 7);
  shared::OwnedScriptValue page;
  const ScriptArg one = ScriptArg::InitLong(1);
  const ScriptArg* args[] = {&one};
  shared::CallMethodByName(answered, u"PAGE", &page, 1, args);
  EXPECT_EQ(page.ToLong(), 7);
  answered->Release();
  made->ExternalRelease();
  core::DestroyDravLibrary();
  EXPECT_EQ(core::DravLibrary(), nullptr);
}

// Codes the interface does not list leave the caller's value as it was.
TEST_F(OldMacroLibrary, UnlistedSettingCodesLeaveTheValue) {
  for (int32_t code : {6, 30, 31, 35, 36, 46}) {
    SCOPED_TRACE(code);
    shared::OwnedScriptValue variable;
    variable.SetLong(1234);
    EXPECT_EQ(Settings(code, variable), 0);
    EXPECT_EQ(SprTypeOf(variable.tag), static_cast<uint32_t>(kSprTypeLong));
    EXPECT_EQ(variable.ToLong(), 1234);
  }
}

// The value is a required argument: a call with the code alone is refused
// before anything is written.
TEST_F(OldMacroLibrary, ACallWithoutTheValueIsRefused) {
  EXPECT_EQ(static_cast<uint32_t>(Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(4)})),
            kSprRuntimeErrorFacility | SprErrArgumentNotOptional);
}

// 77 sets record 5020's real and saves it at once; 19 reads it back.
TEST_F(OldMacroLibrary, TheFreeLineWidthIsSetSavedAndRead) {
  shared::OwnedScriptValue width;
  width.SetDouble(2.5);
  ASSERT_EQ(Settings(77, width), 0);
  EXPECT_TRUE(coretest::StoredBytes(5020, 1));
  core::ReleaseApplicationRecords();
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(19, read), 0);
  EXPECT_EQ(SprTypeOf(read.tag), static_cast<uint32_t>(kSprTypeDouble));
  EXPECT_DOUBLE_EQ(read.ToReal(), 2.5);
}

// Code 3 writes words 11 and 12 of record 5018 from members 1 and 2,
// saves the record and hands it to the component with code 11; code 4
// reads them back.
TEST_F(OldMacroLibrary, Code3WritesWords11And12AndHandsTheRecordOver) {
  shared::OwnedScriptValue pair;
  pair.InitRecord();
  for (int32_t i : {1, 2}) {
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&pair, ScriptArg::InitLong(70 + i), 1, keys);
  }
  ASSERT_EQ(Settings(3, pair), 0);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 11);
  const std::vector<uint8_t>& block = access.sets.back().bytes;
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadI32LE(&block[40]), 71);
  EXPECT_EQ(shared::ReadI32LE(&block[44]), 72);
  EXPECT_EQ(shared::ReadI32LE(&block[0]), 4);  // word 1 keeps its default
  EXPECT_EQ(coretest::StoredLong(5018, 11), 71);
  EXPECT_EQ(coretest::StoredLong(5018, 12), 72);

  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(4, read), 0);
  shared::OwnedScriptValue second;
  const ScriptArg key = ScriptArg::InitLong(2);
  const ScriptArg* keys[] = {&key};
  ASSERT_EQ(shared::TryGetRecordMember(read, &second, 1, keys), 0);
  EXPECT_EQ(second.ToLong(), 72);
}

// A value kept as 16 bits that does not fit raises the overflow error.
TEST_F(OldMacroLibrary, ASixteenBitValueOutOfRangeRaisesTheOverflowError) {
  shared::OwnedScriptValue kept;
  kept.SetLong(300);
  ASSERT_EQ(Settings(29, kept), 0);
  EXPECT_EQ(core::OldMacroKeptValue(29), 300);
  kept.SetLong(70000);
  EXPECT_EQ(static_cast<uint32_t>(Settings(45, kept)), kSprRuntimeErrorFacility | SprErrOverflow);
}

// The command layer's codes: 51 sets the backup options that are given
// and 50 reads all five back; 76 sets the measure-line input code and 75
// reads it.
TEST_F(OldMacroLibrary, TheBackupOptionsAndTheMeasureLineInputCodeGoBothWays) {
  core::AutoBackupSettings before{};
  core::GetAutoBackupSettings(before);
  shared::OwnedScriptValue options;
  options.InitRecord();
  for (const auto& [index, given] : {std::pair{1, 1}, std::pair{4, 15}}) {
    const ScriptArg key = ScriptArg::InitLong(index);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&options, ScriptArg::InitLong(given), 1, keys);
  }
  ASSERT_EQ(Settings(51, options), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(50, read), 0);
  const int32_t expected[] = {1, before[1], before[2], 15, before[4]};
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    shared::OwnedScriptValue member;
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    ASSERT_EQ(shared::TryGetRecordMember(read, &member, 1, keys), 0);
    EXPECT_EQ(member.ToLong(), expected[i - 1]);
  }
  shared::OwnedScriptValue code;
  code.SetLong(263);
  ASSERT_EQ(Settings(76, code), 0);
  shared::OwnedScriptValue current;
  ASSERT_EQ(Settings(75, current), 0);
  EXPECT_EQ(current.ToLong(), 263);
}

// Member i of an associative array value into member (left empty when
// missing).
void MemberOf(const shared::ScriptValue& array, int32_t i, shared::OwnedScriptValue& member) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  shared::TryGetRecordMember(array, &member, 1, keys);
}

// The four texts of the system-macro file record by their codes: each set
// changes only its own field, and each get answers it.
TEST_F(OldMacroLibrary, TheMacroFileAssignmentsGoByTheirOwnCodes) {
  struct Case {
    int32_t get;
    int32_t set;
    const char16_t* text;
  };
  const Case cases[] = {{11, 12, u"C:\\m\\system.mcr"},
                        {13, 14, u"C:\\m\\menu.mcr"},
                        {41, 42, u"C:\\m\\key.mcr"},
                        {43, 44, u"C:\\m\\toolbox.mcr"}};
  for (const Case& c : cases) {
    shared::OwnedScriptValue text;
    text.InitFromScriptString(shared::CScriptString(c.text));
    ASSERT_EQ(Settings(c.set, text), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.get);
    shared::OwnedScriptValue read;
    read.SetLong(0);
    ASSERT_EQ(Settings(c.get, read), 0);
    EXPECT_EQ(macrotest::TextOf(read), c.text);
  }
  EXPECT_EQ(core::GetMacroAssignments().key.View(), u"C:\\m\\key.mcr");
}

// 21 saves the data array of macro dialog 76 and 20 reads it back.
TEST_F(OldMacroLibrary, TheMacroDialogDataIsSavedAndRead) {
  shared::OwnedScriptValue data;
  data.InitRecord();
  const ScriptArg key = ScriptArg::InitLong(1);
  const ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&data, ScriptArg::InitLong(4711), 1, keys);
  ASSERT_EQ(Settings(21, data), 0);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(20, read), 0);
  shared::OwnedScriptValue first;
  MemberOf(read, 1, first);
  EXPECT_EQ(first.ToLong(), 4711);
}

// 15 asks the component for its page-setup block (code 10) and keeps the
// caller's value.
TEST_F(OldMacroLibrary, Code15AsksTheComponentForThePageSetupBlock) {
  shared::OwnedScriptValue variable;
  variable.SetLong(9);
  ASSERT_EQ(Settings(15, variable), 0);
  ASSERT_EQ(access.gets.size(), 1u);
  EXPECT_EQ(access.gets.front(), 10);
  EXPECT_EQ(variable.ToLong(), 9);
}

// Settings records and shared keys the old-macro codes reach, removed so a
// test starts from a fresh profile and leaves none behind.
void ForgetOldMacroSettings() {
  for (uint16_t id : {22, 161, 162, 163, 164, 165}) {
    RegDeleteTreeW(HKEY_CURRENT_USER, coretest::RecordKey(id).c_str());
  }
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\QiraRule2");
}

class OldMacroSettings : public OldMacroLibrary {
 protected:
  void SetUp() override {
    OldMacroLibrary::SetUp();
    ForgetOldMacroSettings();
  }
  void TearDown() override {
    ForgetOldMacroSettings();
    core::GetMacroEngineHost().pendingCommand = 0;
    OldMacroLibrary::TearDown();
  }
  // A record value whose members 1, 2, ... are the values.
  static void Members(shared::OwnedScriptValue& record, const std::vector<int32_t>& values) {
    record.InitRecord();
    for (size_t i = 0; i < values.size(); ++i) {
      const ScriptArg key = ScriptArg::InitLong(static_cast<int32_t>(i + 1));
      const ScriptArg* keys[] = {&key};
      shared::TrySetRecordMember(&record, ScriptArg::InitLong(values[i]), 1, keys);
    }
  }
  static std::vector<int32_t> MembersOf(const shared::ScriptValue& record, size_t count) {
    std::vector<int32_t> values;
    for (size_t i = 1; i <= count; ++i) {
      shared::OwnedScriptValue member;
      const ScriptArg key = ScriptArg::InitLong(static_cast<int32_t>(i));
      const ScriptArg* keys[] = {&key};
      shared::TryGetRecordMember(record, &member, 1, keys);
      values.push_back(member.ToLong());
    }
    return values;
  }
  static std::optional<int32_t> Stored(uint16_t id, uint16_t field) {
    return coretest::StoredLong(id, field);
  }
};

// 23 builds the rules' word from members 1-22 (1-11 bits 0-10, 12-17 bits
// 16-21, 18-20 bits 24-26, 21 bit 28, 22 bit 29) and 22 answers it; a fresh
// profile answers 0x3F07FF.
TEST_F(OldMacroSettings, TheFuzzySearchRulesAreABitPerFlag) {
  const auto rules = [this] {
    shared::OwnedScriptValue read;
    EXPECT_EQ(Settings(22, read), 0);
    EXPECT_EQ(SprTypeOf(read.tag), static_cast<uint32_t>(kSprTypeLong));
    return static_cast<uint32_t>(read.ToLong());
  };
  EXPECT_EQ(rules(), 0x3F07FFu);
  struct Case {
    int32_t member;
    uint32_t word;
  };
  const Case cases[] = {{1, 0x1},        {11, 0x400},     {12, 0x10000},    {17, 0x200000},
                        {18, 0x1000000}, {20, 0x4000000}, {21, 0x10000000}, {22, 0x20000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    std::vector<int32_t> values(22, 0);
    values[static_cast<size_t>(c.member - 1)] = 1;
    shared::OwnedScriptValue flags;
    Members(flags, values);
    ASSERT_EQ(Settings(23, flags), 0);
    EXPECT_EQ(rules(), c.word);
  }
  // Every member is read: one missing raises and stores nothing.
  shared::OwnedScriptValue short21;
  Members(short21, std::vector<int32_t>(21, 1));
  EXPECT_NE(Settings(23, short21), 0);
  EXPECT_EQ(rules(), 0x20000000u);
}

// Each transformation record: a fresh profile answers its defaults, a put
// changes the members it exchanges and keeps the field beyond them.
TEST_F(OldMacroSettings, TransformationRecordsKeepTheFieldsTheyDoNotExchange) {
  struct Case {
    int32_t get;
    int32_t set;
    uint16_t id;
    std::vector<int32_t> defaults;
  };
  const Case cases[] = {{78, 79, 161, {0, 0, 0, 0, 0, 0, 2, 1}},
                        {73, 74, 162, {0, 0, 1}},
                        {71, 72, 163, {0, 0, 0, 0, 0, 2, 1, 0}},
                        {66, 67, 164, {0, 0, 0, 0, 0, 2, 1, 0, 0}},
                        {69, 70, 165, {0, 0, 0, 0, 0, 2, 1, 0, 1000, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    shared::OwnedScriptValue fresh;
    fresh.InitRecord();
    ASSERT_EQ(Settings(c.get, fresh), 0);
    EXPECT_EQ(MembersOf(fresh, c.defaults.size()), c.defaults);
    // The dialog itself stored the field the macros do not reach.
    const auto beyond = static_cast<uint16_t>(c.defaults.size() + 1);
    {
      core::NumbersRecord<11> record(c.id);
      record.Load();
      record.values[beyond - 1] = 7;
      record.Save();
    }
    std::vector<int32_t> given;
    for (size_t i = 0; i < c.defaults.size(); ++i) given.push_back(static_cast<int32_t>(i + 3));
    shared::OwnedScriptValue put;
    Members(put, given);
    ASSERT_EQ(Settings(c.set, put), 0);
    shared::OwnedScriptValue read;
    read.InitRecord();
    ASSERT_EQ(Settings(c.get, read), 0);
    EXPECT_EQ(MembersOf(read, given.size()), given);
    EXPECT_EQ(Stored(c.id, beyond), 7);
  }
}

// 67 with a member that does not fit 16 bits raises the overflow error to
// the macro and saves nothing.
TEST_F(OldMacroSettings, AShearMemberOutOfRangeRaisesAndSavesNothing) {
  shared::OwnedScriptValue put;
  Members(put, {1, 70000, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(static_cast<uint32_t>(Settings(67, put)), kSprRuntimeErrorFacility | SprErrOverflow);
  EXPECT_FALSE(Stored(164, 1).has_value());
}

// 58 and 59 move field 4 of the trace record alone, as a plain value.
TEST_F(OldMacroSettings, TheTraceValueIsFieldFourAlone) {
  shared::OwnedScriptValue value;
  ASSERT_EQ(Settings(58, value), 0);
  EXPECT_EQ(SprTypeOf(value.tag), static_cast<uint32_t>(kSprTypeShort));
  EXPECT_EQ(value.ToLong(), 3);
  value.SetLong(9);
  ASSERT_EQ(Settings(59, value), 0);
  EXPECT_EQ(Stored(22, 4), 9);
  EXPECT_EQ(Stored(22, 5), 1);
  EXPECT_EQ(Stored(22, 1), 0);
}

// 76 moves a pending measure-line command to the command of the new mode;
// any other pending command stays.
TEST_F(OldMacroSettings, ANewMeasureLineModeMovesAPendingMeasureLineCommand) {
  struct Case {
    int32_t pending;
    int32_t after;
  };
  const Case cases[] = {{1720, 1721}, {2370, 1721}, {1716, 1716}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    core::GetMacroEngineHost().pendingCommand = c.pending;
    shared::OwnedScriptValue mode;
    mode.SetLong(252);
    ASSERT_EQ(Settings(76, mode), 0);
    EXPECT_EQ(core::GetMacroEngineHost().pendingCommand, c.after);
  }
}

// 52 applies the function-key display mode to the function-key bar, keeps
// it as record 5018's 7th word and hands the record over with code 11;
// 32 reads it back.
TEST_F(OldMacroLibrary, TheFunctionKeyModeGoesToTheBarAndTheRecord) {
  shared::OwnedScriptValue mode;
  mode.SetLong(2);
  ASSERT_EQ(Settings(52, mode), 0);
  EXPECT_EQ(core::GetFunctionKeyBarSetting(), 2);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 11);
  ASSERT_EQ(access.sets.back().bytes.size(), 48u);
  EXPECT_EQ(shared::ReadI32LE(&access.sets.back().bytes[24]), 2);
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(32, read), 0);
  EXPECT_EQ(read.ToLong(), 2);
}

// 63 writes the nine values of record 5043 (members 1-3, 8 and 9 16 bits,
// 4-7 32 bits), saves it and tells the component with code 29; 64 reads
// them back in the same widths; a 16-bit member that does not fit raises
// the overflow error.
TEST_F(OldMacroLibrary, TheSecondPaneValuesGoBothWaysInTheirWidths) {
  shared::OwnedScriptValue values;
  values.InitRecord();
  for (int32_t i = 1; i <= 9; ++i) {
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    shared::TrySetRecordMember(&values, ScriptArg::InitLong(100 * i), 1, keys);
  }
  ASSERT_EQ(Settings(63, values), 0);
  ASSERT_FALSE(access.sets.empty());
  EXPECT_EQ(access.sets.back().code, 29);
  const std::vector<uint8_t>& block = access.sets.back().bytes;
  ASSERT_EQ(block.size(), 48u);
  EXPECT_EQ(shared::ReadI16LE(&block[0]), 100);
  EXPECT_EQ(shared::ReadI16LE(&block[4]), 300);
  EXPECT_EQ(shared::ReadI32LE(&block[8]), 400);
  EXPECT_EQ(shared::ReadI32LE(&block[28]), 900);

  core::ReleaseApplicationRecords();
  shared::OwnedScriptValue read;
  ASSERT_EQ(Settings(64, read), 0);
  for (int32_t i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    shared::OwnedScriptValue member;
    MemberOf(read, i, member);
    const bool shortMember = i <= 3 || i >= 8;
    EXPECT_EQ(SprTypeOf(member.tag),
              static_cast<uint32_t>(shortMember ? kSprTypeShort : kSprTypeLong));
    EXPECT_EQ(member.ToLong(), 100 * i);
  }

  const ScriptArg key = ScriptArg::InitLong(8);
  const ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(&values, ScriptArg::InitLong(70000), 1, keys);
  EXPECT_EQ(static_cast<uint32_t>(Settings(63, values)), kSprRuntimeErrorFacility | SprErrOverflow);
}

}  // namespace oldmacrotest
