// The parts control stand-in, driven by dispatch id as the core's control
// wrapper drives it: the error cell first, then the member's arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../bwfdm/RecordBuilder.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "VariantArgs.h"
#include "bwfdm/FdmStore.h"
#include "com/ComApi.h"
#include "outside/PartsControl.h"
#include "outside/PartsFile.h"
#include "win/Paths.h"

namespace {

using outsidetest::Long;
using outsidetest::Text;

// The 16-bit counterpart of Long. Members differ in which width they are called with, so the tests
// choose one for each argument.
VARIANT Short(SHORT n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = n;
  return v;
}

// Each test drives one control, made through COM, against files it writes into a temporary folder.
// Call is the one way in for members; PutFile, TextAnswer and LongAnswer are built on it, and the
// error of the last call stays in error_.
class PartsControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    // The class object is made before CoCreateInstance asks for its class id, and it is kept until
    // the control has been released.
    classObject_ = std::make_unique<outside::PartsControlClass>();
    // One callback does both steps, which fixes their order: the control goes before the class
    // object. It is set up before the control exists, so the null check covers a creation that
    // failed.
    state_.AtEnd([this] {
      if (control_) control_->Release();
      control_ = nullptr;
      classObject_.reset();
    });
    ASSERT_EQ(S_OK, CoCreateInstance(outside::kPartsControlClsid, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, reinterpret_cast<void**>(&control_)));
    folder_ = testsupport::TempRoot() + "/parts_control";
    // The folder name is the same for each test, so files from an earlier one must go; the
    // missing-file test counts on none.ptm not being there.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  // The guard has to be released here, not left to its destructor. state_ is declared first and so
  // destroyed last, when classObject_, which its callback uses, would already be gone.
  void TearDown() override { state_.Release(); }

  std::u16string WriteFile(const char* name, const outside::PartsFile& file) {
    const std::string path = folder_ + "/" + name;
    const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the control can open it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return win::WindowsPathFromLinux(path);
  }

  // The tests count parts and macro entries from 1. Part 1, Arrow, has an edit macro as entry 1, a
  // figure macro as entry 2, and a paste macro. Part 2, Refused, starts as a copy: it keeps the
  // paste text but has no entries and carries the refused and old-format flags.
  static outside::PartsFile Sample() {
    outside::PartsFile file;
    file.formatIndex = 4;
    file.title = "Office";
    outside::PartRecord part;
    part.name = "Arrow";
    part.macros = {{outside::kEditMacroKind, "E1", "Beep"},
                   {outside::kFigureMacroKind, "M1", "Sub Main\r\nEnd Sub"}};
    part.pasteFlags = outside::kPastePresent;
    part.pasteText = "Run \"M1\"";
    outside::PartRecord refused = part;
    refused.name = "Refused";
    refused.macros.clear();
    refused.pasteFlags = outside::kPastePresent | outside::kPasteRefused | outside::kPasteOldFormat;
    file.parts = {part, refused};
    return file;
  }

  // Calls id with flags: the error cell (when cell) first, then args in
  // the caller's order. The answer is returned; the cell is in error_.
  VARIANT Call(DISPID id, WORD flags, std::vector<VARIANT> args, bool cell = true) {
    // DISPPARAMS runs last to first, so the error cell, the first argument, is pushed at the end:
    // {Long(1), Long(2)} goes over as 2, 1, cell.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    VARIANT errorArg;
    VariantInit(&errorArg);
    // The cell starts at -7 for each call, so a 0 found afterwards was written by the control and
    // is not a leftover.
    error_ = -7;
    errorArg.vt = VT_BYREF | VT_I4;
    errorArg.plVal = &error_;
    if (cell) reversed.push_back(errorArg);
    // A put names its value DISPID_PROPERTYPUT. The one name belongs to the first element of the
    // reversed array, which is the last argument given; the error cell stays positional.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                      static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    // Invoke is expected to answer S_OK even when the member fails; failures show in the error
    // cell or the returned value.
    EXPECT_EQ(S_OK, control_->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr));
    // A by-reference argument survives this: VariantClear doesn't free what VT_BYREF points to, so
    // the rename test can still read its string.
    for (VARIANT& arg : args) VariantClear(&arg);
    return result;
  }
  // The path is put without an error cell, so a missing or broken file shows only in a later call
  // that has one.
  void PutFile(const std::u16string& path) {
    Call(1, DISPATCH_PROPERTYPUT, {Text(path.c_str())}, false);
  }
  // An answer that isn't a string becomes "<not text>", which keeps it apart from an empty string.
  std::u16string TextAnswer(DISPID id, WORD flags, std::vector<VARIANT> args) {
    VARIANT answer = Call(id, flags, std::move(args));
    std::u16string text =
        answer.vt == VT_BSTR ? std::u16string(com::BstrView(answer.bstrVal)) : u"<not text>";
    VariantClear(&answer);
    return text;
  }
  // The answer is converted to a long, so shorts, longs and booleans compare alike; a boolean true
  // becomes -1, and an empty answer 0.
  LONG LongAnswer(DISPID id, WORD flags, std::vector<VARIANT> args, bool cell = true) {
    VARIANT answer = Call(id, flags, std::move(args), cell);
    VARIANT n;
    VariantInit(&n);
    VariantChangeType(&n, &answer, 0, VT_I4);
    VariantClear(&answer);
    return n.lVal;
  }

  testsupport::ProcessStateGuard state_;
  std::unique_ptr<outside::PartsControlClass> classObject_;
  IDispatch* control_ = nullptr;
  std::string folder_;
  LONG error_ = 0;
};

TEST_F(PartsControlTest, AnswersThePartsMacrosByEntryAndKind) {
  PutFile(WriteFile("a.ptm", Sample()));
  EXPECT_EQ(LongAnswer(74, DISPATCH_METHOD, {Long(1)}), 2);
  EXPECT_EQ(error_, 0);
  // Entry 1 is an edit macro: asked as a figure macro it has no name.
  EXPECT_EQ(TextAnswer(73, DISPATCH_PROPERTYGET, {Long(1), Long(1), Short(1)}), u"");
  EXPECT_EQ(TextAnswer(73, DISPATCH_PROPERTYGET, {Long(1), Long(1), Short(2)}), u"E1");
  EXPECT_EQ(TextAnswer(73, DISPATCH_PROPERTYGET, {Long(1), Long(2), Short(1)}), u"M1");
  EXPECT_EQ(TextAnswer(75, DISPATCH_PROPERTYGET, {Long(1), Long(2), Short(1)}),
            u"Sub Main\r\nEnd Sub");
  // Entry 3 is past the part's two macros and gives empty text with no error, unlike a part number
  // outside the file.
  EXPECT_EQ(TextAnswer(73, DISPATCH_PROPERTYGET, {Long(1), Long(3), Short(1)}), u"");
  EXPECT_EQ(error_, 0);
}

TEST_F(PartsControlTest, AnswersThePasteMacroAndItsFlags) {
  PutFile(WriteFile("a.ptm", Sample()));
  struct Case {
    LONG part;
    bool has;
    LONG refused;
    LONG isNew;
  };
  // Argument order and width differ by member: 40 takes kind then part, both short; 47 takes kind
  // then a long part; 44 takes the part first. Part 2 is refused and not new, yet its paste text
  // is still answered.
  for (const Case& c : {Case{1, true, 0, 1}, Case{2, true, 1, 0}}) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(LongAnswer(40, DISPATCH_METHOD, {Short(3), Short(static_cast<SHORT>(c.part))}) != 0,
              c.has);
    EXPECT_EQ(LongAnswer(44, DISPATCH_METHOD, {Long(c.part), Short(3)}), c.refused);
    EXPECT_EQ(LongAnswer(47, DISPATCH_METHOD, {Short(3), Long(c.part)}), c.isNew);
    EXPECT_EQ(TextAnswer(58, DISPATCH_PROPERTYGET, {Short(3), Short(static_cast<SHORT>(c.part))}),
              u"Run \"M1\"");
    EXPECT_EQ(error_, 0);
  }
  // The second part has no figure macro.
  EXPECT_EQ(LongAnswer(40, DISPATCH_METHOD, {Short(1), Short(2)}), 0);
  EXPECT_EQ(LongAnswer(40, DISPATCH_METHOD, {Short(1), Short(1)}), -1);
}

TEST_F(PartsControlTest, ErrorsGoIntoTheErrorCell) {
  // No file yet, a missing file, a truncated file, a part not in the file.
  LongAnswer(74, DISPATCH_METHOD, {Long(1)});
  EXPECT_EQ(error_, outside::kPartsFileMissing);
  PutFile(win::WindowsPathFromLinux(folder_ + "/none.ptm"));
  LongAnswer(74, DISPATCH_METHOD, {Long(1)});
  EXPECT_EQ(error_, outside::kPartsFileMissing);

  const std::u16string path = WriteFile("cut.ptm", Sample());
  // The file is cut after it was written whole, so it exists but ends early, which must give a
  // different error from a missing one.
  std::filesystem::resize_file(folder_ + "/cut.ptm", 20);
  PutFile(path);
  EXPECT_EQ(TextAnswer(53, DISPATCH_PROPERTYGET, {}), u"<not text>");
  EXPECT_EQ(error_, outside::kPartsFileBroken);
  // Id 49 is given the path itself and no error cell, so its answer carries the result: -1 for
  // this file, 0 for a whole one.
  EXPECT_EQ(LongAnswer(49, DISPATCH_METHOD, {Text(path.c_str())}, false), -1);

  PutFile(WriteFile("a.ptm", Sample()));
  // The sample has two parts, so 3 is the first number past the end. It is refused both when asked
  // about and when put as the current part.
  LongAnswer(74, DISPATCH_METHOD, {Long(3)});
  EXPECT_EQ(error_, outside::kNoSuchPart);
  Call(56, DISPATCH_PROPERTYPUT, {Long(3)});
  EXPECT_EQ(error_, outside::kNoSuchPart);
}

TEST_F(PartsControlTest, AnswersTheFilesTitleFormatAndCurrentPart) {
  const std::u16string path = WriteFile("a.ptm", Sample());
  PutFile(path);
  EXPECT_EQ(TextAnswer(53, DISPATCH_PROPERTYGET, {}), u"Office");
  // Ids 59 and 49 take a path of their own; the 4 is the format index set in Sample.
  EXPECT_EQ(LongAnswer(59, DISPATCH_PROPERTYGET, {Text(path.c_str())}), 4);
  EXPECT_EQ(LongAnswer(49, DISPATCH_METHOD, {Text(path.c_str())}, false), 0);
  Call(56, DISPATCH_PROPERTYPUT, {Long(2)});
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(LongAnswer(56, DISPATCH_PROPERTYGET, {}), 2);
  VARIANT file = Call(1, DISPATCH_PROPERTYGET, {}, false);
  EXPECT_EQ(com::BstrView(file.bstrVal), path);
  VariantClear(&file);
}

TEST_F(PartsControlTest, RenameIsWrittenToTheFile) {
  const std::u16string path = WriteFile("a.ptm", Sample());
  PutFile(path);
  EXPECT_EQ(LongAnswer(32, DISPATCH_METHOD, {Short(2), Text(u"Kept")}), -1);
  EXPECT_EQ(error_, 0);
  PutFile(path);  // read again from the file
  // The name comes back through a by-reference string. The control may replace the one passed in,
  // so the test frees whatever name points to at the end.
  BSTR name = SysAllocString(u"");
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_BYREF | VT_BSTR;
  out.pbstrVal = &name;
  Call(71, DISPATCH_METHOD, {Long(2), out});
  EXPECT_EQ(com::BstrView(name), u"Kept");
  SysFreeString(name);
}

TEST_F(PartsControlTest, ConvertWritesAPtmFileOfTheSameTitleBeside) {
  const std::u16string old = WriteFile("old.prt", Sample());
  EXPECT_EQ(LongAnswer(76, DISPATCH_METHOD, {Text(old.c_str())}), 0);
  EXPECT_EQ(error_, 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/old.ptm"));
  // The new file is loaded and asked for part 1's macro count, which shows that it can be read and
  // that both entries came across.
  PutFile(win::WindowsPathFromLinux(folder_ + "/old.ptm"));
  EXPECT_EQ(LongAnswer(74, DISPATCH_METHOD, {Long(1)}), 2);
}

// TransferPart in ControlMode 4 replaces the figures of the attached work
// page set's page with the part's, which the document then reads through
// its own store; in mode 2 it only makes the part the current one.
TEST_F(PartsControlTest, TransferPartPutsThePartsFiguresIntoTheWorkPageSet) {
  HFDM store = FdmCreateStore();
  FDMPAGESET work{};
  ASSERT_EQ(FdmCreatePageSet(store, &work, 3, 0), 1);
  // Leaving this to the guard means the store is also destroyed when a fatal assertion ends the
  // test early.
  state_.AtEnd([store] { FdmDestroyStore(store); });
  const fdmtest::Rec line = fdmtest::Line(0, 0, 500, 500);
  const fdmtest::Rec point = fdmtest::Point(7, 9);
  outside::PartsFile file = Sample();
  file.parts[0].figures = {line.bytes, point.bytes};
  PutFile(WriteFile("a.ptm", file));
  constexpr SHORT kWorkPage = 1;
  // A figure left from before goes.
  ASSERT_EQ(FdmSelectEditPage(store, &work, kWorkPage), 1);
  ASSERT_EQ(FdmAppendFigure(store, fdmtest::Point(1, 1).data()), 1);
  // The page is read afresh through the document's store on each call: the figure's size comes
  // first, to make room, then its bytes.
  auto pageFigures = [&] {
    std::vector<std::vector<uint8_t>> figures;
    const int count = FdmGetFigureCount(store, &work, kWorkPage);
    for (int n = 0; n < count; ++n) {
      int kind = 0, size = 0;
      FdmGetFigureInfo(store, &work, kWorkPage, n, &kind, &size);
      std::vector<uint8_t> bytes(static_cast<size_t>(size));
      FdmReadPageFigure(store, &work, kWorkPage, n, bytes.data(), size, FDM_PART_WHOLE, nullptr);
      figures.push_back(bytes);
    }
    return figures;
  };

  // Not attached yet: refused, nothing changes.
  Call(14, DISPATCH_PROPERTYPUT, {Short(4)}, false);
  Call(27, DISPATCH_METHOD, {Short(1)});
  EXPECT_EQ(error_, outside::kWorkPageSetRefused);
  EXPECT_EQ(pageFigures().size(), 1u);

  // The page set handle is passed as four longs, one for each of its blocks, in order.
  EXPECT_EQ(
      LongAnswer(17, DISPATCH_METHOD,
                 {Long(static_cast<LONG>(work.blocks[0])), Long(static_cast<LONG>(work.blocks[1])),
                  Long(static_cast<LONG>(work.blocks[2])), Long(static_cast<LONG>(work.blocks[3]))},
                 false),
      -1);
  Call(21, DISPATCH_METHOD, {Short(1), Short(0)}, false);
  Call(18, DISPATCH_METHOD, {Short(kWorkPage)}, false);
  // Part 3 doesn't exist. The count after it shows that a failed transfer leaves the old figure in
  // place and doesn't empty the page first.
  Call(27, DISPATCH_METHOD, {Short(3)});
  EXPECT_EQ(error_, outside::kNoSuchPart);
  EXPECT_EQ(pageFigures().size(), 1u);
  Call(27, DISPATCH_METHOD, {Short(1)});
  EXPECT_EQ(error_, 0);
  const std::vector<std::vector<uint8_t>> figures = pageFigures();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].size(), line.bytes.size());
  // The first 16 bytes of each record are left out of the comparison; the size and everything
  // after them must match the part's figures.
  EXPECT_EQ(std::vector<uint8_t>(figures[0].begin() + 16, figures[0].end()),
            std::vector<uint8_t>(line.bytes.begin() + 16, line.bytes.end()));
  EXPECT_EQ(std::vector<uint8_t>(figures[1].begin() + 16, figures[1].end()),
            std::vector<uint8_t>(point.bytes.begin() + 16, point.bytes.end()));

  // In ordinary use the part becomes the current one; the page keeps its
  // figures.
  Call(14, DISPATCH_PROPERTYPUT, {Short(2)}, false);
  Call(27, DISPATCH_METHOD, {Short(2)});
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(LongAnswer(56, DISPATCH_PROPERTYGET, {}), 2);
  // Only part 1 was given figures, so a transfer of part 2 would have changed the page's count of
  // 2.
  EXPECT_EQ(pageFigures().size(), 2u);
}

TEST_F(PartsControlTest, OtherSettingsAreKeptAsPut) {
  Call(14, DISPATCH_PROPERTYPUT, {Short(2)}, false);
  EXPECT_EQ(LongAnswer(14, DISPATCH_PROPERTYGET, {}, false), 2);
  Call(29, DISPATCH_METHOD, {Long(0)}, false);
  // The control's own interface is asked of the same object, so it must see what was done by
  // dispatch id: the 2 put as property 14, and one redraw from the call of 29.
  IUnknown* unknown = control_;
  outside::IPartsControl* parts = nullptr;
  ASSERT_EQ(S_OK,
            unknown->QueryInterface(outside::IID_IPartsControl, reinterpret_cast<void**>(&parts)));
  EXPECT_EQ(parts->ShortProperty(14), 2);
  EXPECT_EQ(parts->RedrawCount(), 1u);
  parts->Release();
}

}  // namespace
