// The document utility and the document file helper working on real files
// and paths when nothing is scripted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VariantArgs.h"
#include "bwdoc/DocProp.h"
#include "bwvda/VdaFileUse.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/Storage.h"
#include "outside/MacroHostObjects.h"
#include "win/Paths.h"

namespace {

namespace fs = std::filesystem;
using outsidetest::Call;
using outsidetest::Long;
using outsidetest::Text;

// Gives the caller a reference to release, or null. The result of the creation is not looked at,
// because a failed one leaves the object null as well.
IDispatch* Make(const char16_t* progId) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  IDispatch* object = nullptr;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                   reinterpret_cast<void**>(&object));
  return object;
}

std::u16string TextOf(VARIANT v) {
  std::u16string text = v.vt == VT_BSTR ? std::u16string(com::BstrView(v.bstrVal)) : u"<none>";
  VariantClear(&v);
  return text;
}
// The marker for a wrong type lies away from the codes checked here, such as -36, -102 and -107,
// so a result that is no number cannot pass for one of them.
LONG LongOf(VARIANT v) {
  const LONG n = v.vt == VT_I4 ? v.lVal : -99999;
  VariantClear(&v);
  return n;
}
// A true VARIANT_BOOL is stored as -1, so it is mapped to 1, which leaves -1 free to mean that the
// result was no boolean.
int BoolOf(VARIANT v) {
  const int b = v.vt == VT_BOOL ? (v.boolVal ? 1 : 0) : -1;
  VariantClear(&v);
  return b;
}

// The members "1" to "Count" of a list record.
std::vector<std::u16string> ListOf(VARIANT v) {
  std::vector<std::u16string> items;
  // A result that is no object reads as an empty list. A test that must tell the two apart looks
  // at the variant's type itself.
  if (v.vt != VT_DISPATCH || !v.pdispVal) {
    VariantClear(&v);
    return items;
  }
  // If Count is no number, LongOf gives -99999 and the loop does not run.
  const LONG count = LongOf(Call(v.pdispVal, u"Count"));
  for (LONG i = 1; i <= count; ++i) {
    // Decimal digits are ASCII, so widening them one by one gives the member name, "1" for the
    // first item.
    const std::string n = std::to_string(i);
    items.push_back(TextOf(Call(v.pdispVal, std::u16string(n.begin(), n.end()).c_str())));
  }
  // Cleared last, since this gives up the reference to the list that the loop calls into.
  VariantClear(&v);
  return items;
}

class DocumentObjects : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_TRUE(recorder.Ready());
    // The process id keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("docobjects-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    utility_ = Make(outside::kDocumentUtilityProgId);
    helper_ = Make(outside::kMacroDocumentProgId);
    ASSERT_TRUE(utility_ && helper_);
  }
  void TearDown() override {
    // TearDown also runs after a SetUp that failed half way, so either object may still be null.
    // Both are released before CoUninitialize.
    if (utility_) utility_->Release();
    if (helper_) helper_->Release();
    // The write state is not part of the fixture's objects. Clearing it here also covers a test
    // that stopped at a failed assertion after setting it.
    BwVdaSetWriteState(std::nullopt);
    fs::remove_all(dir_);
    CoUninitialize();
  }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux((dir_ / name).string());
  }

  outside::MacroHostRecorder recorder;
  fs::path dir_;
  IDispatch* utility_ = nullptr;
  IDispatch* helper_ = nullptr;
};

TEST_F(DocumentObjects, TheUtilityAnswersPathsStylesAndCodes) {
  // 3 is the answer for http and https in either case; the local paths below just have to give
  // something else.
  EXPECT_EQ(LongOf(Call(utility_, u"CheckPathType", {Text(u"http://host/a.bdd")})), 3);
  EXPECT_EQ(LongOf(Call(utility_, u"CheckPathType", {Text(u"HTTPS://host/")})), 3);
  EXPECT_NE(LongOf(Call(utility_, u"CheckPathType", {Text(u"C:\\a.bdd")})), 3);
  // A device name is no remote path.
  EXPECT_NE(LongOf(Call(utility_, u"CheckPathType", {Text(u"C:\\docs\\NUL.bdd")})), 3);
  EXPECT_EQ(TextOf(Call(utility_, u"JoinFilePath", {Text(u"C:\\docs"), Text(u"a.bdd")})),
            u"C:\\docs\\a.bdd");
  // Three differences are ignored at once: the case of the letters, the "." step, and forward
  // against backward slashes.
  EXPECT_EQ(
      BoolOf(Call(utility_, u"IsSamePath", {Text(u"C:\\Docs\\.\\A.bdd"), Text(u"c:/docs/a.BDD")})),
      1);
  EXPECT_EQ(BoolOf(Call(utility_, u"IsSamePath", {Text(u"C:\\a.bdd"), Text(u"C:\\b.bdd")})), 0);
  // Reference figures take the native, old and foreign drawing styles; the
  // text load only text.
  const auto reference =
      ListOf(Call(utility_, u"GetStyleList", {Long(2), Text(u"DravikV11.0ReferenceLoad")}));
  EXPECT_EQ(reference.size(), 11u);
  EXPECT_NE(std::find(reference.begin(), reference.end(), u"DXF"), reference.end());
  EXPECT_EQ(ListOf(Call(utility_, u"GetStyleList", {Long(2), Text(u"DravikV11.0TextLoad")})),
            std::vector<std::u16string>{u"Text"});
  // The type is checked directly, because ListOf would give the same empty vector for an empty
  // list as for no list.
  VARIANT none = Call(utility_, u"GetStyleList", {Long(2), Text(u"Unknown")});
  EXPECT_EQ(none.vt, VT_EMPTY);
  const auto displays =
      ListOf(Call(utility_, u"GetStyleList", {Long(1), Text(u"DravikV11.0Save")}));
  // Asserted because the second and third names are used by index below.
  ASSERT_EQ(displays.size(), 4u);
  // The number goes with the kind of name: 1 with names from the list just read, 2 with names such
  // as DravikV9.0 further down.
  EXPECT_EQ(TextOf(Call(utility_, u"LookUpNameConvert",
                        {Text(displays[1].c_str()), Long(1), Text(u"DravikV11.0Save")})),
            u"DravikV9.0Template");
  VARIANT suffix = Call(utility_, u"GetDefaultSuffix",
                        {Text(displays[2].c_str()), Long(1), Text(u"DravikV11.0Save")});
  ASSERT_EQ(suffix.vt, VT_DISPATCH);
  EXPECT_EQ(TextOf(Call(suffix.pdispVal, u"RECOMMENDSUFFIX")), u"bddc");
  // The answer is a record object, and clearing the variant releases it.
  VariantClear(&suffix);
  VARIANT backup =
      Call(utility_, u"GetDefaultSuffix", {Text(u"DravikV9.0"), Long(2), Text(u"DravikV11.0Load")});
  ASSERT_EQ(backup.vt, VT_DISPATCH);
  EXPECT_EQ(TextOf(Call(backup.pdispVal, u"BACKUPSUFFIX")), u"BAK");
  VariantClear(&backup);
  const auto reading = ListOf(Call(utility_, u"GetCodeList", {Long(1), Text(u"GeneralLoad")}));
  const auto writing = ListOf(Call(utility_, u"GetCodeList", {Long(1), Text(u"GeneralSave")}));
  // Reading offers one choice more than writing, and the lookup below shows that Auto stands first
  // among them.
  EXPECT_EQ(reading.size(), writing.size() + 1);
  EXPECT_EQ(TextOf(Call(utility_, u"LookUpCodeNameByName",
                        {Text(reading[0].c_str()), Long(1), Text(u"GeneralLoad")})),
            u"Auto");
  VARIANT dialup = Call(utility_, u"GetDialupConnectList");
  EXPECT_EQ(dialup.vt, VT_EMPTY);
  // Every call is still recorded; a scripted answer still wins.
  EXPECT_NE(recorder.Log().find(u"BW.DocumentUtility.1.GetDialupConnectList()"),
            std::u16string::npos);
  // The same path had to give something other than 3 above, so a 3 now can come from nothing but
  // the script.
  recorder.AnswerLong(outside::kDocumentUtilityProgId, u"CheckPathType", 3);
  EXPECT_EQ(LongOf(Call(utility_, u"CheckPathType", {Text(u"C:\\a.bdd")})), 3);
  recorder.Answer(outside::kDocumentUtilityProgId, u"CheckPathType", nullptr);
}

TEST_F(DocumentObjects, TheHelperOpensAFileAndTellsItsStyle) {
  // One letter of content says nothing of a style, so the types expected below have to come from
  // the file names; the capitals in BDT must not matter.
  std::ofstream(dir_ / "plan.BDT") << "x";
  std::ofstream(dir_ / "old.bad") << "x";
  struct Case {
    const char* name;
    const char16_t* type;
    LONG openTarget;  // CheckTargetFilekind of the open style
  };
  const Case cases[] = {{"plan.BDT", u"DravikV9.0Template", 0}, {"old.bad", u"DravikV3.0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 0 means the file was opened; the failures further down give negative codes.
    ASSERT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path(c.name).c_str())})), 0);
    EXPECT_EQ(TextOf(Call(helper_, u"Type")), c.type);
    EXPECT_EQ(TextOf(Call(helper_, u"FullName")), Path(c.name));
    EXPECT_EQ(BoolOf(Call(helper_, u"ReadOnly")), 0);
    EXPECT_EQ(BoolOf(Call(helper_, u"HasPassword")), 0);
    EXPECT_EQ(
        LongOf(Call(helper_, u"CheckTargetFilekind", {Text(u"DravikV11.0Load"), Text(u"Dravik")})),
        c.openTarget);
    // A drawing is no text file.
    EXPECT_EQ(LongOf(Call(helper_, u"CheckTargetFilekind",
                          {Text(u"DravikV11.0TextLoad"), Text(u"Dravik")})),
              -36);
    // An open file counts as one use, which must be gone after the two closing calls, or the next
    // round would find 2.
    EXPECT_EQ(VdaFileUseCount(), 1);
    Call(helper_, u"xbwDocClose");
    Call(helper_, u"Close");
    EXPECT_EQ(VdaFileUseCount(), 0);
  }
  // Opening still succeeds in this state, and the difference shows in ReadOnly. The state stays
  // set for the rest of the test.
  BwVdaSetWriteState(kVdaStateReadOnlyFile);
  ASSERT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path("plan.BDT").c_str())})), 0);
  EXPECT_EQ(BoolOf(Call(helper_, u"ReadOnly")), 1);
  Call(helper_, u"Close");
  EXPECT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path("missing.bdd").c_str())})), -102);
  // A name that cannot be a file name gets a code of its own, apart from that of a file that is
  // not there.
  EXPECT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(u"a|b")})), -107);
  // Nothing open: nothing to tell.
  VARIANT type = Call(helper_, u"Type");
  EXPECT_EQ(type.vt, VT_EMPTY);
  EXPECT_EQ(BoolOf(Call(helper_, u"ExistFile", {Text(Path("plan.BDT").c_str())})), 1);
  EXPECT_EQ(BoolOf(Call(helper_, u"ExistFile", {Text(Path("missing.bdd").c_str())})), 0);
  // Released while open, the helper ends its use of the file.
  ASSERT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path("plan.BDT").c_str())})), 0);
  helper_->Release();
  // Cleared because TearDown would otherwise release the helper a second time.
  helper_ = nullptr;
  EXPECT_EQ(VdaFileUseCount(), 0);
}

// A drawing of the maker's protected kind keeps its password in the control
// file beside it: both objects tell whether one is set.
TEST_F(DocumentObjects, BothObjectsTellAProtectedDrawingByItsControlFile) {
  // The casts are needed because values above 0x7F do not fit a signed char without narrowing,
  // which a braced list refuses.
  const std::string secret = {char(0x9B), char(0x2B), char(0x1B),
                              char(0x93), char(0x2B), char(0xA3)};
  // Both drawings hold the same eight bytes, so the different answers must come from the control
  // files.
  std::ofstream(dir_ / "p.bxw", std::ios::binary) << std::string(8, '\0');
  // The zeros are written as a counted string, since streaming a literal would stop at the first
  // one. Six bytes and two zeros make eight, so this control file is as long as the one for q.
  std::ofstream(dir_ / "p.CTL", std::ios::binary) << "V02xxx" << secret << std::string(2, '\0');
  std::ofstream(dir_ / "q.bxw", std::ios::binary) << std::string(8, '\0');
  std::ofstream(dir_ / "q.CTL", std::ios::binary) << "V02xxx" << std::string(8, '\0');
  struct Case {
    const char* name;
    LONG protectedFile;
  };
  for (const Case& c : {Case{"p.bxw", 1}, Case{"q.bxw", 0}, Case{"missing.bxw", 0}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LongOf(Call(utility_, u"CheckPasswordBXW", {Text(Path(c.name).c_str()), Text(u"")})),
              c.protectedFile);
  }
  // The missing file is left out of this round, because the helper has to open a file before it
  // can tell anything about it.
  for (const Case& c : {Case{"p.bxw", 1}, Case{"q.bxw", 0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path(c.name).c_str())})), 0);
    EXPECT_EQ(BoolOf(Call(helper_, u"HasPassword")), c.protectedFile);
    Call(helper_, u"xbwDocClose");
    Call(helper_, u"Close");
  }
}

// A drawing saved with a password keeps it in its document properties:
// the helper opened on it tells it has one; the same drawing without one,
// and a damaged file, do not.
TEST_F(DocumentObjects, TheHelperTellsADrawingSavedWithAPassword) {
  // Writes a compound file holding nothing but document properties. The password must be set
  // before they are written to the storage. The lambda returns nothing because ASSERT_EQ needs
  // that, and a failure in it ends the lambda, not the test.
  auto save = [&](const char* name, const char16_t* password) {
    const std::u16string path = Path(name);
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
              S_OK);
    HDOCPROP properties = DocPropCreate();
    if (password) EXPECT_EQ(DocPropSetPassword(properties, password), 0);
    EXPECT_EQ(DocPropWriteToStorage(properties, root), 0);
    DocPropFree(properties);
    EXPECT_EQ(root->Commit(0), S_OK);
    root->Release();
  };
  save("locked.bdd", u"pw");
  save("open.bdd", nullptr);
  // Plain text under a drawing's suffix: the helper must still open it, and find no password.
  std::ofstream(dir_ / "plain.bdd") << "not a container";
  struct Case {
    const char* name;
    int hasPassword;
  };
  for (const Case& c : {Case{"locked.bdd", 1}, Case{"open.bdd", 0}, Case{"plain.bdd", 0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(LongOf(Call(helper_, u"OpenFile", {Text(Path(c.name).c_str())})), 0);
    EXPECT_EQ(BoolOf(Call(helper_, u"HasPassword")), c.hasPassword);
    Call(helper_, u"xbwDocClose");
    Call(helper_, u"Close");
  }
}

}  // namespace
