// Printing through the host, as a macro does it: the host's document shows
// the store's sample page; its page setup (read and written back as its
// record of named values) numbers pages "- ? -" at the foot and puts the
// page and the document's name at the top left ("%P-%F"); PrintOut by name
// prints page 1 on the virtual printer, whose PDF file poppler renders at
// 96 dots per inch and reads as text. The rendered sheet is compared with
// the page the figure store's view draws on an A4 sheet at the same scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "PdfPages.h"
#include "ProcessStateGuard.h"
#include "StorePagePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "ruzare/Printer.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"

namespace {

namespace fs = std::filesystem;
using shared::OwnedScriptValue;
using shared::ScriptArg;

constexpr int16_t kBottomCentre = 11;

class PrintOutRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hosttest::StartDeliverables(state_));
    folder_ = testsupport::TempRoot() + "/print-out-road";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    state_.Reset([] { BwRuzareSetPrinter(PrnVirtualPrinter{}); });
    PrnVirtualPrinter printer;
    printer.outputFolder = folder_;
    BwRuzareSetPrinter(printer);
  }
  void TearDown() override {
    state_.Release();
    fs::remove_all(folder_);
  }

  std::string folder_;
  testsupport::ProcessStateGuard state_;
};

// A text in UTF-8, as pdftotext writes it.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void SetMember(shared::ScriptValue& record, const char16_t* name, shared::ScriptValue value) {
  OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  shared::AssignRuntimeSlot(record, key, value);
}

shared::ScriptValue Text(const char16_t* text) {
  shared::ScriptValue value;
  value.InitFromScriptString(shared::CScriptString(text));
  return value;
}

// The sample page as a fresh store's view draws it on an A4 sheet.
testsupport::Picture SamplePagePicture() {
  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  EXPECT_TRUE(FdmCreatePageSet(store, &set, 1, 0));
  int slots = 0, backgroundPages = 0;
  EXPECT_TRUE(FdmGetPageCount(store, &set, &slots, &backgroundPages));
  BwFdmPutSampleOnNextView();
  testsupport::Picture picture =
      testsupport::StorePagePicture(store, set, backgroundPages + 1, testsupport::A4PageOnSheet());
  FdmDestroyStore(store);
  return picture;
}

TEST_F(PrintOutRoad, ThePrintedSamplePageIsTheViewsPageWithItsNumberAndOrnament) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  IScriptObject* drawing = road.drawing;

  OwnedScriptValue pageSetup;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, u"PageSetup", &pageSetup));
  IScriptObject* setup = pageSetup.GetObject();
  ASSERT_NE(setup, nullptr);
  OwnedScriptValue style;
  ASSERT_TRUE(shared::GetPropertyByName(setup, u"TextDrawingStyle", &style));
  shared::ScriptValue position;
  position.SetShort(kBottomCentre);
  shared::ScriptValue on;
  on.SetBoolean(true);
  SetMember(style, u"PaperName", Text(u"A4"));
  SetMember(style, u"PageNumberPosition", position);
  SetMember(style, u"PageNumberDecoration", Text(u"- ? -"));
  SetMember(style, u"TopOrnament", on);
  SetMember(style, u"TopLeftOrnament", Text(u"%P-%F"));
  const ScriptArg record = ScriptArg::InitRecord(&style);
  const ScriptArg* written[] = {&record};
  ASSERT_TRUE(shared::PutPropertyByName(setup, u"TextDrawingStyle", 1, written));
  setup->Release();

  OwnedScriptValue name;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, u"Name", &name));
  shared::CScriptString nameText;
  name.ToScriptString(nameText);
  const std::u16string documentName(nameText.View());
  ASSERT_FALSE(documentName.empty());

  const ScriptArg target = ScriptArg::InitShort(1);
  const ScriptArg from = ScriptArg::InitLong(1);
  const ScriptArg to = ScriptArg::InitLong(1);
  const ScriptArg* args[] = {&target, &from, &to};
  OwnedScriptValue printed;
  ASSERT_TRUE(shared::CallMethodByName(drawing, u"PrintOut", &printed, 3, args));
  EXPECT_TRUE(printed.ToBoolean());
  hosttest::EndRoadDocument(core, drawing);

  const std::string output = BwRuzareLastOutput();
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(fs::path(output).parent_path(), fs::path(folder_));
  ASSERT_EQ(testsupport::PdfPageCount(output), 1);
  const std::string text = testsupport::PdfText(output, 1);
  EXPECT_NE(text.find("- 1 -"), std::string::npos) << text;
  const std::string name8 = Utf8(documentName);
  EXPECT_NE(text.find("1-" + name8), std::string::npos) << text;

  testsupport::Picture sheet;
  ASSERT_TRUE(testsupport::RenderPdfPage(output, 1, &sheet));
  const testsupport::Picture view = SamplePagePicture();
  ASSERT_EQ(sheet.width, view.width);
  ASSERT_EQ(sheet.height, view.height);
  // The texts stand outside the printable area, where the page is drawn.
  const RECT printable = testsupport::A4PageOnSheet().printable;
  int coloured = 0;
  for (int y = printable.top; y < printable.bottom; ++y) {
    for (int x = printable.left; x < printable.right; ++x) {
      coloured += view.pixels[size_t(y) * view.width + x] != 0xFFFFFF;
    }
  }
  EXPECT_GT(coloured, 10000) << "the sample page shows";
  const testsupport::PictureDifference difference =
      testsupport::DifferingInsideAreas(view, sheet, printable);
  EXPECT_EQ(difference.inAreas, 0) << difference.differing << " pixels differ";
  EXPECT_LT(difference.differing, coloured / 10);
}

}  // namespace
