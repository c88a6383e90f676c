/*
 * Checks the static class descriptors through which a member name leads to its handlers. A name is
 * hashed, found in an index ordered by signed hash and answered as an id; the id less the
 * descriptor's first id is the position in the member table, whose entry leads to the get and put
 * records with their signature, minimum and parameters. The tests follow that path from the name
 * entries to the parameter elements, and two helpers find an index position and a member entry for
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestBoundClasses.h"
#include "shared/DeziClass.h"
#include "shared/NameTable.h"

namespace {

using namespace bindingtest;
using namespace shared;

static_assert(HashMemberName(u"WINDOWMODE") == 0x939BE5F4);
static_assert(HashMemberName(u"PANES") == 0x454E41A8);
// The hash sums low bytes in four lanes, letter i in lane i mod 4, then adds the count. The last
// letter here falls in lane 1, so H (0x48) and V (0x56) give 0x97 and 0xA5 there and leave the
// other bytes equal.
static_assert(HashMemberName(u"JOINTH") == 0x4E4997A4);
static_assert(HashMemberName(u"JOINTV") == 0x4E49A5A4);

size_t IndexPosition(const SprClassDescriptor& d, const char16_t* upperName) {
  for (size_t i = 0; i < d.indexCount; ++i) {
    if (std::u16string(d.index[i].name->Name()) == upperName) return i;
  }
  ADD_FAILURE() << "name not in the index";
  return d.indexCount;
}

// Ids start at firstId, which can be negative, so it is subtracted to get the position. The name
// must exist in the class: the -1 of an unknown name is no id to index with.
const SprMemberEntry& MemberOf(const SprClassDescriptor& d, const char16_t* name) {
  return d.members[SprFindMemberId(&d, name) - d.firstId];
}

TEST(NameTableBuild, AnyCaseFindsTheMemberAndAnUnknownNameIsMinusOne) {
  const SprClassDescriptor& d = WindowLikeDescriptor();
  const int32_t inputSetup = 5;
  for (const char16_t* name : {u"InputSetup", u"INPUTSETUP", u"inputsetup", u"iNpUtSeTuP"}) {
    EXPECT_EQ(SprFindMemberId(&d, name), inputSetup);
  }
  EXPECT_EQ(SprFindMemberId(&d, u"SpecialFigureKind"), 6);
  // Letters four places apart share a lane: the same hash, another name.
  static_assert(HashMemberName(u"TNPUISETUP") == HashMemberName(u"INPUTSETUP"));
  // The last name has the hash of INPUTSETUP, so a lookup that went by the hash alone would answer
  // 5; the text has to be compared as well.
  for (const char16_t* name : {u"Input", u"InputSetupX", u"", u"Nope", u"TNPUISETUP"}) {
    EXPECT_EQ(SprFindMemberId(&d, name), -1);
  }
}

TEST(NameTableBuild, TheIndexIsSortedBySignedHash) {
  const SprClassDescriptor& d = WindowLikeDescriptor();
  // 0x939BE5F4 has its top bit set and is negative as a signed number, so WINDOWMODE comes before
  // PANES (0x454E41A8). An unsigned order would put it behind.
  EXPECT_LT(IndexPosition(d, u"WINDOWMODE"), IndexPosition(d, u"PANES"));
  EXPECT_EQ(IndexPosition(d, u"JOINTH") + 1, IndexPosition(d, u"JOINTV"));
  for (const SprClassDescriptor* c :
       {&WindowLikeDescriptor(), &ShapeDescriptor(), &ShapesDescriptor(), &LibraryDescriptor()}) {
    for (size_t i = 0; i < c->indexCount; ++i) {
      const SprIndexEntry& e = c->index[i];
      if (i > 0) {
        EXPECT_LT(static_cast<int32_t>(c->index[i - 1].name->hash),
                  static_cast<int32_t>(e.name->hash));
      }
      EXPECT_EQ(SprFindMemberId(c, e.name->Name()), e.id);
      EXPECT_EQ(c->members[e.id - c->firstId].name, e.name);
    }
  }
}

TEST(NameTableBuild, NameEntriesAreUpperCaseCountedAndPadded) {
  const auto& entry = kDeziNameEntry<u"InputSetup">;
  EXPECT_EQ(entry.head.hash, HashMemberName(u"INPUTSETUP"));
  EXPECT_EQ(entry.head.count, 11u);
  EXPECT_EQ(std::u16string(entry.head.Name()), u"INPUTSETUP");
  EXPECT_EQ(sizeof(entry), DeziNameEntrySize(10));
  EXPECT_EQ(sizeof(kDeziNameEntry<u"Panes">), DeziNameEntrySize(5));
  EXPECT_EQ(sizeof(kDeziNameEntry<u"Panes">) % 4, 0u);
  // One entry per name, whichever class uses it.
  EXPECT_EQ(&kDeziNameEntry<u"Panes">, &kDeziNameEntry<u"PANES">);
}

TEST(NameTableBuild, ACollectionHasThreeEmptyEntriesBetweenNewEnumAndItem) {
  const SprClassDescriptor& d = ShapesDescriptor();
  EXPECT_EQ(d.firstId, -4);
  EXPECT_EQ(d.memberCount, d.indexCount + 3);
  const SprMemberEntry empty{};
  // The table runs without a gap from id -4, so -3, -2 and -1 take up entries although no name has
  // them; without these, Item with id 0 would not sit at position 5.
  for (int position = 2; position <= 4; ++position) {  // counted from 1
    EXPECT_EQ(std::memcmp(&d.members[position - 1], &empty, sizeof empty), 0);
  }
  struct {
    const char16_t* name;
    const char16_t* stored;
    int32_t id;
  } ids[] = {{u"_NewEnum", u"_NEWENUM", -4},
             {u"Item", u"ITEM", 0},
             {u"Count", u"COUNT", 1},
             {u"Current", u"CURRENT", 2}};
  for (const auto& m : ids) {
    EXPECT_EQ(SprFindMemberId(&d, m.name), m.id);
    int position = m.id + 5;  // counted from 1
    EXPECT_EQ(std::u16string(d.members[position - 1].name->Name()), m.stored);
  }
  // A role holds a member's id, or -1 for none: role 1 is Current, role 2 is Item and role 4 is
  // _NewEnum.
  const int32_t roles[] = {-1, 2, 0, -1, -4, -1, -1};
  ASSERT_EQ(d.wellKnownCount, 7u);
  for (int role = 0; role < 7; ++role) EXPECT_EQ(d.wellKnown[role], roles[role]) << role;
  for (int role = 0; role < 7; ++role) EXPECT_EQ(ShapeDescriptor().wellKnown[role], -1);
}

// The result code, then the parameter codes up to the terminating 0.
std::basic_string<uint8_t> Signature(const SprHandlerRecord* record) {
  std::basic_string<uint8_t> bytes{record->signature[0]};
  // Starts behind the result code, which is itself 0 for a setter and would end the walk at once.
  for (const uint8_t* p = record->signature + 1; *p; ++p) bytes.push_back(*p);
  return bytes;
}

TEST(NameTableBuild, ASettersMinimumIsOneLessThanItsRequiredCount) {
  const SprClassDescriptor& d = ShapeDescriptor();
  const SprMemberEntry& width = MemberOf(d, u"Width");
  EXPECT_EQ(width.kind, kSprMemberProperty);
  EXPECT_EQ(*width.get->minimum, 0u);
  // The minimum leaves out the assigned value, which required counts. Width takes that value
  // alone, so 1 becomes 0; Cell takes one argument before it, so 2 becomes 1.
  EXPECT_EQ(*width.put->minimum, 0u);
  EXPECT_EQ(width.put->parameters->required, 1u);
  EXPECT_EQ(Signature(width.get), (std::basic_string<uint8_t>{4}));
  EXPECT_EQ(Signature(width.put), (std::basic_string<uint8_t>{0, 4}));

  const SprMemberEntry& cell = MemberOf(d, u"Cell");
  EXPECT_EQ(*cell.get->minimum, 1u);
  EXPECT_EQ(cell.put->parameters->required, 2u);
  EXPECT_EQ(*cell.put->minimum, 1u);
  EXPECT_EQ(Signature(cell.put), (std::basic_string<uint8_t>{0, 5, 5}));
  EXPECT_EQ(MemberOf(d, u"NumberShort").put, nullptr);
}

TEST(NameTableBuild, ParameterElementsCarryIndexTypeFlagsDefaultsAndRanges) {
  const SprMemberEntry& scale = MemberOf(ShapeDescriptor(), u"Scale");
  EXPECT_EQ(scale.kind, kSprMemberMethod);
  EXPECT_EQ(scale.put, nullptr);
  const SprParamDescriptor* p = scale.get->parameters;
  EXPECT_EQ(p->required, 1u);
  EXPECT_EQ(p->count, 3u);
  EXPECT_EQ(*scale.get->minimum, 1u);
  EXPECT_EQ(Signature(scale.get), (std::basic_string<uint8_t>{5, 5, 5, 5}));
  ASSERT_NE(p->elements[2], nullptr);
  EXPECT_EQ(p->elements[0]->word, 0x00000513u);
  EXPECT_EQ(p->elements[1]->word, 0x00010531u);
  EXPECT_EQ(p->elements[2]->word, 0x00020521u);
  // A null follows the last parameter, but a parameter of type any is null too, so a reader has to
  // go by count.
  EXPECT_EQ(p->elements[3], nullptr);
  const auto* range = static_cast<const SprRange*>(p->elements[0]->range);
  EXPECT_EQ(range->kind, 15u);
  EXPECT_EQ(range->lowest, 1);
  EXPECT_EQ(range->highest, 10);
  EXPECT_EQ(p->elements[0]->defaultValue, nullptr);
  EXPECT_EQ(*static_cast<const uint32_t*>(p->elements[1]->defaultValue), 3u);
  EXPECT_EQ(p->elements[2]->defaultValue, nullptr);
  EXPECT_EQ(p->elements[2]->range, nullptr);

  // A parameter of type any has no element.
  const SprMemberEntry& item = MemberOf(ShapesDescriptor(), u"Item");
  EXPECT_EQ(item.get->parameters->required, 1u);
  EXPECT_EQ(item.get->parameters->elements[0], nullptr);
  EXPECT_EQ(Signature(item.get), (std::basic_string<uint8_t>{16, 25}));
}

TEST(NameTableBuild, IdenticalSignaturesAndMinimumsAreShared) {
  const SprClassDescriptor& d = ShapeDescriptor();
  // Compares addresses, not contents: both getters have result code 4 and no parameters, and must
  // point at one array.
  EXPECT_EQ(MemberOf(d, u"Width").get->signature, MemberOf(d, u"NumberShort").get->signature);
  EXPECT_EQ(MemberOf(d, u"Width").get->minimum, MemberOf(d, u"Visible").put->minimum);
}

}  // namespace
