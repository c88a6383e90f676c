// The document information a property host object answers by name: what
// the document's use of its file allows, the style it was read in, its
// password and keywords, and the use a file information object attaches
// to; and the heading and keywords that a bound object shares with that
// use.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwdoc/DocProp.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Value.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "win/Paths.h"

namespace {

// A variant cleared when it goes.
struct OwnedVariant {
  VARIANT v;
  OwnedVariant() { VariantInit(&v); }
  ~OwnedVariant() { VariantClear(&v); }
  OwnedVariant(OwnedVariant&& other) noexcept : v(other.v) { VariantInit(&other.v); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
};

class DocPropertyHostTest : public testing::Test {
 protected:
  void SetUp() override {
    BwDocProbe().Reset();
    live_ = BwDocLiveCount();
    linuxPath_ = testsupport::TempRoot() + "/information-host.bdd";
    std::ofstream(linuxPath_) << "plan";
    path_ = win::WindowsPathFromLinux(linuxPath_);
    ASSERT_EQ(CoCreateInstance(CLSID_DocPropertyHost, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IScriptObject, reinterpret_cast<void**>(&host_)),
              S_OK);
    properties_ = DocPropOfHostObject(host_);
    ASSERT_NE(properties_, nullptr);
  }
  void TearDown() override {
    if (host_) host_->Release();
    for (VdaHandle use : uses_) VdaCloseFileUse(use);
    std::remove(linuxPath_.c_str());
    BwDocProbe().Reset();
    EXPECT_EQ(BwDocLiveCount(), live_);
  }

  VdaHandle OpenUse(uint32_t access, uint32_t share) {
    VdaHandle use = kVdaNoHandle;
    EXPECT_EQ(VdaOpenFileUse(path_.c_str(), access, share, &use), 0);
    uses_.push_back(use);
    return use;
  }

  // The member read by name, as the run time reads a property.
  OwnedVariant Member(const char16_t* name) {
    OwnedVariant answer;
    const LONG id = host_->GetMemberId(name);
    EXPECT_NE(id, kSprUnknownMember)
        << std::string(name, name + std::char_traits<char16_t>::length(name));
    if (id == kSprUnknownMember) return answer;
    SprValue value{};
    host_->InvokeMember(id, name, kSprInvokeGetByName, nullptr, &value);
    SprValueToVariant(&value, &answer.v);
    SprValueRelease(&value);
    return answer;
  }
  bool Flag(const char16_t* name) {
    OwnedVariant value = Member(name);
    EXPECT_EQ(value.v.vt, VT_BOOL);
    return value.v.boolVal != VARIANT_FALSE;
  }
  std::u16string Text(const char16_t* name) {
    OwnedVariant value = Member(name);
    EXPECT_EQ(value.v.vt, VT_BSTR);
    return value.v.vt == VT_BSTR ? std::u16string(com::BstrView(value.v.bstrVal)) : u"";
  }
  int32_t Number(const char16_t* name) {
    OwnedVariant value = Member(name);
    EXPECT_EQ(value.v.vt, VT_I4);
    return value.v.lVal;
  }

  std::string linuxPath_;
  std::u16string path_;
  IScriptObject* host_ = nullptr;
  HDOCPROP properties_ = nullptr;
  std::vector<VdaHandle> uses_;

 private:
  int live_ = 0;
};

// The text a use holds as an attribute, up to its end.
std::u16string UseText(VdaHandle use, uint32_t attribute) {
  VdaObject object = nullptr;
  if (VdaReadAttribute(use, attribute, &object) != 0) return u"(none)";
  uint32_t size = 0;
  VdaGetAttributeSize(object, &size);
  const auto* bytes = static_cast<const uint8_t*>(object);
  std::u16string text;
  for (uint32_t at = 4; at + 1 < size; at += 2) {
    text.push_back(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
  }
  VdaFreeObject(object);
  return text;
}

// A document bound to no file: nothing keeps it from being written, it
// was read in no style, and its password and keywords are its own.
TEST_F(DocPropertyHostTest, ADocumentBoundToNoFileIsWritableAndAnswersItsOwnTexts) {
  EXPECT_FALSE(Flag(u"ReadOnly"));
  EXPECT_TRUE(Flag(u"Editable"));
  EXPECT_EQ(Text(u"xbwPreConvertType"), u"");
  EXPECT_FALSE(Flag(u"HasPassword"));
  EXPECT_EQ(Text(u"Keyword"), u"");
  EXPECT_EQ(Number(u"xbwDocHandle"), 0);
  ASSERT_EQ(DocPropSetPassword(properties_, u"秘密"), 0);
  ASSERT_EQ(DocPropSetText(properties_, kDocPropKeywordItem, u"配管;二階"), 0);
  EXPECT_TRUE(Flag(u"HasPassword"));
  EXPECT_EQ(Text(u"Keyword"), u"配管;二階");
  // Names compare as the run time compares them; others are unknown.
  EXPECT_EQ(host_->GetMemberId(u"XBWDOCHANDLE"), host_->GetMemberId(u"xbwDocHandle"));
  EXPECT_EQ(host_->GetMemberId(u"Comment"), kSprUnknownMember);
  // Every member is read only.
  SprValue value{};
  EXPECT_ANY_THROW(host_->InvokeMember(host_->GetMemberId(u"ReadOnly"), u"ReadOnly", kSprInvokePut,
                                       nullptr, &value));
  SprClearErrorState();
  SprValueRelease(&value);
}

// Bound to the document's use of its file: read only while the use does
// not hold the write, not editable while another user writes the file; the
// style and the use are the binding's.
TEST_F(DocPropertyHostTest, ReadOnlyAndEditableFollowTheDocumentsUseOfItsFile) {
  struct Case {
    const char* name;
    bool anotherWrites;
    uint32_t access;
    const char16_t* style;
    bool readOnly;
    bool editable;
  };
  const Case cases[] = {
      {"opened for editing", false, kVdaAccessShared, u"DravikV9.0", false, true},
      {"opened read-only", false, kVdaAccessRead, u"DravikV3.0", true, true},
      {"another user writes it", true, kVdaAccessShared, u"DravikV3.1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VdaHandle other =
        c.anotherWrites ? OpenUse(kVdaAccessShared, kVdaShareDenyWrite) : kVdaNoHandle;
    const VdaHandle use =
        OpenUse(c.access, c.access == kVdaAccessRead ? kVdaShareReading : kVdaShareDenyWrite);
    ASSERT_EQ(DocPropBindFile(properties_, use, c.style), 0);
    EXPECT_EQ(Flag(u"ReadOnly"), c.readOnly);
    EXPECT_EQ(Flag(u"Editable"), c.editable);
    EXPECT_EQ(Text(u"xbwPreConvertType"), c.style);
    EXPECT_EQ(Number(u"XBWDOCHANDLE"), use);
    ASSERT_EQ(DocPropClear(properties_), 0);
    EXPECT_EQ(Number(u"xbwDocHandle"), 0) << "cleared, the object is bound to no file";
    VdaCloseFileUse(use);
    if (other != kVdaNoHandle) VdaCloseFileUse(other);
    uses_.clear();
  }
}

// Binding tells the use the document's heading and keywords without
// changing its attributes; what the use then holds is the document's (a
// file information object changed it), and a text the document sets goes
// to the use too. Unbound, the object answers its own items again.
TEST_F(DocPropertyHostTest, ABoundDocumentSharesItsHeadingAndKeywordsWithItsUse) {
  ASSERT_EQ(DocPropSetText(properties_, kDocPropTitleItem, u"一階平面図"), 0);
  ASSERT_EQ(DocPropSetText(properties_, kDocPropKeywordItem, u"配管"), 0);
  const VdaHandle use = OpenUse(kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(DocPropBindFile(properties_, use, u"DravikV9.0"), 0);
  EXPECT_EQ(UseText(use, kDocPropHeadingAttribute), u"一階平面図");
  EXPECT_EQ(UseText(use, kDocPropKeywordAttribute), u"配管");
  EXPECT_EQ(VdaFileAttributesChanged(use), 0);

  // A file information object writes the heading on the use.
  const std::u16string changed = u"二階平面図";
  VdaObject heading = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagAttribute, 4 + 2 * changed.size(), &heading), 0);
  auto* bytes = static_cast<uint8_t*>(heading);
  bytes[0] = 0x02, bytes[1] = 0x00, bytes[2] = 0x00, bytes[3] = 0x31;
  for (size_t i = 0; i < changed.size(); ++i) {
    bytes[4 + 2 * i] = static_cast<uint8_t>(changed[i]);
    bytes[5 + 2 * i] = static_cast<uint8_t>(changed[i] >> 8);
  }
  ASSERT_EQ(VdaWriteObject(use, heading, kVdaWriteReplace), 0);
  VdaFreeObject(heading);
  std::u16string text;
  ASSERT_EQ(DocPropGetText(properties_, kDocPropTitleItem, &text), 0);
  EXPECT_EQ(text, changed);

  ASSERT_EQ(DocPropSetText(properties_, kDocPropKeywordItem, u"電気"), 0);
  EXPECT_EQ(UseText(use, kDocPropKeywordAttribute), u"電気");
  EXPECT_EQ(Text(u"Keyword"), u"電気");

  ASSERT_EQ(DocPropBindFile(properties_, kVdaNoHandle, u"DravikV9.0"), 0);
  ASSERT_EQ(DocPropGetText(properties_, kDocPropTitleItem, &text), 0);
  EXPECT_EQ(text, u"一階平面図") << "the object's own heading";
  EXPECT_EQ(Text(u"xbwPreConvertType"), u"DravikV9.0") << "bound to no use, the style stays";
}

}  // namespace
