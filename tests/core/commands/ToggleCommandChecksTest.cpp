// The check marks of the toggle commands: the application's group from the
// root object and the persisted toggle settings, the window's group from
// the window, its document, its current pane and their setups, and the
// layout commands while a layout toolbar shows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../app/ApplicationRecords.h"
#include "FakeScriptObject.h"
#include "ToggleCommandChecks.h"
#include "bwpre/Errors.h"
#include "com/EnumVariant.h"
#include "win/Registry.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::RegisteredGlobal;

// Hands out one element, again after every reset.
class OneElementEnumerator final : public IEnumVARIANT {
 public:
  // The element is borrowed, not owned: it belongs to the fixture's elements map and must outlive
  // the enumerator.
  explicit OneElementEnumerator(IScriptObject* element) : element_(element) {}
  // Every interface id is answered with this same object, so a caller may ask for whichever
  // enumeration interface it uses.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  // Release only counts and never deletes. The fixture's enumerators vector and the _NewEnum
  // handler own the object, so a caller giving back its reference cannot end its life.
  ULONG Release() override { return --refs_; }
  // At most one value is handed out, however many are asked for. With count 1 the first call gives
  // n = 1 and S_OK, the next gives n = 0 and S_FALSE, which ends a loop. With count 2 the first
  // call already answers S_FALSE, with one element fetched.
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    ULONG n = 0;
    if (!given_ && count > 0) {
      // The reference travels with the VARIANT, and whoever receives it releases it.
      element_->AddRef();
      values[0].vt = VT_UNKNOWN;
      values[0].punkVal = element_;
      given_ = true;
      n = 1;
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    given_ = false;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  IScriptObject* element_;
  ULONG refs_ = 1;
  bool given_ = false;
};

// The handlers get a plain SprValue; the cast to its derived ScriptValue is what lets the shared
// helper fill it in place.
void AnswerObject(SprValue* result, IScriptObject* object) {
  shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), object);
}

// A field of the persisted toggle settings (record 5001), as an earlier run
// stored it.
void StoreToggleField(const char16_t* field, DWORD value) {
  // SetUp deletes the whole tree, so the key is created here when it is absent. Call this before
  // the first refresh of a test: once the toggle record is loaded, a later store is not seen.
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\5001", 0,
                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, field, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Connects a refresh to marks a test can read. A command number passed to CommandElements of the
// ToolBars global yields a collection, whose _NewEnum yields the one element of that command; the
// check mark is put into that element's Value, where Checked finds it.
class ToggleCommandChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The toggle record is loaded once and kept: a test before may have
    // loaded it from another registry.
    core::ReleaseLibraryRecords();
    // With the stored tree gone, a test sees only the fields it stores itself.
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    toolBars.On(u"CommandElements", [this](const auto& args, SprValue* result) {
      AnswerObject(result, &Collection(SprToInteger(args.at(0))));
    });
    // A name not in the map leaves the result untouched, so no toolbar is found until ShowToolbar
    // adds one.
    toolBars.On(u"Item", [this](const auto& args, SprValue* result) {
      auto it = toolbars.find(coretest::TextOf(*args.at(0)));
      if (it != toolbars.end()) AnswerObject(result, it->second.get());
    });
    SprSetGlobalObject(&root);
    MakeWindow();
  }
  void TearDown() override {
    // The objects refer to each other: their references go before any of
    // them does.
    for (FakeScriptObject* object :
         {&root, &toolBars, &window, &panes, &pane, &document, &inputSetup, &gridSetup,
          &dimensionSetup, &editSetup, &layout}) {
      object->ReleaseValues();
    }
    for (auto& [command, element] : elements) element->ReleaseValues();
    for (auto& [name, toolbar] : toolbars) toolbar->ReleaseValues();
    // The root is a member of this fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    SprSetGlobalObject(nullptr);
    SprClearErrorState();
    core::ReleaseLibraryRecords();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
  }

  // The check mark of a command (empty: never put).
  const shared::ScriptValue& Checked(int32_t command) { return Element(command).Get(u"Value"); }
  // Elements are made on first use, either by the refresh or by the test that reads them. Value
  // starts as a default ScriptValue, which reads as missing; that is how a command never refreshed
  // is told from one refreshed to off.
  FakeScriptObject& Element(int32_t command) {
    std::unique_ptr<FakeScriptObject>& element = elements[command];
    if (!element) {
      element = std::make_unique<FakeScriptObject>();
      element->Property(u"Value", shared::ScriptValue());
    }
    return *element;
  }
  // One collection is kept for each command, so repeated refreshes reach the same element and
  // overwrite its mark.
  FakeScriptObject& Collection(int32_t command) {
    std::unique_ptr<FakeScriptObject>& collection = collections[command];
    if (collection) return *collection;
    collection = std::make_unique<FakeScriptObject>();
    auto enumerator = std::make_shared<OneElementEnumerator>(&Element(command));
    enumerators.push_back(enumerator);
    collection->On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      // The enumerator is shared by all enumerations of this command. Without the reset a second
      // refresh would find it already used up and put no mark.
      enumerator->Reset();
      // The owned tag hands a reference to the receiver, so one is added for it first.
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
    return *collection;
  }
  // Showing a name again replaces its toolbar with a new visible one.
  void ShowToolbar(const char16_t* name) {
    auto& toolbar = toolbars[name];
    toolbar = std::make_unique<FakeScriptObject>();
    toolbar->Property(u"Visible", BooleanValue(true));
  }

  // The window with its document, pane and setups, every switch off.
  void MakeWindow() {
    window.ObjectProperty(u"Parent", &document);
    window.ObjectProperty(u"LayoutSetup", &layout);
    window.Property(u"WindowMode", LongValue(0));
    window.Property(u"xbwRunAnimation", BooleanValue(false));
    // Panes is a handler, so a test can register another answer for it, as the test of the window
    // without panes does.
    window.On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    panes.On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, &pane); });
    document.ObjectProperty(u"InputSetup", &inputSetup);
    document.ObjectProperty(u"MLineSetup", &dimensionSetup);
    document.ObjectProperty(u"EditSetup", &editSetup);
    // The mode is read at the time of the call, so a test changes it by assigning editMode alone.
    document.On(u"GetEditMode", [this](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(editMode);
    });
    pane.ObjectProperty(u"GridSetup", &gridSetup);
  }

  FakeScriptObject root, toolBars, window, panes, pane, document, inputSetup, gridSetup,
      dimensionSetup, editSetup, layout;
  // Declared after toolBars and therefore destroyed before it, so the registration never outlasts
  // the object it names.
  RegisteredGlobal toolBarsGlobal{u"ToolBars", &toolBars};
  std::map<int32_t, std::unique_ptr<FakeScriptObject>> elements;
  std::map<int32_t, std::unique_ptr<FakeScriptObject>> collections;
  std::map<std::u16string, std::unique_ptr<FakeScriptObject>> toolbars;
  std::vector<std::shared_ptr<OneElementEnumerator>> enumerators;
  // The one edit mode in which command 3068 is expected unchecked.
  int32_t editMode = 1010;
};

// Two sources feed this group: 76 follows the root's DisplayFullScreen, and the toggle words come
// from the registry record. Word n is stored under field n + 1, so word 7 is field "8". Fields not
// stored here keep the record's own defaults, which is why both on and off are expected.
TEST_F(ToggleCommandChecks, TheApplicationGroupShowsFullScreenAndTheStoredToggleWords) {
  root.Property(u"DisplayFullScreen", BooleanValue(true));
  // Fields 1 (word 0, EditContinue) and 8 (word 7, DisplayDrag) stored off.
  StoreToggleField(u"1", 0);
  StoreToggleField(u"8", 0);
  core::UpdateToggleCommandChecks(&window, core::kToggleApplicationGroup);
  const std::map<int32_t, bool> expected = {
      {76, true},    {3449, false}, {44, false},   {2694, true},  {1769, true},  {43, true},
      {2589, false}, {2588, false}, {1812, false}, {2748, false}, {3110, false}, {3128, false},
      {3351, false}, {3349, false}, {3089, false}, {3448, false}};
  for (const auto& [command, on] : expected) {
    SCOPED_TRACE(command);
    // Asserted before the value is compared, so that a command never put does not pass for one put
    // as off.
    ASSERT_FALSE(Checked(command).IsMissing());
    EXPECT_EQ(Checked(command).ToBoolean(), on);
  }
  // Refreshing the application group leaves the window group alone.
  EXPECT_TRUE(Checked(66).IsMissing());
}

// Each row sets one member on the object that holds it, refreshes, and checks one command. Some
// rules are more than nonzero means on: 2700 is checked when its member is 0, 41 only for
// DraftMode 1 and not 2, and 2013 for 3 but not for 2. SnapAngle 0x10000 has its low 16 bits clear
// and counts as off, while -1 has them set and counts as on.
TEST_F(ToggleCommandChecks, TheWindowGroupReadsEachSwitchWhereItLives) {
  struct Case {
    FakeScriptObject* holder;
    const char16_t* member;
    int32_t value;
    int32_t command;
    bool on;
  };
  const Case cases[] = {
      {&document, u"DisplayCoordinate", 1, 159, true},
      {&document, u"DisplaySimpleCoordinate", 0, 2700, true},
      {&document, u"DisplaySimpleCoordinate", 1, 2700, false},
      {&pane, u"DraftMode", 1, 41, true},
      {&pane, u"DraftMode", 2, 41, false},
      {&pane, u"DisplayGrid", 1, 66, true},
      {&pane, u"DisplayDeskTop", 1, 1778, true},
      {&inputSetup, u"SmartMouseSnap", 2, 2013, false},
      {&inputSetup, u"SmartMouseSnap", 3, 2013, true},
      {&inputSetup, u"SnapAngle", 0x10000, 1783, false},
      {&inputSetup, u"SnapAngle", -1, 1783, true},
      {&gridSetup, u"SnapMode", 1, 1779, true},
      {&dimensionSetup, u"ValueAutoChange", 1, 2009, true},
      {&editSetup, u"TearContinue", 1, 3091, true},
      {&window, u"xbwRunAnimation", 1, 1787, true},
      {&window, u"WindowMode", 3, 2032, true},
      {&window, u"WindowMode", 2, 2032, false},
      {&document, u"PopupCommand", 1, 3491, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    c.holder->Property(c.member, LongValue(c.value));
    core::UpdateToggleCommandChecks(&window, core::kToggleWindowGroup);
    EXPECT_EQ(Checked(c.command).ToBoolean(), c.on);
    // The member goes back to 0 so that the next row is not affected by this one.
    c.holder->Property(c.member, LongValue(0));
  }
  // Refreshing the window group leaves the application group alone.
  EXPECT_TRUE(Checked(76).IsMissing());
  // 3068 is checked in every edit mode but 1010.
  EXPECT_FALSE(Checked(3068).ToBoolean());
  editMode = 1;
  core::UpdateToggleCommandChecks(&window, core::kToggleWindowGroup);
  EXPECT_TRUE(Checked(3068).ToBoolean());
}

TEST_F(ToggleCommandChecks, AWindowWithoutPanesRaisesToTheCaller) {
  // This handler writes no result, so the window answers Panes without an object.
  window.On(u"Panes", [](const auto&, SprValue*) {});
  EXPECT_ANY_THROW(core::UpdateToggleCommandChecks(&window, core::kToggleWindowGroup));
  // Without a window only the application's group is refreshed.
  core::UpdateToggleCommandChecks(nullptr, 0);
  // The failed call asked for the window group, which does not put 76, so a mark found here comes
  // from the call without a window.
  EXPECT_FALSE(Checked(76).IsMissing());
}

TEST_F(ToggleCommandChecks, TheLayoutCommandsFollowTheLayoutSetupWhileALayoutToolbarShows) {
  // The layout is already in mode 3, the mode that checks 3431, so the missing mark after the
  // first refresh is due to no layout toolbar showing.
  layout.Property(u"Mode", LongValue(3));
  layout.Property(u"ActivePage", LongValue(-1));
  layout.Property(u"DisplayPaperBorder", BooleanValue(true));
  core::UpdateToggleCommandChecks(&window, core::kToggleWindowGroup);
  EXPECT_TRUE(Checked(3431).IsMissing());
  ShowToolbar(u"レイアウト表示");
  struct Case {
    int32_t mode;
    int32_t activePage;
    int32_t pageValue;
  };
  // 2018 carries a number, not a check mark. Mode 2 gives 2 even with page 0; mode 3 gives 1 for
  // page 0 and 2 for page -1; modes 0 and 1 give 1 whatever the page. 3431 is checked in mode 3
  // alone, and 2023 follows the paper border, which stays on throughout.
  const Case cases[] = {{1, -1, 1}, {2, 0, 2}, {3, 0, 1}, {3, -1, 2}, {0, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    layout.Property(u"Mode", LongValue(c.mode));
    layout.Property(u"ActivePage", LongValue(c.activePage));
    core::UpdateToggleCommandChecks(&window, core::kToggleWindowGroup);
    EXPECT_EQ(Element(2018).Get(u"Value").ToLong(), c.pageValue);
    EXPECT_EQ(Checked(3431).ToBoolean(), c.mode == 3);
    EXPECT_TRUE(Checked(2023).ToBoolean());
  }
}

}  // namespace
