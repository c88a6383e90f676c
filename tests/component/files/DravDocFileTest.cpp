// The document's file object: its first values after a reset with a new
// data container, the summary made and refused again, and every failure
// of the set-up releasing what it built and ending the library's use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/DravDocFile.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaLibrary.h"

namespace {

// Gives the raised error number as unsigned, so it compares directly with the hex codes in the
// tests. Zero means that nothing was raised. An exception of another type is not caught here and
// fails the test.
uint32_t FileRaised(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// Keeps the calls in the order the probe recorded them, with repeats, so a test can count how
// often an entry was reached.
std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) names.push_back(call.entry);
  return names;
}

// Compares the counts after each test with those taken before it, not with zero, so uses or
// objects that already existed do not matter. TearDown runs once the test body's locals are
// destroyed, so the file object's destructor is covered by the three checks as well.
class DravDocFileTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    BwDocProbe().Reset();
    uses_ = VdaUseCount();
    handles_ = BwVdaOpenHandleCount();
    properties_ = BwDocLiveCount();
  }
  void TearDown() override {
    // Undoes the version change one of the tests makes, which would otherwise have Reset refused
    // in the tests after it.
    BwVdaSetVersion(kVdaVersion);
    BwVdaProbe().Reset();
    BwDocProbe().Reset();
    EXPECT_EQ(VdaUseCount(), uses_) << "the library's use ended";
    EXPECT_EQ(BwVdaOpenHandleCount(), handles_) << "every handle and object given back";
    EXPECT_EQ(BwDocLiveCount(), properties_) << "every property object freed";
  }

  int uses_ = 0;
  int handles_ = 0;
  int properties_ = 0;
};

TEST_F(DravDocFileTest, AResetFileObjectHoldsItsFirstValues) {
  CDravDocFile file(nullptr);
  file.Reset(1);
  const CDocumentFileState& s = file.State();
  EXPECT_EQ(s.xbwHtmlPageStart, 1);
  EXPECT_EQ(s.xbwHtmlPageEnd, 99);
  EXPECT_EQ(s.xbwHtmlImageType, 1);
  EXPECT_EQ(s.xbwHtmlImageSize, 640);
  EXPECT_EQ(s.xbwHtmlWordCode, 0);
  EXPECT_EQ(s.xbwHtmlBackImage, 1);
  EXPECT_EQ(s.xbwSaveWorkSpace, 1);
  EXPECT_EQ(s.xbwSaveTemplate, 0);
  EXPECT_EQ(s.xbwSaveUnusedReferFig, 1);
  EXPECT_TRUE(s.Has(CDocumentFileState::kIsNew));
  EXPECT_NE(file.GetPropertyElement(), kVdaNoHandle) << "the property element is open";
  EXPECT_EQ(file.GetFlags() & 3u, 1u) << "bit 0 set, bit 1 clear";
  EXPECT_TRUE(std::all_of(file.GetStateBlock().begin(), file.GetStateBlock().end(),
                          [](uint8_t b) { return b == 0; }));
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(file.GetText(i), nullptr);
    EXPECT_TRUE(file.GetText(i)->View().empty());
  }
  EXPECT_TRUE(file.OwnsLibraryUse());
  EXPECT_EQ(BwVdaContainerTag(file.GetRootObject()), u"DravikV11.0");
  // One use is held while the file object lives; TearDown then expects the count back at uses_, so
  // destruction has to end it.
  EXPECT_EQ(VdaUseCount(), uses_ + 1);
  ASSERT_NE(file.GetPropertyHost(), nullptr);
  const BwDocPropState properties = BwDocPropStateOf(file.GetDocumentProperties());
  EXPECT_EQ(properties.element, file.GetPropertyElement()) << "attached to the element";
  EXPECT_EQ(properties.mode, 1) << "in write mode";
}

TEST_F(DravDocFileTest, ResetWithoutANewContainerKeepsTheContainerAndMakesNone) {
  CDravDocFile file(nullptr);
  file.Reset(1);
  const VdaObject root = file.GetRootObject();
  // The old summary has to go first: otherwise the check for an open element at the end could be
  // met by the one from the first Reset.
  file.ReleaseSummary();
  EXPECT_EQ(file.GetPropertyElement(), kVdaNoHandle);
  EXPECT_EQ(file.GetPropertyHost(), nullptr);
  // Drops the calls of the first Reset, which did make a container, so the zero counts below speak
  // for the second Reset alone.
  BwVdaProbe().Reset();
  // The argument is nonzero as a whole, but 0x10000 & 0xFFFF is 0, so a test of the full integer
  // would wrongly make a new container.
  file.Reset(0x10000);  // only the low 16 bits ask for a container
  EXPECT_EQ(file.GetRootObject(), root);
  EXPECT_TRUE(file.OwnsLibraryUse());
  EXPECT_EQ(VdaUseCount(), uses_ + 1);
  const auto names = CallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VdaCreateContainer"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "VdaInitialize"), 0);
  EXPECT_NE(file.GetPropertyElement(), kVdaNoHandle) << "a fresh summary";
}

TEST_F(DravDocFileTest, ASecondSummaryIsRefusedAndChangesNothing) {
  CDravDocFile file(nullptr);
  file.Reset(1);
  const VdaHandle element = file.GetPropertyElement();
  const HDOCPROP properties = file.GetDocumentProperties();
  // Reset(1) has already made a summary, so this direct call is the second one.
  EXPECT_EQ(FileRaised([&] { file.CreateSummary(); }), 0x2020CF1u);
  EXPECT_EQ(file.GetPropertyElement(), element);
  EXPECT_EQ(file.GetDocumentProperties(), properties);
  // Equal handles alone would not show that the refused call left the object alive.
  EXPECT_TRUE(BwDocPropStateOf(properties).live);
}

TEST_F(DravDocFileTest, ALibraryOfAnotherVersionIsRefusedBeforeItsUseStarts) {
  BwVdaSetVersion(2);
  CDravDocFile file(nullptr);
  EXPECT_EQ(FileRaised([&] { file.Reset(1); }), 0x2020CE7u);
  const auto names = CallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VdaInitialize"), 0);
  EXPECT_EQ(VdaUseCount(), uses_);
  EXPECT_EQ(file.GetRootObject(), nullptr);
  EXPECT_FALSE(file.OwnsLibraryUse());
}

TEST_F(DravDocFileTest, AContainerThatCannotBeMadeEndsTheLibraryUseItStarted) {
  struct Case {
    const char* entry;
    uint32_t failure;
    uint32_t code;
  };
  // The failures are written as unsigned HRESULTs and cast to int32_t when planned, which makes
  // them negative: 0x8007000E becomes -2147024882.
  const Case cases[] = {{"VdaCreateObject", 0x8007000E, 0x20209BD},
                        {"VdaCreateContainer", 0x800F0025, 0x2020D02},
                        {"VdaInitialize", 0x800F001C, 0x2020D01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BwVdaProbe().Reset();
    BwVdaProbe().PlanFailure(c.entry, static_cast<int32_t>(c.failure));
    CDravDocFile file(nullptr);
    EXPECT_EQ(FileRaised([&] { file.Reset(1); }), c.code);
    EXPECT_EQ(VdaUseCount(), uses_);
    EXPECT_EQ(file.GetRootObject(), nullptr);
    // When VdaInitialize itself fails no use has begun, so there is no closing pair of calls to
    // look for.
    if (std::string(c.entry) == "VdaInitialize") continue;
    const auto calls = BwVdaProbe().Calls();
    // Stops the test before size() - 2 could wrap around on a shorter list.
    ASSERT_GE(calls.size(), 2u);
    // The option must be set back while the library is still in use, so it is the last call but
    // one: of five calls, index 3 is the option and index 4 the VdaTerminate.
    const win::StandInCall& option = calls[calls.size() - 2];
    EXPECT_EQ(option.entry, "VdaSetOption218");
    EXPECT_EQ(option.args, (std::vector<int64_t>{0, 0})) << "option 0 set to no window";
    EXPECT_EQ(calls.back().entry, "VdaTerminate");
  }
}

TEST_F(DravDocFileTest, AFailingSummaryStepReleasesTheSummary) {
  struct Case {
    const char* what;
    // A function and not an entry name, because the failures are planned on two different probes.
    std::function<void()> plan;
    uint32_t code;
  };
  const Case cases[] = {
      {"the host cannot be made", [] { BwDocProbe().PlanFailure("CreateInstance", E_OUTOFMEMORY); },
       0x20209BD},
      {"the host hands out no properties", [] { BwDocProbe().PlanFailure("GetOwnerObject", -1); },
       0x20209BD},
      {"the path does not open",
       [] { BwVdaProbe().PlanFailure("VdaOpenByName", kVdaErrorBase + 0x1E); }, 0x2020CCA},
      {"the element does not open",
       [] { BwVdaProbe().PlanFailure("VdaOpenElement", kVdaErrorBase + 0x16); }, 0x2020CC8},
      {"attaching fails", [] { BwDocProbe().PlanFailure("DocPropAttach", -5); }, 0x2020CF2},
      {"the enumeration fails",
       [] { BwVdaProbe().PlanFailure("VdaEnumAll", kVdaErrorBase + 0x2B); }, 0x2020CCC},
      {"write mode fails", [] { BwDocProbe().PlanFailure("DocPropSetMode", -10); }, 0x2020CDF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      CDravDocFile file(nullptr);
      // Planned after the construction, so that the failure is met inside Reset.
      c.plan();
      EXPECT_EQ(FileRaised([&] { file.Reset(1); }), c.code);
      EXPECT_EQ(file.GetPropertyHost(), nullptr);
      EXPECT_EQ(file.GetDocumentProperties(), nullptr);
      EXPECT_EQ(file.GetPropertyElement(), kVdaNoHandle);
      EXPECT_EQ(file.GetFlags() & 3u, 1u);
      // Checked while the file object still lives, so the failing step itself must have freed the
      // properties, not the destructor.
      EXPECT_EQ(BwDocLiveCount(), properties_);
      // Unlike a failure while the container is being made, one in the summary leaves the
      // container and the library's use in place.
      EXPECT_TRUE(file.OwnsLibraryUse()) << "the container stays for the file object's release";
    }
    // Clears the planned failure before the next case, after the inner block has destroyed the
    // file object.
    BwVdaProbe().Reset();
    BwDocProbe().Reset();
  }
}

}  // namespace
