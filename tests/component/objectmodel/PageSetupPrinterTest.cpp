// The page setup against its printer: the document's page frame, the
// default paper, the printer's name in the document's file and the fitting
// of the margins to the printer.
#include <fstream>
#include <string>

#include "AttributeObjectCalls.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "files/DravDocFile.h"
#include "objectmodel/PageSetup.h"
#include "bwvda/VdaFileUse.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace {

using attributecalls::AttributeObjectTest;

// Works on the CPageSetup directly instead of through its script members. Each test starts with A4
// paper and may install a virtual printer of its own; the guard is there to put the default
// printer back, since the printer is set for the process and not for one document.
class PageSetupPrinterTest : public AttributeObjectTest {
 protected:
  void SetUp() override {
    AttributeObjectTest::SetUp();
    guard_.Reset([] { BwRuzareSetPrinter(PrnVirtualPrinter{}); });
    setup = doc->GetPageSetup();
    ASSERT_EQ(PRN_SelectPaperByName(&setup->m_values.paper, u"A4"), 0);
  }
  void TearDown() override {
    guard_.Release();
    AttributeObjectTest::TearDown();
  }

  // Borrowed from the document, which is why TearDown does not release it.
  CPageSetup* setup = nullptr;
  testsupport::ProcessStateGuard guard_;
};

TEST_F(PageSetupPrinterTest, A4WithItsMarginsGivesTheFrameInDocumentUnits) {
  CPageSetup::Values& v = setup->m_values;
  v.topMargin = 2000;
  v.bottomMargin = 2000;
  v.leftMargin = 1000;
  v.rightMargin = 1000;
  doc->ClearPageChangeFlags();
  // The frame starts with the A4 size the setup will compute, so the update finds no change of
  // paper. Margins go from hundredths of a millimetre to fortieths, a factor of 0.4: 1000 gives
  // 400 and 2000 gives 800. The printable width is then 8400 - 2 * 400 = 7600.
  DocumentPageFrame frame{8400, 11880, 0, 0, 0, 0, 0, 0};
  setup->UpdateDocumentPage(&frame);
  EXPECT_EQ(frame.width, 8400);
  EXPECT_EQ(frame.height, 11880);
  EXPECT_EQ(frame.left, 400);
  EXPECT_EQ(frame.right, 400);
  EXPECT_EQ(frame.top, 800);
  EXPECT_EQ(frame.bottom, 800);
  EXPECT_EQ(frame.printableWidth, 7600);
  EXPECT_EQ(frame.printableHeight, 10280);
  EXPECT_FALSE(doc->IsPaperChanged()) << "the paper kept its size";

  ASSERT_EQ(PRN_SelectPaperByName(&v.paper, u"B5"), 0);
  // The frame still holds the A4 result, so the B5 size now differs from it and the paper counts
  // as changed. B5 is 10280 high, by chance the same number as the printable height of A4 above.
  setup->UpdateDocumentPage(&frame);
  EXPECT_EQ(frame.width, 7280);
  EXPECT_EQ(frame.height, 10280);
  EXPECT_EQ(frame.printableHeight, 10280 - 1600);
  EXPECT_TRUE(doc->IsPaperChanged());
}

TEST_F(PageSetupPrinterTest, ApplyGivesTheDocumentItsFrameAndMarksThePageChanged) {
  // Orientation 2 swaps the sides of the A4 sheet, 8400 by 11880, in the page the document
  // receives.
  setup->m_values.paper.orientation = 2;
  doc->ClearPageChangeFlags();
  setup->Apply();
  EXPECT_EQ(doc->GetPageWidth(), 11880);
  EXPECT_EQ(doc->GetPageHeight(), 8400);
  EXPECT_TRUE(doc->IsPageChanged());
  EXPECT_TRUE(doc->IsPaperChanged());
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(PageSetupPrinterTest, DefaultPaperIsA48000UnitSquareWithoutDividedPrinting) {
  setup->m_values.dividedPrinting = 1;
  setup->SetDefaultPaper();
  EXPECT_EQ(setup->m_values.dividedPrinting, 0);
  EXPECT_EQ(doc->GetPageWidth(), 48000);
  EXPECT_EQ(doc->GetPageHeight(), 48000);
  int32_t width = 0, height = 0;
  setup->GetEditPaperSize(&width, &height);
  // The edit paper size is given in hundredths of a millimetre and the document's page in
  // fortieths, so the same square is 120000 here and 120000 * 0.4 = 48000 above.
  EXPECT_EQ(width, 120000);
  EXPECT_EQ(height, 120000);
}

TEST_F(PageSetupPrinterTest, PrinterNameIsWrittenIntoTheDocumentsOpenFile) {
  EXPECT_FALSE(setup->StorePrinterName()) << "no file is open yet";
  const std::string linuxPath = testsupport::TempRoot() + "/printer-name.bdd";
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before it is opened for the document.
  std::ofstream(linuxPath) << "document";
  VdaHandle use = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(linuxPath).c_str(), kVdaAccessShared,
                           kVdaShareDenyWrite, &use),
            0);
  doc->GetFile()->State().Attach(use, nullptr, nullptr);
  const std::u16string name = u"Office レーザー";
  std::copy(name.begin(), name.end(), setup->m_values.paper.printerName.begin());
  ASSERT_TRUE(setup->StorePrinterName());

  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadAttribute(use, 0x3110000A, &read), 0);
  const auto* bytes = static_cast<const uint8_t*>(read);
  // The attribute begins with its own number in four bytes. The printer name follows from byte 4
  // as little-endian UTF-16, read up to a zero or 100 characters.
  EXPECT_EQ(shared::ReadU32LE(bytes), 0x3110000Au);
  std::u16string stored;
  for (size_t i = 0; i < 100 && shared::ReadU16LE(bytes + 4 + 2 * i); ++i) {
    stored.push_back(shared::ReadU16LE(bytes + 4 + 2 * i));
  }
  EXPECT_EQ(stored, name);
  VdaFreeObject(read);
  doc->GetFile()->State().Detach();
}

TEST_F(PageSetupPrinterTest, FittingMovesMarginsAndUsedBandsOutOfTheUnprintableBorder) {
  CPageSetup::Values& v = setup->m_values;
  v.topMargin = 300;
  v.leftMargin = 1000;
  v.pageNumberPosition = 7;  // bottom left
  v.pageNumberMargin = 100;
  v.topOrnament = 1;
  v.topOrnamentMargin = 200;
  v.bottomOrnamentMargin = 100;  // the bottom ornament is off: not fitted
  setup->FitToPrinter();
  EXPECT_EQ(v.topMargin, 300) << "a printer without a border keeps the margins";
  EXPECT_EQ(v.pageNumberMargin, 100);

  PrnVirtualPrinter printer;
  // With a border of 500, fitted values below it are raised to 500 and larger ones stay: the top
  // margin goes from 300 to 500, the left one keeps its 1000. The page number margin and the top
  // ornament margin follow the same rule because both are in use.
  printer.unprintableBorder = 500;
  BwRuzareSetPrinter(printer);
  setup->FitToPrinter();
  EXPECT_EQ(v.topMargin, 500);
  EXPECT_EQ(v.bottomMargin, 2000);
  EXPECT_EQ(v.leftMargin, 1000);
  EXPECT_EQ(v.pageNumberMargin, 500);
  EXPECT_EQ(v.topOrnamentMargin, 500);
  EXPECT_EQ(v.bottomOrnamentMargin, 100);
}

TEST_F(PageSetupPrinterTest, PrintPaperIsTheDividedPaperWhileDividedPrintingIsOn) {
  CPageSetup::Values& v = setup->m_values;
  ASSERT_EQ(PRN_SelectPaperByName(&v.dividedPaper, u"A3"), 0);
  int32_t width = 0, height = 0;
  // Starts as true so that the false expected below must have been written by the call.
  bool wholeSheet = true;
  setup->GetPrintPaperSize(&width, &height, &wholeSheet);
  EXPECT_EQ(width, 21000);
  EXPECT_EQ(height, 29700);
  EXPECT_FALSE(wholeSheet);
  // The A3 paper was selected from the start but had no effect until this switch. Sizes are in
  // hundredths of a millimetre, so the answer goes from 21000 by 29700 to 29700 by 42000.
  v.dividedPrinting = 1;
  PrnVirtualPrinter printer;
  printer.wholeSheet = 1;
  BwRuzareSetPrinter(printer);
  setup->GetPrintPaperSize(&width, &height, &wholeSheet);
  EXPECT_EQ(width, 29700);
  EXPECT_EQ(height, 42000);
  EXPECT_TRUE(wholeSheet);
}

}  // namespace
