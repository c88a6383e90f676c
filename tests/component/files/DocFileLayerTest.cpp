// The file layer: the translation tables of the typed-data and the
// document-property libraries' results, named elements opened with their
// mode and class, and storage results mapped for the document files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bwdoc/DocProp.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaFormats.h"
#include "com/Storage.h"
#include "files/DocFileLayer.h"
#include "files/StorageErrors.h"
#include "shared/ScriptString.h"

namespace {

// The code a call raises; 0 when it raises nothing.
uint32_t LayerRaised(const std::function<void()>& call) {
  // Only CSprException is turned into a code, so another type of exception still fails the test.
  // The error state is not cleared here; tests that want it cleared call SprClearErrorState
  // themselves.
  try {
    call();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

struct Row {
  uint32_t result;
  uint32_t code;
};

TEST(DocFileLayerTest, TypedDataResultsRaiseTheirCodes) {
  const Row rows[] = {
      {0x80030002, 0x2020CC9},
      {0x80030008, 0x20209BD},
      {0x8007000E, 0x20209BD},
      {0x80030070, 0x2020CCD},
      {0x800300FC, 0x2020CC5},
      {0x80030106, 0x2020CCE},
      {0x80070005, 0x2020CCE},
      {0x800F0005, 0x2020CC6},
      {0x800F0006, 0x2020CC6},
      {0x800F0007, 0x2020CC5},
      {0x800F0022, 0x2020CC5},
      {0x800F0029, 0x2020CC5},
      {0x800F002C, 0x2020CC5},
      {0x800F002D, 0x2020CC5},
      {0x800F0012, 0x2020CCF},
      {0x800F0013, 0x2020CCF},
      {0x800F0016, 0x2020CC8},
      {0x800F001B, 0x2020CC7},
      {0x800F001C, 0x2020D01},
      {0x800F001E, 0x2020CCA},
      {0x800F001F, 0x2020CCB},
      {0x800F0020, 0x2020CE6},
      {0x800F0021, 0x2020CE6},
      {0x800F0024, 0x2020CE6},
      {0x800FF000, 0x2020CE6},
      {0x800F0025, 0x2020D02},
      {0x800F002B, 0x2020CCC},
      {0x800F0036, 0x2020CE9},
      {0x800F003A, 0x2020CE5},
      // Not in the tables: the library's own and any other failure.
      {0x800F0023, 0x2020CDF},
      {0x80004005, 0x2020CDF},
      {0x800E0005, 0x2020CDF},
      // Results that are not negative raise nothing.
      {0, 0},
      {1, 0},
      {0x7FFFFFFF, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.result);
    // As a signed number a result from 0x80000000 up is negative, which marks it as a failure:
    // 0x80030002 raises, 0x7FFFFFFF does not. The check inside the lambda is reached only when
    // nothing is raised and asks for 0, so a result of 1 is not passed on to the caller.
    const auto result = static_cast<int32_t>(row.result);
    EXPECT_EQ(DocumentErrorFromResult(result), row.code);
    EXPECT_EQ(LayerRaised([&] { EXPECT_EQ(ThrowIfFailedResult(result), 0); }), row.code);
  }
}

TEST(DocFileLayerTest, DocumentPropertyResultsRaiseTheirCodes) {
  // Failures are the negative numbers, and 3 counts as success. -5, -7 and even -1000 give
  // 0x2020CF2, while a typed-data failure without an entry of its own gives 0x2020CDF.
  const std::pair<int32_t, uint32_t> rows[] = {
      {-1, 0x2020CC5},    {-4, 0x2020CC5},  {-20, 0x2020CC5}, {-21, 0x2020CC5}, {-22, 0x2020CC5},
      {-2, 0x2020CCA},    {-3, 0x2020CCB},  {-6, 0x20209BD},  {-10, 0x2020CDF}, {-11, 0x2020CC8},
      {-13, 0x2020CC9},   {-15, 0x2020D02}, {-16, 0x2020D01}, {-17, 0x2020CCE}, {-19, 0x2020CD0},
      {-23, 0x2020CCC},   {-24, 0x2020CC6}, {-27, 0x2020CD4}, {-28, 0x2020CD2}, {-29, 0x2020CE9},
      {-33, 0x2020CD6},   {-35, 0x2020CE6}, {-36, 0x2020CE5}, {-5, 0x2020CF2},  {-7, 0x2020CF2},
      {-1000, 0x2020CF2}, {0, 0},           {3, 0},
  };
  for (const auto& [result, code] : rows) {
    SCOPED_TRACE(result);
    EXPECT_EQ(DocumentErrorFromDocProp(result), code);
    EXPECT_EQ(LayerRaised([&] { ThrowIfFailedDocProp(result); }), code);
  }
}

TEST(DocFileLayerTest, StorageResultsMapForTheDocumentFiles) {
  // S_OK is the only row without a code. S_FALSE is a success by the sign rule used for typed
  // data, yet it maps to 0x2020CF2 here, so a test of the sign could not replace this mapping.
  const std::pair<HRESULT, uint32_t> rows[] = {
      {S_OK, 0},
      {STG_E_FILENOTFOUND, 0x2020CC9},
      {STG_E_INSUFFICIENTMEMORY, 0x20209BD},
      {E_OUTOFMEMORY, 0x20209BD},
      {STG_E_INVALIDFUNCTION, 0x2020CF1},
      {STG_E_INVALIDPOINTER, 0x2020CF1},
      {STG_E_INVALIDPARAMETER, 0x2020CF1},
      {STG_E_INVALIDFLAG, 0x2020CF1},
      {CO_E_ALREADYINITIALIZED, 0x2020CF1},
      {E_INVALIDARG, 0x2020CF1},
      {STG_E_INVALIDNAME, 0x2020CC5},
      {STG_E_MEDIUMFULL, 0x2020CCD},
      {STG_E_CANTSAVE, 0x2020CCD},
      {S_FALSE, 0x2020CF2},
      {STG_E_ACCESSDENIED, 0x2020CF2},
      {E_FAIL, 0x2020CF2},
  };
  for (const auto& [status, code] : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << status);
    EXPECT_EQ(MapStorageError(status), code);
  }
}

// Gives each test a new data container as its root and checks, once that is freed, that no library
// handle is left open. A test that forgets to close an element therefore fails in TearDown, not
// where it opened it.
class NamedElementTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    CreateDataContainer(&root);
  }
  void TearDown() override {
    FreeRootAndEndLibraryUse(&root);
    BwVdaProbe().Reset();
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
  }
  uint32_t ModeOfLastOpen() const {
    // A later matching call overwrites an earlier one, so the latest open wins. With no open
    // recorded the -1 becomes 0xFFFFFFFF, which neither expected mode equals.
    int64_t mode = -1;
    for (const win::StandInCall& call : BwVdaProbe().Calls()) {
      if (call.entry == "VdaOpenElement") mode = call.args[0];
    }
    return static_cast<uint32_t>(mode);
  }

  VdaObject root = nullptr;
};

TEST_F(NamedElementTest, CreateFlagZeroOpensWithTheOpenAlwaysBit) {
  VdaHandle element = kVdaNoHandle;
  // Create flag 0 adds the bit 0x400: 0x20 | 0x400 = 0x420.
  OpenNamedElement(kVdaNoHandle, u"A", nullptr, 0x20, 0, &element, nullptr, root);
  EXPECT_EQ(ModeOfLastOpen(), 0x420u);
  CloseVdaElement(&element);
  EXPECT_EQ(element, kVdaNoHandle);
  OpenNamedElement(kVdaNoHandle, u"A", nullptr, 0x20, 1, &element, nullptr, root);
  EXPECT_EQ(ModeOfLastOpen(), 0x20u) << "with create flag 1 the mode passes unchanged";
  CloseVdaElement(&element);
}

TEST_F(NamedElementTest, TheClassNameAndItsSharedFlagComeWithAHolder) {
  VdaHandle element = kVdaNoHandle;
  // Both outputs start with values the call must replace, so an output left untouched shows up.
  std::u16string className = u"stale";
  int16_t shared = -1;
  OpenNamedElement(kVdaNoHandle, u"A", &className, 0, 0, &element, &shared, root);
  EXPECT_EQ(className, u"") << "no class yet";
  EXPECT_EQ(shared, 0);
  ASSERT_EQ(BwVdaSetElementClass(element, u"Summary", kVdaClassFlagShared), 0);
  CloseVdaElement(&element);
  OpenNamedElement(kVdaNoHandle, u"A", &className, 0, 0, &element, &shared, root);
  EXPECT_EQ(className, u"Summary");
  EXPECT_EQ(shared, 1);
  CloseVdaElement(&element);
  // The flag still holds 1 from the open before, so the 0 shows that it is written even when no
  // class name is asked for.
  OpenNamedElement(kVdaNoHandle, u"A", nullptr, 0, 0, &element, &shared, root);
  EXPECT_EQ(shared, 0) << "without a holder the flag stays 0";
  CloseVdaElement(&element);
}

TEST_F(NamedElementTest, AFailureAfterTheOpenClosesTheElementAndFreesTheObjects) {
  // The later counts are compared with this starting value, so handles that were open before the
  // test do not disturb the check.
  const int open = BwVdaOpenHandleCount();
  VdaHandle element = kVdaNoHandle;
  ASSERT_EQ(LayerRaised([&] {
              OpenNamedElement(kVdaNoHandle, u"A", nullptr, 0, 0, &element, nullptr, root);
            }),
            0u);
  ASSERT_EQ(BwVdaSetElementClass(element, u"C", 0), 0);
  CloseVdaElement(&element);
  // The expected code is the one the typed-data table gives for the result ending in 001B; the
  // failure planned further down matches the one ending in 0007.
  BwVdaProbe().PlanFailure("VdaObjectFromName", kVdaErrorBase + 0x1B);
  std::u16string className;
  EXPECT_EQ(LayerRaised([&] {
              OpenNamedElement(kVdaNoHandle, u"A", &className, 0, 0, &element, nullptr, root);
            }),
            0x2020CC7u);
  EXPECT_EQ(element, kVdaNoHandle);
  EXPECT_EQ(BwVdaOpenHandleCount(), open);
  BwVdaProbe().PlanFailure("VdaOpenByName", kVdaErrorBase + 0x07);
  // The handle starts at 5 so that its reset by the failed open can be seen.
  VdaHandle file = 5;
  EXPECT_EQ(LayerRaised([&] { OpenElementByName(&file, u"図面??", 4); }), 0x2020CC5u);
  EXPECT_EQ(file, kVdaNoHandle);
  EXPECT_EQ(BwVdaOpenHandleCount(), open);
}

}  // namespace

namespace {

// The kind each library call was asked for, by entry.
std::vector<int64_t> KindsAskedOf(std::string_view entry) {
  // The kinds come in call order, one entry per call, so comparing the list checks both the kind
  // and the number of calls.
  std::vector<int64_t> kinds;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == entry) kinds.push_back(call.args[0]);
  }
  return kinds;
}

TEST(DocFileLayerTest, ANamesTextObjectIsAssignedToTheTarget) {
  BwVdaProbe().Reset();
  const int open = BwVdaOpenHandleCount();
  shared::CScriptString target(u"stale");
  ObjectFromName("Summary", &target);
  EXPECT_EQ(std::u16string(target.Text()), u"Summary");
  EXPECT_EQ(KindsAskedOf("VdaObjectFromName"), std::vector<int64_t>{6});
  EXPECT_EQ(BwVdaOpenHandleCount(), open) << "the object is freed";
  // The target holds Summary from the call before, and the failed conversion of Other must keep
  // it.
  BwVdaProbe().PlanFailure("VdaObjectFromName", kVdaErrorBase + 0x1B);
  EXPECT_EQ(LayerRaised([&] { ObjectFromName("Other", &target); }), 0x2020CC7u);
  SprClearErrorState();
  EXPECT_EQ(std::u16string(target.Text()), u"Summary") << "a failure leaves the target";
  BwVdaProbe().Reset();
}

// 104 bytes are copied: a short text with zeros behind its NUL, a text of
// 52 units or more cut at 104 bytes; the bytes behind dst stay untouched.
TEST(DocFileLayerTest, ATextsObjectFillsExactly104Bytes) {
  BwVdaProbe().Reset();
  const int open = BwVdaOpenHandleCount();
  struct Case {
    std::u16string text;
    size_t units;  // of the text found in dst
  };
  const Case cases[] = {
      {u"DravikV9.0", 10},
      {u"", 0},
      {std::u16string(51, u'x'), 51},
      {std::u16string(60, u'y'), 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    // The 8 bytes past the 104 are guards. Comparing the whole buffer with the expected one checks
    // the text, the zeros behind it and the guards at once.
    std::vector<uint8_t> dst(kTextObjectCopyBytes + 8, 0xAB);
    // 51 units take 102 bytes and the NUL the last two. 60 units are cut to 52, which fill the 104
    // bytes and leave no room for a NUL, so a reader of dst must limit itself to 52 units.
    CopyObjectFromText(c.text.c_str(), dst.data());
    std::vector<uint8_t> expected(kTextObjectCopyBytes + 8, 0);
    std::memcpy(expected.data(), c.text.data(), c.units * sizeof(char16_t));
    std::fill(expected.begin() + kTextObjectCopyBytes, expected.end(), 0xAB);
    EXPECT_EQ(dst, expected);
  }
  // One request of kind 8 for each of the four texts, the empty one included.
  EXPECT_EQ(KindsAskedOf("VdaObjectFromText"), std::vector<int64_t>(4, 8));
  EXPECT_EQ(BwVdaOpenHandleCount(), open) << "every object is freed";
  BwVdaProbe().PlanFailure("VdaObjectFromText", kVdaErrorBase + 0x07);
  std::vector<uint8_t> dst(kTextObjectCopyBytes, 0xAB);
  EXPECT_EQ(LayerRaised([&] { CopyObjectFromText(u"A", dst.data()); }), 0x2020CC5u);
  SprClearErrorState();
  EXPECT_EQ(dst, std::vector<uint8_t>(kTextObjectCopyBytes, 0xAB));
  BwVdaProbe().Reset();
}

TEST(DocFileLayerTest, ACommandFailureRaisesTheCodeOfItsFamily) {
  // The rows sit where the code changes: 6 is the last kind tested with 0x2020CE7, 16 and 22
  // enclose 0x2020CE8, and 7, 15 and 23 give the general code that RaiseCommandFailed raises too.
  const std::pair<uint32_t, uint32_t> rows[] = {
      {0, 0x2020CE7},  {6, 0x2020CE7},  {7, 0x2020BC2},  {15, 0x2020BC2},
      {16, 0x2020CE8}, {22, 0x2020CE8}, {23, 0x2020BC2},
  };
  for (const auto& [kind, code] : rows) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(LayerRaised([&] { RaiseByKind(kind); }), code);
  }
  EXPECT_EQ(LayerRaised([] { RaiseCommandFailed(); }), 0x2020BC2u);
  EXPECT_EQ(LayerRaised([] { RaiseOutOfMemory(); }), 0x20209BDu);
  EXPECT_EQ(LayerRaised([] { RaiseInvalidArgument(); }), 0x2020CE7u);
  EXPECT_EQ(LayerRaised([] { RaiseInvalidState(); }), 0x2020CF1u);
}

// Tags and extensions are compared by one rule: the whole texts, ASCII
// letters without regard to case (a tag the format table finds is a tag
// EqualVersionTag matches).
TEST(DocFileLayerTest, VersionTagsAndExtensionsFollowOneComparison) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool same;
  };
  const Case cases[] = {
      {u"DravikV9.0", u"DravikV9.0", true},
      {u"DravikV9.0", u"dravikv9.0", true},
      {u"DravikV9.0", u"DravikV9.0Template", false},
      {u"DravikV9.0Template", u"DravikV9.0", false},
      {u"bdd", u"BDD", true},
      {u"bdd", u"bd", false},
      {u"", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a)) + " / " +
                 std::string(c.b, c.b + std::char_traits<char16_t>::length(c.b)));
    EXPECT_EQ(EqualVersionTag(c.a, c.b), c.same);
    // A tag with a dot is no extension.
    if (std::u16string_view(c.a).find(u'.') != std::u16string_view::npos) continue;
    // An extension starts after the last dot, so a tag like DravikV9.0 would count as just 0. The
    // row of empty texts yields a path ending in a dot, whose extension is empty.
    const std::u16string path = std::u16string(u"C:\\plans\\house.") + c.a;
    EXPECT_EQ(HasExtension(path, c.b), c.same);
  }
  // Both spellings must give the same record, so the format table follows the same rule as
  // EqualVersionTag.
  EXPECT_EQ(VdaFindFormat(u"dravikv9.0"), VdaFindFormat(u"DravikV9.0"));
  EXPECT_FALSE(EqualVersionTag(nullptr, u"DravikV9.0"));
}

}  // namespace

// Releasing the document properties with nothing taken touches nothing;
// a taken object is switched out of write mode, closed and freed, a
// failing step not stopping the next, and both pointers end empty, so a
// second release is harmless.
TEST(DocFileLayerTest, ReleasingDocPropertiesIsSafeWithNothingTakenAndPastFailures) {
  BwDocProbe().Reset();
  auto entries = [] {
    std::vector<std::string> names;
    for (const auto& call : BwDocProbe().Calls()) names.push_back(call.entry);
    return names;
  };
  IScriptObject* host = nullptr;
  HDOCPROP properties = nullptr;
  ReleaseDocProperties(&host, &properties);
  EXPECT_EQ(host, nullptr);
  EXPECT_EQ(properties, nullptr);
  EXPECT_TRUE(entries().empty());

  CreateSummaryObject(&host, &properties);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(properties, nullptr);
  // Drops the calls made while the object was created, so that the list below holds those of the
  // release alone.
  BwDocProbe().Reset();
  // Both steps before the freeing are made to fail, yet DocPropFree must still follow; stopping at
  // the first failure would leave the object taken.
  BwDocProbe().PlanFailure("DocPropSetMode", -3);
  BwDocProbe().PlanFailure("DocPropClose", -3);
  ReleaseDocProperties(&host, &properties);
  EXPECT_EQ(host, nullptr);
  EXPECT_EQ(properties, nullptr);
  EXPECT_EQ(entries(), (std::vector<std::string>{"DocPropSetMode", "DocPropClose", "DocPropFree"}));
  BwDocProbe().Reset();
  ReleaseDocProperties(&host, &properties);
  EXPECT_TRUE(entries().empty());
}

// The format parts the library knows: name, extension, backup extension;
// nothing for an unknown format; another part number raises 0x2020CE7.
TEST(DocFileLayerTest, TheFormatPartsComeFromTheLibrarysRecords) {
  const VdaFormatRecord* native = VdaFindFormat(u"dravikv9.0");
  ASSERT_NE(native, nullptr);
  // The old text shows whether the part is replaced. For the unknown format below the call must
  // empty it and not leave the part read before.
  std::u16string part = u"left over";
  EXPECT_EQ(GetPathPart(u"dravikv9.0", kFormatNamePart, &part), 1);
  EXPECT_EQ(part, native->name);
  // The result tells whether there is a text, not whether the format was found: a known format
  // with an empty extension gives 0 too.
  EXPECT_EQ(GetPathPart(u"dravikv9.0", kFormatExtensionPart, &part), *native->extension ? 1 : 0);
  EXPECT_EQ(part, native->extension);
  GetPathPart(u"dravikv9.0", kFormatBackupExtensionPart, &part);
  EXPECT_EQ(part, native->backupExtension);
  EXPECT_EQ(GetPathPart(u"NoSuchFormat", kFormatExtensionPart, &part), 0);
  EXPECT_TRUE(part.empty());
  int32_t raised = 0;
  try {
    // The format is known here, so the raise can only come from the part number.
    GetPathPart(u"dravikv9.0", 3, &part);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020CE7);
}

TEST(DocFileLayerTest, AnExtensionIsComparedWithoutRegardToCase) {
  struct Case {
    const char16_t* path;
    const char16_t* ext;
    bool has;
  };
  // Only the text after the last dot of the last path element counts: the dot in the folder
  // plans.v2 is passed over, and house.bdd.bak has the extension bak. Without a dot, or with
  // nothing behind it, the extension is empty and equals an empty ext.
  const Case cases[] = {
      {u"C:\\plans\\house.BDD", u"bdd", true},
      {u"/plans/house.bdd", u"bdd", true},
      {u"C:\\plans.v2\\house", u"v2", false},
      {u"house.bdd.bak", u"bdd", false},
      {u"house", u"", true},
      {u"house.", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    EXPECT_EQ(HasExtension(c.path, c.ext), c.has);
  }
}
