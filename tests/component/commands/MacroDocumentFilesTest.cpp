// The document file commands of the macros: what they hand to the core's
// file functions on the host's script object, the names and formats they
// complete, the confirmations of a save and the backup options.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DravControlApp.h"
#include "DravDocFile.h"
#include "DravEvents.h"
#include "HostObjectSite.h"
#include "MacroCommandTestSupport.h"
#include "RecordingScriptObject.h"
#include "RouteEventSink.h"
#include "bwdoc/DocProp.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"

namespace {

using bindingtest::RecordedCall;

class DocumentFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kMacroValueClassesRegistered);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    doc_ = new CDravDoc;
    doc_->InitializeData();
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    object_->SetClientSite(&site_);
    sink_ = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
    sink_->onEvent = [this](DISPID id) {
      if (id == kEventWaitGuidance) log_.push_back(sink_->events.back().args[0].lVal ? u"1" : u"0");
    };
    commands_ = MacroCommandsOf(doc_);
    ASSERT_NE(commands_, nullptr);
    TheDravApp().SetHostScriptObject(&host_);
    for (const char16_t* name :
         {u"xbwLoad", u"xbwLoadFormat", u"AMAC_ExecuteAutoMacro", u"xbwSaveAs", u"xbwSaveText",
          u"xbwSaveArea", u"xbwInsertDocumentText"}) {
      host_.handlers[name] = [this, name](const RecordedCall&, SprValue*) {
        log_.push_back(name);
        if (failing_ == name) SprRaiseError(SprErrIllegalCall);
      };
    }
  }
  void TearDown() override {
    TheDravApp().SetHostScriptObject(nullptr);
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    sink_->Release();
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    CoUninitialize();
  }

  uint32_t Run(int32_t number, std::vector<MacroArgValue> values,
               MacroCommandResult** kept = nullptr) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands_->Execute(number, args, result); });
    args->Release();
    if (kept) {
      *kept = result;
    } else {
      result->Release();
    }
    return code;
  }
  const RecordedCall* Call(const std::u16string& name) const {
    for (const RecordedCall& call : host_.calls) {
      if (call.name == name) return &call;
    }
    return nullptr;
  }
  static std::u16string Text(const shared::ScriptValue& value) {
    shared::CScriptString holder;
    value.ToScriptString(holder);
    return holder.Text() ? std::u16string(holder.Text()) : std::u16string();
  }
  // The messages of the inquiries asked so far.
  std::vector<LONG> Inquiries() const {
    std::vector<LONG> messages;
    for (const RouteEvent& event : sink_->events) {
      if (event.id == kEventXbwInquire) messages.push_back(event.args[0].lVal);
    }
    return messages;
  }
  static bool IsMissing(const shared::ScriptValue& value) {
    return shared::TypeOfTag(value.tag) == shared::ScriptType::Empty;
  }

  HostObjectStandIn container_{nullptr};
  ExtendedControlSite site_{&container_};
  CDravDoc* doc_ = nullptr;
  IOleObject* object_ = nullptr;
  RouteEventSink* sink_ = nullptr;
  DWORD cookie_ = 0;
  CMacroCommandSet* commands_ = nullptr;
  bindingtest::RecordingScriptObject host_;
  std::vector<std::u16string> log_;
  std::u16string failing_;
};

TEST_F(DocumentFilesTest, SaveAsCompletesTheNameAndTheFormat) {
  const MacroArgValue missing;
  const struct {
    const char16_t* name;
    MacroArgValue code;
    const char16_t* file;  // null: refused with 0x2020BE9
    const char16_t* format;
  } cases[] = {
      {u"a.txt", int32_t{0}, u"a.BDD", u"DravikV9.0"},
      {u"a.bdtc", missing, u"a.bdtc", u"DravikV9.0CompressTemplate"},
      {u"a", missing, u"a.BDD", u"DravikV9.0"},
      {u"b.TXT", int32_t{311}, u"b.BUD", u"DravikV3.1Template"},
      {u"c.dxf", missing, u"c.dxf", u"DXF"},
      {u"a.doc", missing, nullptr, nullptr},
      {u"a.", missing, nullptr, nullptr},
      {u"a.BDD", int32_t{2}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    host_.ForgetCalls();
    const uint32_t code = Run(631, {c.name, missing, missing, missing, c.code});
    if (!c.file) {
      EXPECT_EQ(code, 0x2020BE9u);
      EXPECT_TRUE(host_.calls.empty());
      continue;
    }
    ASSERT_EQ(code, 0u);
    const RecordedCall* call = Call(u"xbwSaveAs");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->args.size(), 8u);
    EXPECT_EQ(Text(call->args[0]), c.file);
    EXPECT_EQ(Text(call->args[5]), c.format);
    EXPECT_TRUE(IsMissing(call->args[3]));
    EXPECT_EQ(shared::TypeOfTag(call->args[7].tag), shared::ScriptType::Object);
  }
}

TEST_F(DocumentFilesTest, SaveTextWritesTheTextExtension) {
  ASSERT_EQ(Run(637, {u"memo.BDD"}), 0u);
  const RecordedCall* call = Call(u"xbwSaveText");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 6u);
  EXPECT_EQ(Text(call->args[0]), u"memo.TXT");
  EXPECT_EQ(Text(call->args[3]), u"Text");
  EXPECT_EQ(Run(637, {}), 0x2020BECu);
}

TEST_F(DocumentFilesTest, LoadRunsTheAutoMacroOnlyAfterALoadThatReturned) {
  ASSERT_EQ(Run(472, {u"plan"}), 0u);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"1", u"xbwLoad", u"0", u"1",
                                               u"AMAC_ExecuteAutoMacro", u"0"}));
  const RecordedCall* load = Call(u"xbwLoad");
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->args.size(), 8u);
  EXPECT_EQ(Text(load->args[0]), u"plan.BDD");
  EXPECT_TRUE(IsMissing(load->args[1]));
  EXPECT_EQ(shared::TypeOfTag(load->args[6].tag), shared::ScriptType::Long);
  EXPECT_EQ(load->args[6].ToLong(), 4);
  EXPECT_EQ(shared::TypeOfTag(load->args[7].tag), shared::ScriptType::Object);
  const RecordedCall* macro = Call(u"AMAC_ExecuteAutoMacro");
  ASSERT_NE(macro, nullptr);
  ASSERT_EQ(macro->args.size(), 2u);
  EXPECT_EQ(macro->args[0].ToLong(), 5);
  EXPECT_EQ(shared::TypeOfTag(macro->args[1].tag), shared::ScriptType::Boolean);
  EXPECT_EQ(macro->args[1].ToLong(), 0);

  // A load the core refuses: its error reaches the macro, the guidance is
  // taken away and no auto macro runs.
  log_.clear();
  host_.ForgetCalls();
  failing_ = u"xbwLoad";
  EXPECT_NE(Run(472, {u"plan"}), 0u);
  EXPECT_EQ(log_, (std::vector<std::u16string>{u"1", u"xbwLoad", u"0"}));
  EXPECT_EQ(Call(u"AMAC_ExecuteAutoMacro"), nullptr);
  failing_.clear();
  host_.ForgetCalls();
  EXPECT_EQ(Run(472, {u"a."}), 0u);
  ASSERT_NE(Call(u"xbwLoad"), nullptr);
  EXPECT_EQ(Text(Call(u"xbwLoad")->args[0]), u"a.BDD") << "no second dot";
}

TEST_F(DocumentFilesTest, LoadFormatWithNothingToLoadCallsNothing) {
  const MacroArgValue missing;
  EXPECT_EQ(Run(474, {u"x", missing, int32_t{0}, missing, int32_t{0}, int32_t{0}}), 0u);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(Run(474, {u"x", missing, int32_t{0}, missing, int32_t{1}}), 0u);
  const RecordedCall* call = Call(u"xbwLoadFormat");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 6u);
  EXPECT_EQ(Text(call->args[0]), u"x.BDD");
  EXPECT_EQ(call->args[2].ToLong(), 0);
  EXPECT_NE(call->args[3].ToLong(), 0);
}

TEST_F(DocumentFilesTest, APresentTargetIsOverwrittenOnlyWhenTheUserSaysSo) {
  const std::string path = "p79_present.DXF";
  { std::ofstream(path) << "x"; }
  // The overwrite question's default answer (6) ends the save quietly.
  EXPECT_EQ(Run(629, {u"p79_present.dxf"}), 0u);
  EXPECT_EQ(Call(u"xbwSaveArea"), nullptr);
  ASSERT_EQ(Inquiries(), (std::vector<LONG>{0x2020E69}));
  std::remove(path.c_str());
  // Without the file the save goes on; the read-only question's default
  // (5) lets it.
  EXPECT_EQ(Run(629, {u"p79_present.dxf", int32_t{1}}), 0u);
  EXPECT_EQ(Inquiries(), (std::vector<LONG>{0x2020E69, 0x2021127}));
  const RecordedCall* call = Call(u"xbwSaveArea");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(Text(call->args[0]), u"p79_present.DXF");
  EXPECT_EQ(Text(call->args[5]), u"DXF");
}

TEST_F(DocumentFilesTest, BackupOptionsAreCheckedBeforeAnythingIsSent) {
  EXPECT_EQ(Run(32, {int32_t{1}, int32_t{0}, int32_t{1}, int32_t{200}}), 0x2020BE9u);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_EQ(Run(32, {int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Run(32, {int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{2}}), 0x2020BE9u);
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(DocumentFilesTest, BackupOptionsKeepWhatIsOmittedAndReadByName) {
  const int32_t stored[] = {1, 2, 1, 30, 5};
  std::vector<int32_t> written;
  host_.handlers[u"Drav_OldMacIF"] = [&](const RecordedCall& call, SprValue*) {
    // The core fills the caller's record through the reference.
    auto* record =
        static_cast<shared::ScriptValue*>(const_cast<SprValue*>(SprValueResolve(&call.args[1])));
    for (int32_t key = 1; key <= 5; ++key) {
      const shared::ScriptArg keyArg = shared::ScriptArg::InitLong(key);
      const shared::ScriptArg* keys[] = {&keyArg};
      if (call.args[0].ToLong() == 50) {
        shared::SetRecordMember(record, shared::ScriptArg::InitLong(stored[key - 1]), 1, keys);
      } else {
        shared::OwnedScriptValue value;
        written.push_back(shared::GetRecordMember(*record, &value, 1, keys) ? value.ToLong() : -1);
      }
    }
  };
  const MacroArgValue missing;
  ASSERT_EQ(Run(32, {int32_t{0}, missing, missing, int32_t{120}}), 0u);
  EXPECT_EQ(written, (std::vector<int32_t>{0, 2, 1, 120, 5}));
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(320, {}, &result), 0u);
  const char16_t* names[] = {u"保存時バックアップ", u"自動バックアップ", u"確認",
                             u"バックアップ間隔", u"操作を止めてから"};
  const int32_t reported[] = {1, 0, 1, 30, 5};
  ASSERT_EQ(result->ArrayElements().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const std::vector<MacroSubscript> at{std::u16string(names[i])};
    ASSERT_EQ(result->ArrayElements().count(at), 1u) << i;
    EXPECT_EQ(std::get<int32_t>(result->ArrayElements().at(at).value), reported[i]) << i;
  }
  result->Release();
}

TEST_F(DocumentFilesTest, DocumentFileNameSelectors) {
  EXPECT_EQ(Run(1426, {int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(1426, {int32_t{1}}), 0u);
  EXPECT_EQ(Run(631, {}), 0x2020CC5u) << "a new document has no file to save to";
}

TEST_F(DocumentFilesTest, InformationNamesItsSeventeenItemsInOrder) {
  HDOCPROP own = doc_->GetFile()->GetDocumentProperties();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(DocPropSetText(own, 29, u"plan.BDD"), 0);
  ASSERT_EQ(DocPropSetDuration(own, 12, {1, 2, 3, 4}), 0);
  ASSERT_EQ(DocPropSetDate(own, 10, {2026, 12, 4, 9, 5, 7}), 0);
  ASSERT_EQ(DocPropSetNumber(own, 33, 12), 0);
  const MacroArgValue missing;
  ASSERT_EQ(Run(182, {missing, MacroArgValue(MacroArgValue::Array{
                                   MacroArgValue(MacroArgValue::Array{u"見出し", u"計画"})})}),
            0u);
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(342, {}, &result), 0u);
  const char16_t* names[] = {u"ファイル名",   u"ディレクトリ名", u"作成者",     u"作成日付",
                             u"作成時刻",     u"見出し",         u"キーワード", u"前回更新者",
                             u"前回更新日付", u"前回更新時刻",   u"更新回数",   u"総編集時間",
                             u"前回印刷日付", u"前回印刷時刻",   u"用紙サイズ", u"総ページ数",
                             u"現在編集者"};
  auto at = [&](int32_t k, int32_t j) {
    const std::vector<MacroSubscript> key{k, j};
    const auto found = result->ArrayElements().find(key);
    return found == result->ArrayElements().end() ? std::u16string(u"<none>")
                                                  : std::get<std::u16string>(found->second.value);
  };
  ASSERT_EQ(result->ArrayElements().size(), 34u);
  for (int32_t k = 1; k <= 17; ++k) EXPECT_EQ(at(k, 1), names[k - 1]) << k;
  EXPECT_EQ(at(1, 2), u"plan.BDD");
  EXPECT_EQ(at(2, 2), u"") << "an item not present";
  EXPECT_EQ(at(4, 2), u"2026/12/04");
  EXPECT_EQ(at(5, 2), u"9:05:07");
  EXPECT_EQ(at(6, 2), u"計画") << "the title 182 wrote";
  EXPECT_EQ(at(11, 2), u"12");
  EXPECT_EQ(at(12, 2), u"93784") << "1 day 2 h 3 min 4 s in seconds";
  result->Release();
  EXPECT_EQ(Run(182, {}), 0x2020BECu);
}

TEST_F(DocumentFilesTest, InformationOfAProtectedFileIsLeftAlone) {
  BwDocProbe().Reset();
  BwDocProbe().PlanFailure("DocPropOpen", 1);
  EXPECT_EQ(Run(182, {u"other.BDD", MacroArgValue(MacroArgValue::Array{
                                        MacroArgValue(MacroArgValue::Array{u"見出し", u"x"})})}),
            0u);
  for (const auto& call : BwDocProbe().Calls()) EXPECT_NE(call.entry, "DocPropSetText");
  BwDocProbe().Reset();
  BwDocProbe().PlanFailure("DocPropOpen", -11);
  EXPECT_EQ(Run(182, {u"other.BDD", MacroArgValue(MacroArgValue::Array{})}), 0x2020CC8u);
  BwDocProbe().Reset();
}

}  // namespace
