// The stand-in of the external-character converter control without a
// dialog: the progress total it counts, and the conversions it refuses
// (a source it cannot read or without characters, a bad dot size, no face
// or output name), writing nothing then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "VariantArgs.h"
#include "com/ComApi.h"
#include "outside/GaijiConverterControl.h"
#include "win/Paths.h"

namespace gaiji_converter_control_test {

using namespace outside;

// Each test gets a folder and a control of its own, and reaches the control only through Invoke by
// member number, as an automation client would. class_ is a member, so it exists before SetUp asks
// COM for the control and goes only after TearDown has released it.
class GaijiConverterControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the serial number keeps
    // the tests of one process apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("gaijiconverter-" + std::to_string(getpid()) + "-" + std::to_string(++serial_));
    std::filesystem::create_directories(folder_);
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_GaijiConverterControl, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, reinterpret_cast<void**>(&control_)));
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, so the control may still be null here.
    if (control_) control_->Release();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::u16string Source(const std::string& text) {
    std::ofstream(folder_ / "in.UFO", std::ios::binary) << text;
    return win::WindowsPathFromLinux((folder_ / "in.UFO").string());
  }
  // Takes the value over: it is cleared here after the call, so callers pass a fresh VARIANT each
  // time. Automation wants the new value of a property named DISPID_PROPERTYPUT.
  void Put(DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    EXPECT_EQ(S_OK, control_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                     nullptr, nullptr));
    VariantClear(&value);
  }
  VARIANT Get(DISPID id, WORD flags = DISPATCH_PROPERTYGET) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(S_OK, control_->Invoke(id, IID_NULL, 0, flags, &none, &result, nullptr, nullptr));
    return result;
  }

  static inline int serial_ = 0;
  std::filesystem::path folder_;
  GaijiConverterControlClass class_;
  IDispatch* control_ = nullptr;
};

TEST_F(GaijiConverterControlTest, BadSourcesSizesAndNamesFailAndWriteNothing) {
  struct Case {
    const char* what;
    std::string source;
    LONG dotSize;
    LONG halfWidth;
    const char16_t* face;
    const char* output;
    LONG total;
    bool failed;
  };
  // A bad source gives a total of 0. A bad dot size, face or output leaves the total at 100 for
  // the one character, so those faults show only in the conversion.
  const Case cases[] = {
      {"full-width", "E000\ne001\n", -1, 0, u"f", "out.TTE", 200, false},
      {"half-width", "# c\n\nE000\r\n", 40, 1, u"f", "out.TTF", 1, false},
      {"a dot size between the steps", "E000\n", 20, 0, u"f", "out.TTE", 100, true},
      {"a dot size beyond the largest", "E000\n", 56, 0, u"f", "out.TTE", 100, true},
      {"a line that is no code", "E0G0\n", -1, 0, u"f", "out.TTE", 0, true},
      {"a code beyond the plane", "1E000\n", -1, 0, u"f", "out.TTE", 0, true},
      {"no characters", "# none\n", -1, 0, u"f", "out.TTE", 0, true},
      {"no face name", "E000\n", -1, 0, u"", "out.TTE", 100, true},
      {"no output", "E000\n", -1, 0, u"f", "", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, and the first leaves an out.TTE behind that would make the later
    // refusals look as if they had written.
    std::filesystem::remove(folder_ / "out.TTE");
    std::filesystem::remove(folder_ / "out.TTF");
    Put(kConverterSourceFile, outsidetest::Text(Source(c.source).c_str()));
    // An empty name has to stay empty; joined to the folder it would become the folder's own path.
    const std::u16string output =
        *c.output ? win::WindowsPathFromLinux((folder_ / c.output).string()) : u"";
    Put(kConverterOutputFile, outsidetest::Text(output.c_str()));
    Put(kConverterFaceName, outsidetest::Text(c.face));
    Put(kConverterDotSize, outsidetest::Long(c.dotSize));
    Put(kConverterHalfWidth, outsidetest::Long(c.halfWidth));
    EXPECT_EQ(Get(kConverterTotal).lVal, c.total);
    const VARIANT failed = Get(kConverterConvert, DISPATCH_METHOD);
    EXPECT_EQ(failed.vt, VT_BOOL);
    // The method answers true for failure, so a good conversion gives VARIANT_FALSE.
    EXPECT_EQ(failed.boolVal != VARIANT_FALSE, c.failed);
    EXPECT_EQ(std::filesystem::exists(folder_ / (c.halfWidth ? "out.TTF" : "out.TTE")),
              !c.failed);
  }
}

}  // namespace gaiji_converter_control_test
