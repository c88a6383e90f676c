/*
 * Checks how toolbox elements and palettes are brought into line with a document's attributes, and
 * how the pattern libraries behind them are loaded and saved. A test fills the fake attribute
 * sets, calls a sync routine with a selection count and reads the values the fake elements
 * received. A count of 0 makes the routine read the current sets, another count the "Change" sets.
 * The pattern stores outlive a single test and are read from their files again once marked stale,
 * so the fixture resets them and keeps its files in a folder of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "AttributeSync.h"
#include "ComponentSettings.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "ProcessHandles.h"
#include "StockPatternFiles.h"
#include "win/Paths.h"

namespace {

using bindingtest::DoubleValue;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerObject;

class AttributeSync : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ReleaseLibraryRecords();
    core::ReleaseUserLineStyleStore();
    // The process number and the test's name keep runs at the same time from writing into one
    // another's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("sync-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // The user line-style library lives in the test's folder: without a
    // stored path it would be made in the profile folder, which tests leave
    // unset, and so in the current directory.
    UseStockFile(core::kLineStockPathRecord, FilePath("Dr11_stk.ulp"));
    document = &OpenDocument();
    // The sets start without weights or styles; a test gives them the ones its routine should
    // find.
    for (const char16_t* name : {u"Border", u"ChangeBorder", u"DotAppearance",
                                 u"ChangeDotAppearance", u"ArrowStyle", u"ChangeArrowStyle"}) {
      FakeScriptObject& set = Object();
      sets[name] = &set;
      document->ObjectProperty(name, &set);
    }
    userStyle = &Object();
    for (const char16_t* border : {u"Border", u"ChangeBorder"}) {
      sets[border]->ObjectProperty(u"UserLineStyle", userStyle);
      sets[border]->Property(u"Color", LongValue(0x123456));
    }
    userStyle->Property(u"Length", LongValue(0));
    userStyle->Property(u"Pattern", TextValue(u""));
  }
  void TearDown() override {
    userStyle->ReleaseValues();
    for (auto& [name, set] : sets) set->ReleaseValues();
    core::ReleaseUserLineStyleStore();
    core::ReleaseLibraryRecords();
    // The stores are emptied as well as marked stale, so no pattern from this test's files reaches
    // the next one. The folder goes last, when nothing here uses its files any more.
    core::MarkFillPatternStoreStale(1);
    core::MarkLinePatternStoreStale(1);
    core::GetAttributePatternStore().hatches.Clear();
    core::GetAttributePatternStore().linePatterns = core::LinePatternList();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    FrameTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // An element of a command that also takes a focus index.
  FakeScriptObject& Item(int32_t command) {
    FakeScriptObject& element = ToolboxElement(command);
    element.Property(u"FocusIndex", shared::ScriptValue());
    element.On(u"Redisp", [](const auto&, SprValue*) {});
    return element;
  }
  // Several elements bound to one command, in the record's order.
  std::vector<FakeScriptObject*> Items(int32_t command, size_t n) {
    // This call sets the command up as for a single element; the entry it makes in
    // commandCollections is replaced below by the collection of n elements.
    ToolboxElement(command);
    std::vector<FakeScriptObject*> made;
    std::vector<IScriptObject*> objects;
    for (size_t i = 0; i < n; ++i) {
      made.push_back(&Object());
      objects.push_back(made.back());
    }
    FakeScriptObject& collection = Object();
    auto enumerator = std::make_shared<frametest::FakeEnumerator>(objects);
    // The fixture keeps a share of the enumerator, so it lives on after this function has
    // returned.
    enumerators.push_back(enumerator);
    // Each request starts again at the first element, so a command can be walked several times.
    // The result owns its interface and will release it, hence the AddRef for each answer.
    collection.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      enumerator->Reset();
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
    commandCollections[command] = &collection;
    return made;
  }
  static bool Chosen(FakeScriptObject& element) { return element.Get(u"Value").ToBoolean(); }
  std::u16string FilePath(const char* name) const {
    return win::WindowsPathFromLinux((dir_ / name).string());
  }
  std::filesystem::path LinuxPath(const char* name) const { return dir_ / name; }
  // A file that cannot be opened gives an empty vector rather than a failure.
  std::vector<uint8_t> Bytes(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The old content is dropped first; otherwise a shortened file would keep the tail of the longer
  // one.
  void Write(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static void UseStockFile(uint16_t record, const std::u16string& path) {
    shared::CScriptString text;
    text.SetText(path.c_str());
    core::SaveStockFilePath(record, text);
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* userStyle = nullptr;
  std::map<std::u16string, FakeScriptObject*> sets;
  std::filesystem::path dir_;
};

// A width from the list sets the box to its index plus one, as 1.5 gives 6 and the width 0 gives
// 1. Other widths give 0 and are written as text, with 0.25 shown as "0.3mm"; -1.0 gives 0 and no
// text. The group command is a separate matter: 4.0 is not in the list but has its command 3748,
// while 0.25 falls to 3794.
TEST_F(AttributeSync, TheLineWeightSetsItsValueTextAndGroupCommand) {
  struct Case {
    double weight;
    int32_t value;
    const char16_t* text;
    int32_t groupCommand;
  };
  const Case cases[] = {{0.25, 0, u"0.3mm", 3794}, {1.5, 6, nullptr, 3729},
                        {0, 1, nullptr, 3794},     {-1.0, 0, nullptr, 3794},
                        {2.5, 8, nullptr, 3731},   {4.0, 0, u"4.0mm", 3748}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    // Without this the elements of the case before would still answer for their commands.
    commandCollections.clear();
    FakeScriptObject& box = Item(1756);
    FakeScriptObject& chosen = Item(c.groupCommand);
    // Must be another command than the chosen one, so 3794 steps in when 3729 is the one expected.
    FakeScriptObject& other = Item(c.groupCommand == 3729 ? 3794 : 3729);
    // Check buttons of one group: the chosen command's is checked and the
    // one checked before is released.
    chosen.Property(u"Switch", BooleanValue(true));
    other.Property(u"Switch", BooleanValue(true));
    // Starts checked, so the false expected below shows that the routine released it.
    other.Property(u"Value", BooleanValue(true));
    sets[u"Border"]->Property(u"Weight", DoubleValue(c.weight));
    core::SyncLineWeightCommand(0);
    EXPECT_EQ(box.Get(u"Value").ToLong(), c.value);
    if (c.text) {
      EXPECT_EQ(coretest::TextOf(box.Get(u"Text")), c.text);
    } else {
      // Stricter than comparing the text: the property may be neither read nor written.
      EXPECT_TRUE(box.CallsOf(u"Text").empty());
    }
    EXPECT_TRUE(Chosen(chosen));
    EXPECT_FALSE(Chosen(other));
  }
  // Index 9 is the answer for any width outside the list, so -1.0 and 0.25 share it. Indexes count
  // from 0, and 0.8 is at 4.
  EXPECT_EQ(core::LineWeightIndex(-1.0), 9);
  EXPECT_EQ(core::LineWeightIndex(0.8), 4);
  EXPECT_EQ(core::LineWeightIndex(0.25), 9);
}

// The focus index is the style plus one: 3 gives 4, and -1 gives 0. Style 7 is past the known ones
// and gives 0 too. Style 0 is left out here because it leads to the user patterns.
TEST_F(AttributeSync, TheLineStyleSetsTheFocusIndex) {
  FakeScriptObject& box = Item(1757);
  for (auto [style, index] : {std::pair{7, 0}, {3, 4}, {-1, 0}, {1, 2}, {5, 6}}) {
    SCOPED_TRACE(style);
    sets[u"Border"]->Property(u"LineStyle", LongValue(style));
    core::SyncLineStyleCommand(0);
    EXPECT_EQ(box.Get(u"FocusIndex").ToLong(), index);
  }
}

// With line style 0 the pattern itself decides the focus index: its position in the library,
// counted from 1, plus 6. "110" is second and gives 8; the new "1001" becomes third and gives 9.
// The single "0" gives 1 without a search.
TEST_F(AttributeSync, AUserLineStyleIsFoundInTheLibraryOrAddedAndSaved) {
  core::LinePatternList list;
  ASSERT_TRUE(list.Add(*core::LinePatternFromText(u"10")));
  ASSERT_TRUE(list.Add(*core::LinePatternFromText(u"110")));
  ASSERT_TRUE(list.Save(FilePath("user.ulp")));
  UseStockFile(core::kLineStockPathRecord, FilePath("user.ulp"));
  // Kept to show that the first two lookups do not write the file, not even with the same
  // patterns.
  const std::vector<uint8_t> before = Bytes("user.ulp");
  FakeScriptObject& box = Item(1757);
  sets[u"Border"]->Property(u"LineStyle", LongValue(0));

  // The one-position "0" never reaches the library.
  userStyle->Property(u"Length", LongValue(1));
  userStyle->Property(u"Pattern", TextValue(u"0"));
  core::SyncLineStyleCommand(0);
  EXPECT_EQ(box.Get(u"FocusIndex").ToLong(), 1);
  EXPECT_EQ(Bytes("user.ulp"), before);

  // A known pattern: its first Length characters are looked up.
  userStyle->Property(u"Length", LongValue(3));
  // Eight characters with a length of 3: only "110" is compared. Taken whole, the text would be an
  // unknown pattern and would be added to the file.
  userStyle->Property(u"Pattern", TextValue(u"11011111"));
  core::SyncLineStyleCommand(0);
  EXPECT_EQ(box.Get(u"FocusIndex").ToLong(), 2 + 6);
  EXPECT_EQ(Bytes("user.ulp"), before);

  // An unknown one is added, saved and found again.
  userStyle->Property(u"Length", LongValue(4));
  userStyle->Property(u"Pattern", TextValue(u"1001"));
  core::SyncLineStyleCommand(0);
  EXPECT_EQ(box.Get(u"FocusIndex").ToLong(), 3 + 6);
  // A list of its own, read from the file, shows that the new pattern was saved and not just kept
  // in memory.
  core::LinePatternList saved;
  ASSERT_TRUE(saved.Load(FilePath("user.ulp")));
  ASSERT_EQ(saved.Patterns().size(), 3u);
  EXPECT_EQ(saved.Find(*core::LinePatternFromText(u"1001")), 3);
  // The line-pattern store was marked stale and loaded the file again.
  EXPECT_EQ(core::GetLinePatternStore().Patterns().size(), 3u);
}

// Style 1 forces the weight element to 0 although the set holds 5. Any other known style copies
// the weight, so style 3 brings the 5 back. The value -1 is shown as 0 in both elements.
TEST_F(AttributeSync, DotStyleOneZeroesTheWeightWithoutReadingIt) {
  FakeScriptObject& style = Item(2010);
  FakeScriptObject& weight = Item(2011);
  FakeScriptObject& dots = *sets[u"DotAppearance"];
  dots.Property(u"DotStyle", LongValue(1));
  dots.Property(u"Weight", LongValue(5));
  core::SyncDotStyleCommand(0);
  EXPECT_EQ(style.Get(u"Value").ToLong(), 1);
  EXPECT_EQ(weight.Get(u"Value").ToLong(), 0);
  // Has to come before the next sync, which does read the weight.
  EXPECT_TRUE(dots.CallsOf(u"Weight").empty());

  dots.Property(u"DotStyle", LongValue(3));
  core::SyncDotStyleCommand(0);
  EXPECT_EQ(style.Get(u"Value").ToLong(), 3);
  EXPECT_EQ(weight.Get(u"Value").ToLong(), 5);
  dots.Property(u"DotStyle", LongValue(-1));
  dots.Property(u"Weight", LongValue(-1));
  core::SyncDotStyleCommand(0);
  EXPECT_EQ(style.Get(u"Value").ToLong(), 0);
  EXPECT_EQ(weight.Get(u"Value").ToLong(), 0);
}

// Each routine runs with a selection of two and then with none. The document records which set was
// asked for, and exactly one of the pair may appear each time, so a routine that read both would
// fail.
TEST_F(AttributeSync, WithASelectionTheRoutinesReadTheChangeSets) {
  Item(1756);
  Item(1757);
  Item(1758);
  Item(2010);
  Item(2011);
  struct Case {
    const char16_t* current;
    const char16_t* change;
    void (*sync)(int32_t);
  };
  const Case cases[] = {
      {u"Border", u"ChangeBorder", &core::SyncLineWeightCommand},
      {u"Border", u"ChangeBorder", &core::SyncLineStyleCommand},
      {u"Border", u"ChangeBorder", &core::BroadcastBorderFocusColor},
      {u"ArrowStyle", u"ChangeArrowStyle", &core::SyncArrowSideCommand},
      {u"DotAppearance", u"ChangeDotAppearance", &core::SyncDotStyleCommand},
      {u"DotAppearance", u"ChangeDotAppearance", &core::SyncDotControl},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    for (int32_t selection : {2, 0}) {
      // Removes the reads of the run before, which would otherwise count for this one.
      document->calls.clear();
      c.sync(selection);
      const bool readChange = !document->CallsOf(c.change).empty();
      const bool readCurrent = !document->CallsOf(c.current).empty();
      EXPECT_EQ(readChange, selection != 0);
      EXPECT_EQ(readCurrent, selection == 0);
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// The second of three items raises an error. The third must still get the colour, and the error is
// swallowed without a message box.
TEST_F(AttributeSync, TheDotColourGoesToEachItemInOrderAndAFailingItemStopsNothing) {
  sets[u"ChangeDotAppearance"]->Property(u"Color", LongValue(0x00FF00));
  std::vector<int> order;
  const std::vector<FakeScriptObject*> items = Items(2723, 3);
  for (int i = 0; i < 3; ++i) {
    items[static_cast<size_t>(i)]->On(
        u"SetFocusColor", [&order, i](const std::vector<const SprValue*>& args, SprValue*) {
          // Noted before the error is raised, so the failing item appears in the order too.
          order.push_back(i);
          EXPECT_EQ(SprToInteger(args.at(0)), 0x00FF00);
          if (i == 1) SprRaiseError(SprErrIllegalCall);
        });
  }
  core::BroadcastDotFocusColor(2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(boxes.empty());
}

// The failing routine shows one box and stops before it touches its element. The dot routine
// called after it works as usual, which shows that the failure leaves nothing behind.
TEST_F(AttributeSync, AnUnreadableSetIsReportedOnceAndEndsOnlyItsRoutine) {
  FakeScriptObject& box = Item(1758);
  // Replaces the set object with an empty value, so the routine gets something that is not an
  // object.
  document->Property(u"ChangeArrowStyle", shared::ScriptValue());
  sets[u"ChangeDotAppearance"]->Property(u"DotStyle", LongValue(1));
  FakeScriptObject& dotBox = Item(2010);
  core::SyncArrowSideCommand(2);
  core::SyncDotStyleCommand(2);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(box.CallsOf(u"Value").empty());
  EXPECT_EQ(dotBox.Get(u"Value").ToLong(), 1);
}

// Loading is all or nothing: a damaged file gives an empty store, not the entries before the
// damage. The file is compared byte for byte afterwards, since writing the empty store back would
// destroy patterns that might still be recovered.
TEST_F(AttributeSync, APatternFileThatCannotBeReadWholeLoadsAnEmptyStoreAndStaysAsItWas) {
  // A good hatch file first: its entries are loaded.
  core::GetAttributePatternStore().hatches.Clear();
  core::GetAttributePatternStore().hatches.NewEntry().SetFromBytes(core::HatchPatternSize::A,
                                                                   std::vector<uint8_t>(8, 0xAA));
  ASSERT_TRUE(core::SaveHatchPatternFile(FilePath("user.uhp").c_str()));
  UseStockFile(core::kSecondStockPathRecord, FilePath("user.uhp"));
  // Emptied after saving, so the one entry counted below can only have come from the file.
  core::GetAttributePatternStore().hatches.Clear();
  core::MarkFillPatternStoreStale(1);
  EXPECT_EQ(core::GetFillPatternStore().Count(), 1u);

  std::vector<uint8_t> good = Bytes("user.uhp");
  std::vector<uint8_t> truncated(good.begin(), good.end() - 4);
  std::vector<uint8_t> overCounted = good;
  overCounted[12] = 9;  // nine entries in a file of one
  for (const std::vector<uint8_t>* bad : {&truncated, &overCounted}) {
    Write("user.uhp", *bad);
    // The store is read from its file again only when marked stale; without this the count would
    // still be that of the earlier load.
    core::MarkFillPatternStoreStale(1);
    EXPECT_EQ(core::GetFillPatternStore().Count(), 0u);
    EXPECT_EQ(Bytes("user.uhp"), *bad);
  }

  // The line-pattern file: two records, one of them cut short, or a count of
  // five over two records.
  core::LinePatternList list;
  ASSERT_TRUE(list.Add(*core::LinePatternFromText(u"10")));
  ASSERT_TRUE(list.Add(*core::LinePatternFromText(u"110")));
  ASSERT_TRUE(list.Save(FilePath("user.ulp")));
  UseStockFile(core::kLineStockPathRecord, FilePath("user.ulp"));
  core::MarkLinePatternStoreStale(1);
  EXPECT_EQ(core::GetLinePatternStore().Patterns().size(), 2u);
  good = Bytes("user.ulp");
  // Two bytes less damage the second record and leave the first one whole, yet the store must end
  // up empty.
  truncated.assign(good.begin(), good.end() - 2);
  overCounted = good;
  overCounted[0] = 5;
  for (const std::vector<uint8_t>* bad : {&truncated, &overCounted}) {
    Write("user.ulp", *bad);
    core::MarkLinePatternStoreStale(1);
    EXPECT_TRUE(core::GetLinePatternStore().Patterns().empty());
    EXPECT_EQ(Bytes("user.ulp"), *bad);
  }
}

// The line palette gets the first two numbers and the fill palette the first and the third: (3, 1,
// 0) arrives as {3, 1} and {3, 0}. The first call comes before either palette is open, and its 2
// must not turn up in the lists.
TEST_F(AttributeSync, ASelectionChangeReachesTheOpenPalettes) {
  core::UpdatePaletteSelection(2, 1, 0);
  core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
  core::RunDialogById(core::kFillPaletteId, nullptr, nullptr);
  auto* line = dynamic_cast<core::CAttributePalette*>(core::FindDialogWindow(224));
  auto* fill = dynamic_cast<core::CFillPalette*>(core::FindDialogWindow(227));
  ASSERT_NE(line, nullptr);
  ASSERT_NE(fill, nullptr);
  core::UpdatePaletteSelection(3, 1, 0);
  using Shown = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(line->Selections(), (Shown{{3, 1}}));
  EXPECT_EQ(fill->Selections(), (Shown{{3, 0}}));
}

// The map-making toolbar is shown with the parts palette (opened when it
// is not open) switched to map making, and hidden with the palette
// switched back; a toolbar already as asked changes nothing.
TEST_F(AttributeSync, TheMapToolbarShowsAndHidesWithThePartsPalettesMapMaking) {
  FakeScriptObject& toolbar = Object();
  toolbar.Property(u"Visible", BooleanValue(false));
  FakeScriptObject& toolBars = Global(u"ToolBars");
  std::vector<std::u16string> asked;
  // Keeps the names asked for, so the end of the test can check that no other toolbar was looked
  // up.
  toolBars.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    asked.push_back(coretest::TextOf(*args.at(0)));
    AnswerObject(result, &toolbar);
  });
  // The toolbar is hidden already, so this call must neither write Visible nor open the palette.
  core::ShowMapToolbar(false);
  EXPECT_TRUE(toolbar.puts.empty());
  EXPECT_EQ(core::FindDialogWindow(core::kPartsPaletteWindowId), nullptr);

  core::ShowMapToolbar(true);
  EXPECT_TRUE(toolbar.Get(u"Visible").ToBoolean());
  auto* palette =
      dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(core::kPartsPaletteWindowId));
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->IsMapMaking());

  core::ShowMapToolbar(false);
  EXPECT_FALSE(toolbar.Get(u"Visible").ToBoolean());
  // The same pointer as before: hiding the toolbar leaves the palette open and only ends its map
  // making.
  EXPECT_EQ(core::FindDialogWindow(core::kPartsPaletteWindowId), palette);
  EXPECT_FALSE(palette->IsMapMaking());
  for (const std::u16string& name : asked) EXPECT_TRUE(name == core::kMapToolbar);
  toolbar.ReleaseValues();
}

}  // namespace
