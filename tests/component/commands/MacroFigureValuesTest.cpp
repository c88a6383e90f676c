// Figure data values and coordinate objects as the commands read them: the
// record crosses by value, the coordinate members are read in their order,
// and the kind names and point results come from the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravItemContainer.h"
#include "MacroCommandTestSupport.h"
#include "shell/OleItems.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

namespace {

// A bare record of a kind: plane 1, kind word, own length, and two points
// from byte 16.
std::vector<uint8_t> Record(uint16_t kindWord, uint16_t length, POINT a = {}, POINT b = {}) {
  // The vector starts zeroed, so whatever is not written below reads as 0. The length must be at
  // least 6 because the kind and length words are stored unconditionally.
  std::vector<uint8_t> r(length);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, kindWord);
  shared::PutU16LE(r.data() + 4, length);
  // Points that would not fit the length are silently left out: a 24-byte record holds only a, in
  // bytes 16 to 23, and a 26-byte one has no room for b.
  if (length >= 24) {
    shared::PutI32LE(r.data() + 16, a.x);
    shared::PutI32LE(r.data() + 20, a.y);
  }
  if (length >= 32) {
    shared::PutI32LE(r.data() + 24, b.x);
    shared::PutI32LE(r.data() + 28, b.y);
  }
  return r;
}

// The caller owns the reference that comes back. Handing the object to Run gives that reference
// up.
IScriptObject* FigureData(const std::vector<uint8_t>& record) { return NewFigureDataOf(record); }

// A macro's coordinate record with the members given.
IScriptObject* Coordinate(std::initializer_list<std::pair<const char16_t*, double>> members,
                          std::initializer_list<const char16_t*> shape) {
  // The shape decides which members exist, and members decides which of them get a value. A name
  // in shape alone is present but unset, which lets a test tell a missing coordinate from one
  // never assigned.
  IScriptObject* object = NewScriptRecordObject(shape);
  for (const auto& [name, value] : members) {
    const shared::ScriptArg arg = shared::ScriptArg::InitDouble(value);
    const shared::ScriptArg* args[] = {&arg};
    EXPECT_TRUE(shared::PutPropertyByName(object, name, 1, args));
  }
  return object;
}

// Reads a member as a number from an object the caller keeps. The reference QueryInterface adds is
// given back here, so the caller's count is unchanged.
double Member(IUnknown* object, const char16_t* name) {
  void* found = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IScriptObject, &found), S_OK);
  auto* script = static_cast<IScriptObject*>(found);
  shared::ScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(script, name, &value));
  script->Release();
  return SprToReal(&value);
}

class MacroFigureValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use commands_
    // without checking it.
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_ = NewMacroTestDocument();
    commands_ = MacroCommandsOf(doc_.get());
    ASSERT_NE(commands_, nullptr);
  }

  // Runs a command over the arguments (objects are released after the
  // call); the raised code, the result in *result.
  uint32_t Run(int32_t number, std::vector<MacroArgValue> values, MacroCommandResult** result) {
    auto* args = new MacroCommandArgs(values);
    for (const MacroArgValue& v : values) {
      // The caller's reference goes as soon as args is built and before Execute runs, so args must
      // hold its own. Only top-level objects are let go; one inside an array stays the caller's to
      // release.
      if (auto* object = std::get_if<IUnknown*>(&v.value)) (*object)->Release();
    }
    *result = new MacroCommandResult;
    // The result exists before the command runs, so the caller has one to release even when the
    // command raises. A code of 0 means nothing was raised.
    const uint32_t code = MacroRaised([&] { commands_->Execute(number, args, *result); });
    args->Release();
    return code;
  }

  MacroTestDocument doc_;
  CMacroCommandSet* commands_ = nullptr;
};

TEST_F(MacroFigureValuesTest, KindNamesComeFromTheRecordsKind) {
  struct Case {
    uint16_t kindWord;
    const char16_t* name;  // null: refused with 0x2020CF9
  };
  // 0x0404 has a bit set above the low five, which the paste frame test below masks off to get the
  // kind: 0x0404 & 0x1F is 4. The other words are bare kind numbers, and 15 and 21 share one name.
  const Case cases[] = {
      {0, u"点"},      {1, u"直線"},          {0x0404, u"楕円弧"}, {11, u"合成図形"},
      {13, u"貼付枠"}, {14, u"組込枠リンク"}, {15, u"イメージ枠"}, {21, u"イメージ枠"},
      {22, u"文字枠"}, {2, nullptr},          {3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kindWord);
    MacroCommandResult* result = nullptr;
    const uint32_t code = Run(352, {FigureData(Record(c.kindWord, 24))}, &result);
    if (c.name) {
      EXPECT_EQ(code, 0u);
      EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), c.name);
    } else {
      EXPECT_EQ(code, 0x2020CF9u);
    }
    result->Release();
  }
}

// Three refusals are kept apart: no argument gives 0x2020BEC, an argument that holds no figure
// record gives 0x2020BE9, and a figure of the wrong kind gives 0x2020CF9.
TEST_F(MacroFigureValuesTest, FigureArgumentsMustBeFigureDataOfTheirKind) {
  MacroCommandResult* result = nullptr;
  EXPECT_EQ(Run(123, {}, &result), 0x2020BECu);
  result->Release();
  EXPECT_EQ(Run(123, {int32_t{7}}, &result), 0x2020BE9u) << "a number is no figure";
  result->Release();
  EXPECT_EQ(Run(123, {NewScriptRecordObject()}, &result), 0x2020BE9u)
      << "a record object holds no figure";
  result->Release();
  EXPECT_EQ(Run(123, {NewFigureDataObject()}, &result), 0x2020BE9u) << "an empty figure data";
  result->Release();
  EXPECT_EQ(Run(123, {FigureData(Record(1, 32))}, &result), 0x2020CF9u);
  result->Release();

  // Only the count word at byte 6 is set and no children are written, so the 3 that comes back is
  // the stored count and not a walk over the children.
  std::vector<uint8_t> composite = Record(11, 40);
  shared::PutU16LE(composite.data() + 6, 3);
  ASSERT_EQ(Run(123, {FigureData(composite)}, &result), 0u);
  EXPECT_EQ(std::get<int32_t>(result->ReturnValue().value), 3);
  result->Release();
}

TEST_F(MacroFigureValuesTest, CoordinateMembersAreReadInTheirOrder) {
  // The shape has no Z. Adding one would make the Is3D case further down succeed instead of being
  // refused.
  const std::initializer_list<const char16_t*> flat = {u"IsRelative", u"IsPolar", u"Is3D", u"X",
                                                       u"Y"};
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(395, {Coordinate({{u"Is3D", 0}, {u"X", 12.5}, {u"Y", -3}}, flat)}, &result), 0u)
      << "no Z is needed while Is3D is false";
  EXPECT_EQ(std::get<double>(result->ReturnValue().value), 12.5);
  result->Release();
  // Is3D is in the shape but never given a value here, and it has to count as false, since a true
  // one would ask for the missing Z.
  ASSERT_EQ(Run(396, {Coordinate({{u"X", 12.5}, {u"Y", -3}}, flat)}, &result), 0u);
  EXPECT_EQ(std::get<double>(result->ReturnValue().value), -3);
  result->Release();
  EXPECT_EQ(Run(395, {Coordinate({{u"Is3D", 1}, {u"X", 1}, {u"Y", 2}}, flat)}, &result), 0x2020BE9u)
      << "Is3D true needs Z";
  result->Release();
  EXPECT_EQ(
      Run(395, {Coordinate({{u"X", 1}}, {u"IsRelative", u"IsPolar", u"Is3D", u"X"})}, &result),
      0x2020BE9u)
      << "Y is missing";
  result->Release();
  EXPECT_EQ(Run(395, {}, &result), 0x2020BECu);
  result->Release();
}

// Array elements are read more leniently than a single coordinate argument: a missing X becomes 0
// here, while command 395 refuses a coordinate that lacks Y.
TEST_F(MacroFigureValuesTest, AnElementWithoutXReadsAsZero) {
  IScriptObject* element = Coordinate({{u"Y", 4}}, {u"IsRelative", u"IsPolar", u"Is3D", u"Y"});
  std::vector<MacroArgValue> values{MacroArgValue(MacroArgValue::Array{MacroArgValue(element)})};
  auto* args = new MacroCommandArgs(values);
  // Run is not used here and would not release an object nested in an array, so the test drops its
  // own reference. The one args holds keeps the element alive for the reads below.
  element->Release();
  CMacroCommandSet::CoordinateInput input{};
  // The last index counts elements from 0 and the return value tells whether there was one: 1 for
  // the only element, 0 for index 1.
  EXPECT_EQ(CMacroCommandSet::ReadPointElement(args, 0, 0, &input), 1);
  EXPECT_EQ(input.x, 0);
  EXPECT_EQ(input.y, 4);
  // Equality with kValid alone also shows that the unset IsRelative, IsPolar and Is3D members add
  // no flag of their own.
  EXPECT_EQ(input.flags, CoordinateRecord::kValid);
  EXPECT_EQ(CMacroCommandSet::ReadPointElement(args, 0, 1, &input), 0) << "no element 1";
  args->Release();
}

TEST_F(MacroFigureValuesTest, PointsComeBackAsPointObjectsInUserUnits) {
  const POINT a{4000, -800};
  const POINT b{1200, 2400};
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(343, {FigureData(Record(0, 24, a))}, &result), 0u);
  // The point is borrowed from the result, so it may be used only until the result is released.
  IUnknown* point = std::get<IUnknown*>(result->ReturnValue().value);
  // The expected value comes from the document's own conversion, so the test does not depend on
  // which user unit is set.
  EXPECT_DOUBLE_EQ(Member(point, u"X"), doc_->ToUserXReal(a.x));
  EXPECT_DOUBLE_EQ(Member(point, u"Y"), doc_->ToUserYReal(a.y));
  EXPECT_EQ(Member(point, u"IsRelative"), 0);
  result->Release();

  // This command hands its points back through argument values instead of the return value, which
  // is why it is called with the figure alone and two values are counted afterwards. Entry 1 is
  // the second point, b.
  ASSERT_EQ(Run(366, {FigureData(Record(1, 32, a, b))}, &result), 0u);
  ASSERT_EQ(result->ArgValues().size(), 2u);
  EXPECT_DOUBLE_EQ(Member(std::get<IUnknown*>(result->ArgValues().at(1).value), u"X"),
                   doc_->ToUserXReal(b.x));
  result->Release();

  ASSERT_EQ(Run(322, {}, &result), 0u);
  FDMPOINT last{};
  doc_->GetLastPoint(&last);
  EXPECT_EQ(last.x, -16384) << "a new document's pen position";
  EXPECT_DOUBLE_EQ(Member(std::get<IUnknown*>(result->ReturnValue().value), u"X"),
                   doc_->ToUserXReal(-16384));
  result->Release();
}

TEST_F(MacroFigureValuesTest, PointCountsBeyondTheRecordsOwnLengthAreRefused) {
  // Records a macro hands over may claim more points than they hold; the
  // readers keep to the record's own length.
  struct Case {
    int32_t command;
    uint16_t kindWord;
    uint16_t length;
    uint16_t count;
    uint32_t code;
  };
  // Each command gets a count its record can hold and one it cannot. For kinds 6 and 5 the 26
  // bytes leave 8 after the count word at bytes 16 and 17, room for one 8-byte point, so 1 passes
  // and 600 or 700 is refused.
  const Case cases[] = {
      {321, 9, 100, 5000, 0x2020BE9},  // 24 x 5000 + 2 bytes claimed
      {321, 9, 100, 5, 0x2020BE9},     // 122 bytes claimed
      {321, 9, 98, 4, 0},              // 24 x 4 + 2: whole
      {369, 6, 26, 600, 0x2020BE9},
      {369, 6, 26, 1, 0},
      {1447, 5, 26, 700, 0x2020BE9},
      {1447, 5, 26, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.count);
    std::vector<uint8_t> record = Record(c.kindWord, c.length);
    // The count overwrites the start of the zero point that Record put at byte 16. The length word
    // stays as it was, which is what makes the two disagree.
    shared::PutU16LE(record.data() + 16, c.count);
    MacroCommandResult* result = nullptr;
    EXPECT_EQ(Run(c.command, {FigureData(record)}, &result), c.code);
    result->Release();
  }
}

// An empty composite record, the children of which the texts do not need.
std::vector<uint8_t> Composite() {
  std::vector<uint8_t> r(figures::kNewCompositeBytes);
  // The buffer must already have the full size of a new composite, since the call gets only a
  // pointer and cannot enlarge it.
  figures::InitCompositeRecord(r.data());
  return r;
}

TEST_F(MacroFigureValuesTest, CompositeTextsAreKeptInTheirBlocksAndReadBackByLines) {
  MacroCommandResult* result = nullptr;
  const std::vector<MacroArgValue> lines = {MacroArgValue(u"l1"), MacroArgValue(u"l2")};
  ASSERT_EQ(Run(400, {FigureData(Composite()), int32_t{1}, MacroArgValue(lines)}, &result), 0u);
  IUnknown* changed = std::get<IUnknown*>(result->ReturnValue().value);
  // The figure belongs to the result, so it needs a reference of its own to outlive the release on
  // the next line. The Release at the end of the test balances this one.
  changed->AddRef();
  result->Release();

  void* found = nullptr;
  ASSERT_EQ(changed->QueryInterface(IID_IFigureDataRecord, &found), S_OK);
  auto* data = static_cast<IFigureDataRecord*>(found);
  std::vector<uint8_t> record(28000);
  ASSERT_GT(data->CopyRecordOut(record.data(), 28000), 0u);
  data->Release();
  char block[16] = {};
  // Text kind 1 is found in block 2, with every line closed by a line end: 2 + 2 + 2 + 2 = 8
  // bytes. No terminator is counted, so the string below is built with an explicit length.
  EXPECT_EQ(FdmGetFigureData(doc_->GetStore(), record.data(), 2, block, sizeof block), 8);
  EXPECT_EQ(std::string(block, 8), "l1\r\nl2\r\n");

  // Run lets go of the objects it is given: each use takes a reference.
  auto again = [&] {
    changed->AddRef();
    return MacroArgValue(changed);
  };
  ASSERT_EQ(Run(360, {again(), int32_t{1}}, &result), 0u);
  // This refers into the result, so it must not be used after the release below. The elements are
  // keyed by subscripts that start at 1.
  const auto& elements = result->ArrayElements();
  ASSERT_EQ(elements.size(), 2u) << "no empty element after the last line end";
  EXPECT_EQ(std::get<std::u16string>(elements.at({MacroSubscript(1)}).value), u"l1");
  EXPECT_EQ(std::get<std::u16string>(elements.at({MacroSubscript(2)}).value), u"l2");
  result->Release();

  // Kind 2 was never set on this figure. It yields one empty element, unlike the polyline below,
  // which yields no elements at all.
  ASSERT_EQ(Run(360, {again(), int32_t{2}}, &result), 0u);
  ASSERT_EQ(result->ArrayElements().size(), 1u);
  EXPECT_EQ(std::get<std::u16string>(result->ArrayElements().begin()->second.value), u"")
      << "an absent block reads as the empty text";
  result->Release();

  ASSERT_EQ(Run(360, {FigureData(Record(6, 26)), int32_t{1}}, &result), 0u);
  EXPECT_TRUE(result->ArrayElements().empty()) << "no texts of a polyline";
  result->Release();
  // Reading the texts of a polyline quietly gives nothing, but setting one raises.
  EXPECT_EQ(Run(400, {FigureData(Record(6, 26)), int32_t{2}, MacroArgValue(u"x")}, &result),
            0x2020BC2u);
  result->Release();
  EXPECT_EQ(Run(360, {again(), int32_t{4}}, &result), 0x2020BE9u);
  result->Release();
  EXPECT_EQ(Run(360, {again()}, &result), 0x2020BECu);
  result->Release();
  changed->Release();
}

TEST_F(MacroFigureValuesTest, ATextThatWouldOutgrowTheCompositeIsRefusedByItsKind) {
  // Stored at one byte a character, as the lines in the test above are, the text alone takes 28000
  // bytes, the whole buffer these tests use for a record, before the composite's own bytes are
  // added.
  const std::u16string big(28000, u'x');
  const struct {
    int32_t kind;
    uint32_t code;
  } cases[] = {{1, 0x2020B3D}, {2, 0x2020C2A}, {3, 0x2020C2A}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    MacroCommandResult* result = nullptr;
    // Kind 1 takes an array of lines, while kinds 2 and 3 take a single text. The argument has to
    // match so that the size is what gets refused.
    const MacroArgValue text = c.kind == 1
                                   ? MacroArgValue(std::vector<MacroArgValue>{MacroArgValue(big)})
                                   : MacroArgValue(big);
    EXPECT_EQ(Run(400, {FigureData(Composite()), c.kind, text}, &result), c.code);
    // A refused change leaves the return value unset, so a macro never receives a half-changed
    // composite.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->ReturnValue().value));
    result->Release();
  }
}

// A paste frame record naming a new static item of the document's
// container.
std::vector<uint8_t> PasteFrameOfNewItem(CDravItemContainer& items, COleUtlItem** item) {
  *item = items.NewStaticItem();
  // The ASSERT macros work only in functions returning void, so a failure here is recorded and an
  // empty frame returned. Callers check the item before they go on.
  EXPECT_NE(*item, nullptr);
  if (!*item) return {};
  // The unequal sides let a later test recognise a copy of this item and notice swapped width and
  // height.
  SetOleItemExtent(*item, 400, 300);
  std::vector<uint8_t> frame(paste_frame::kRecordSize);
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, static_cast<uint16_t>(shared::FigureKind::PasteFrame));
  shared::PutU16LE(frame.data() + 4, paste_frame::kRecordSize);
  // The frame refers to its item by number only; the item itself stays in the document's
  // container.
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, (*item)->GetItemNumber());
  return frame;
}

// A command that only reads a paste frame value leaves the document's
// items as they are: no copy is made that nothing would hold.
TEST_F(MacroFigureValuesTest, ReadingAPasteFrameValueCopiesNoItem) {
  CDravItemContainer& items = *doc_->GetItemContainer();
  COleUtlItem* item = nullptr;
  const std::vector<uint8_t> frame = PasteFrameOfNewItem(items, &item);
  ASSERT_NE(item, nullptr);
  // This makes the last check meaningful: a new item becomes the most recent one, so a copy made
  // by the command would take this place.
  ASSERT_EQ(items.GetMostRecentItem(), item);

  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(352, {FigureData(frame)}, &result), 0u);
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), u"貼付枠");
  result->Release();
  EXPECT_EQ(items.GetMostRecentItem(), item);
}

TEST_F(MacroFigureValuesTest, APasteFramePassedThroughAFigureCommandComesBackWithANewItem) {
  CDravItemContainer& items = *doc_->GetItemContainer();
  COleUtlItem* item = nullptr;
  const std::vector<uint8_t> frame = PasteFrameOfNewItem(items, &item);
  ASSERT_NE(item, nullptr);
  IScriptObject* value = FigureData(frame);
  // The same value passed twice: each composite that comes back holds the
  // frame with an item of its own.
  std::vector<int32_t> returned;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Run gives up one reference on each pass, so one is added first. The reference from
    // FigureData lasts until the release at the end.
    value->AddRef();
    MacroCommandResult* result = nullptr;
    ASSERT_EQ(Run(487, {MacroArgValue(static_cast<IUnknown*>(value))}, &result), 0u);
    void* found = nullptr;
    ASSERT_EQ(std::get<IUnknown*>(result->ReturnValue().value)
                  ->QueryInterface(IID_IFigureDataRecord, &found),
              S_OK);
    auto* data = static_cast<IFigureDataRecord*>(found);
    std::vector<uint8_t> composite(28000);
    ASSERT_GT(data->CopyRecordOut(composite.data(), 28000), 0u);
    data->Release();
    result->Release();
    ASSERT_EQ(shared::ReadU16LE(composite.data() + 6), 1);
    // The child points into the composite buffer and is valid only while that vector lives
    // unchanged.
    const uint8_t* child = CompositeChildAt(composite.data(), 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(shared::ReadU16LE(child + 2) & 0x1F, 13);
    const int32_t number = shared::ReadI32LE(child + paste_frame::kItemNumberAt);
    // A different number that still resolves in the same container shows a real second item, not
    // the original's number carried over.
    EXPECT_NE(number, item->GetItemNumber());
    COleUtlItem* copy = items.FindItemByIndex(number);
    ASSERT_NE(copy, nullptr) << "the new item is the document's";
    int32_t width = 0;
    int32_t height = 0;
    GetOleItemExtent(copy, &width, &height);
    EXPECT_EQ(width, 400) << "a copy of the item";
    EXPECT_EQ(height, 300);
    returned.push_back(number);
  }
  EXPECT_NE(returned[0], returned[1]);
  EXPECT_EQ(items.FindItemByIndex(item->GetItemNumber()), item) << "the original stays";
  value->Release();
}

// A frame too long to fit into a composite makes 487 raise; the copy of
// the frame's item it took must not stay behind in the document.
TEST_F(MacroFigureValuesTest, AFrameThatCannotJoinACompositeLeavesNoItemBehind) {
  CDravItemContainer& items = *doc_->GetItemContainer();
  COleUtlItem* item = nullptr;
  std::vector<uint8_t> frame = PasteFrameOfNewItem(items, &item);
  ASSERT_NE(item, nullptr);
  // At 27990 bytes the frame still fits its 16-bit length word, but it is only 10 bytes short of
  // 28000, too little for the bytes a composite needs around it.
  constexpr uint16_t kLongFrameBytes = 27990;
  frame.resize(kLongFrameBytes);
  // Resizing keeps the item number and fills the rest with zeros, but the record's own length word
  // has to be raised to match.
  shared::PutU16LE(frame.data() + 4, kLongFrameBytes);
  // Taken after the original item was added, so the count includes it and any item left by the
  // failed command would show as one more.
  const size_t before = items.GetItemList().size();

  MacroCommandResult* result = nullptr;
  EXPECT_NE(Run(487, {FigureData(frame)}, &result), 0u);
  if (result) result->Release();
  EXPECT_EQ(items.GetItemList().size(), before);
  // The equal count alone would also hold if the original had been removed and the copy kept, so
  // the original is looked up by its number.
  EXPECT_EQ(items.FindItemByIndex(item->GetItemNumber()), item) << "the original stays";
}

}  // namespace
