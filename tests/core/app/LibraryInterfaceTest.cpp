// The library interface object as the drawing component uses it.
#include <gtest/gtest.h>

#include <vector>

#include "BWAPLIBCustomIF.h"
#include "CommandLayer.h"
#include "CommandService.h"
#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "KeyAssignment.h"
#include "KeyAssignmentSets.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

// Creates the library interface object through its runtime class, as a client would, and calls the
// interfaces it answers: key translation, status bar items, and the relay with the command
// service. The fixture holds the one reference that keeps the object alive, and Query hands out
// pointers borrowed from it. Handlers that run note their command in this list, which SetUp
// empties because it is shared by the tests.
std::vector<uint32_t> ran;
int Record(uint32_t command) {
  ran.push_back(command);
  return shared::kCommandDone;
}

class LibraryInterface : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ran.clear();
    object_ = static_cast<CBWAPLIBCustomIF*>(RUNTIME_CLASS(CBWAPLIBCustomIF)->CreateObject());
    ASSERT_NE(object_, nullptr);
  }
  void TearDown() override {
    // Gives up the reference from CreateObject; no pointer from Query may be used after this.
    object_->ExternalRelease();
    core::RemoveKeyAssignmentSets();
    core::CommandLayerCleanup();
    CoreTest::TearDown();
  }

  // The reference that the query adds is released at once, so the pointer returned is borrowed:
  // callers must not release it, and it lives as long as the fixture's object_.
  template <typename Interface>
  Interface* Query(const IID& iid) {
    void* answered = nullptr;
    EXPECT_EQ(object_->ExternalQueryInterface(&iid, &answered), S_OK);
    object_->ExternalRelease();
    return static_cast<Interface*>(answered);
  }

  CBWAPLIBCustomIF* object_ = nullptr;
};

TEST_F(LibraryInterface, TranslateKeyNormalisesTheKeyAndLooksTheModifiedWordUp) {
  const shared::CommandTableEntry entries[] = {{101, &Record}, {102, &Record}, {103, &Record}};
  core::AddStandInCommandHandlers(entries);
  // A key word has the modifiers in the high byte and the key code in the low one: (2 << 8) | 220
  // is 732. Command and status follow it.
  core::InstallKeyAssignmentSet(
      30, {{(2 << 8) | 220, 101, 0x41101}, {189, 102, 0x41201}, {(1 << 8) | 35, 103, 0x41202}});
  core::SelectKeyAssignmentSet(30);
  EXPECT_EQ(core::ReadKeyAssignmentSetNumber(), 30);
  auto* keys = Query<shared::IKeyAssignment>(shared::IID_IKeyAssignment);
  struct Case {
    LONG key;
    LONG modifiers;
    LONG status;
    LONG command;
  };
  // Keys 226, 223 and 47 are looked up as 220, 189 and 35. So 226 with modifier 2 becomes 732 and
  // finds command 101, while 226 without a modifier becomes 220, which is not in the set.
  const Case cases[] = {{226, 2, 0x41101, 101},
                        {223, 0, 0x41201, 102},
                        {47, 1, 0x41202, 103},
                        {220, 2, 0x41101, 101},
                        {226, 0, static_cast<LONG>(0x80041230), -1},
                        {65, 4, static_cast<LONG>(0x80041230), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The 555 is a marker: a key that is not found must overwrite it with -1, not leave it as it
    // was.
    LONG command = 555;
    EXPECT_EQ(keys->TranslateKey(c.key, c.modifiers, &command), c.status);
    EXPECT_EQ(command, c.command);
  }
  // Translating a key also runs its command: the four keys found ran theirs in order, the two
  // others ran nothing.
  EXPECT_EQ(ran, (std::vector<uint32_t>{101, 102, 103, 101}));
}

TEST_F(LibraryInterface, StatusBarItemsSetCaptionAndColours) {
  FakeScriptObject element, controls, bar;
  element.Property(u"Caption", coretest::TextValue(u""));
  element.Property(u"Ambient", shared::ScriptValue());
  element.Property(u"ForeColor", coretest::LongValue(0));
  element.Property(u"Visible", shared::ScriptValue());
  controls.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    // For any other name the result stays untouched, which is how an unknown element looks to the
    // caller.
    if (coretest::TextOf(*args[0]) == u"Guidance") element.ToObjectValue(result);
  });
  bar.ObjectProperty(u"Controls", &controls);
  bar.On(u"Refresh", [](const std::vector<const SprValue*>&, SprValue*) {});
  RegisteredGlobal global(u"StatusBar", &bar);
  auto* items = Query<core::IStatusBarItems>(shared::IID_IStatusBarItems);
  const shared::CScriptString name(u"Guidance");
  const shared::CScriptString caption(u"始点");
  struct Case {
    LONG colour;
    std::vector<std::u16string> puts;
  };
  // A colour of -1 puts Ambient but no ForeColor, -2 leaves both alone, and a real colour puts
  // both. Visible comes last in each case, and the order is part of the check.
  const Case cases[] = {
      {-1, {u"CAPTION", u"AMBIENT", u"VISIBLE"}},
      {-2, {u"CAPTION", u"VISIBLE"}},
      {0xFF, {u"CAPTION", u"AMBIENT", u"FORECOLOR", u"VISIBLE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    element.puts.clear();
    EXPECT_EQ(items->SetItem(&name, &caption, c.colour), S_OK);
    EXPECT_EQ(element.puts, c.puts);
  }
  // These are the values after the last case: with the colour 0xFF, Ambient has been turned off.
  EXPECT_EQ(element.Get(u"Ambient").payload.u8, 0);
  EXPECT_EQ(element.Get(u"ForeColor").payload.i32, 0xFF);
  EXPECT_EQ(coretest::TextOf(element.Get(u"Caption")), u"始点");
  // Without a caption, and for an unknown element, nothing else changes.
  element.puts.clear();
  EXPECT_EQ(items->SetItem(&name, nullptr, -2), S_OK);
  EXPECT_EQ(element.puts, std::vector<std::u16string>{u"VISIBLE"});
  const shared::CScriptString unknown(u"Nothing");
  EXPECT_EQ(items->SetItem(&unknown, &caption, 0xFF), S_OK);
  // The one put counted is the VISIBLE of the call before; the unknown name added none although
  // the call answers S_OK.
  EXPECT_EQ(element.puts.size(), 1u);

  IUnknown* control = nullptr;
  EXPECT_EQ(items->GetItemControl(&name, &control), S_OK);
  EXPECT_EQ(control, static_cast<IUnknown*>(&element));
  // The control comes with a reference of its own, which the caller has to release.
  control->Release();
  EXPECT_EQ(items->GetItemControl(&unknown, &control), S_OK);
  // The variable still held the earlier control, so null here proves that the call clears it for
  // an unknown name.
  EXPECT_EQ(control, nullptr);
  EXPECT_EQ(items->Refresh(), S_OK);
  EXPECT_EQ(bar.CallsOf(u"Refresh").size(), 1u);
}

// The sink lives on the test's stack, so the counts are fixed numbers and Release never deletes.
// CallForClient mixes handle and code into its answer, which shows that both arrive in the right
// places.
class Sink final : public core::IHostCommandSink {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  LONG Notify(LONG, void*, void*) override { return 0; }
  LONG CallForClient(LONG handle, LONG code, void*, void*) override { return handle * 100 + code; }
};

// Without a sink the relay answers -1. With one, handle 4 and code 3 come back as 4 * 100 + 3 =
// 403.
TEST_F(LibraryInterface, TheRelayReachesTheSinkTheServiceRegistered) {
  auto* relay = Query<shared::ICommandRelay>(shared::IID_ICommandRelay);
  auto* service = Query<core::ICommandService>(shared::IID_ICommandService);
  EXPECT_EQ(relay->Relay(4, 3, nullptr, nullptr), -1);
  Sink sink;
  EXPECT_EQ(service->Request(core::kServiceRegisterSink, &sink, nullptr), 0);
  EXPECT_EQ(relay->Relay(4, 3, nullptr, nullptr), 403);
  // The sink must be released before it goes out of scope; the -1 that follows shows that the
  // relay no longer reaches it.
  EXPECT_EQ(service->Request(core::kServiceReleaseSink, nullptr, nullptr), 0);
  EXPECT_EQ(relay->Relay(4, 3, nullptr, nullptr), -1);
}

}  // namespace
