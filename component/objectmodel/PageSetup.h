// CPageSetup: the page setup of a document (or of one named entry of a
// page-setup collection): the paper and its printer, the margins, the page
// numbering and its decoration, the header and footer ornaments with their
// character styles, divided printing and the set-up dialog's units.
//
// It holds its settings with their defaults, exchanges them as the
// 1936-byte page-setup block (the form the core and new documents use), as
// the record of named values of its member TextDrawingStyle and as the
// 1954-byte print style record of page-setup files, and refreshes its
// printable area from its printer.
//
// The 256-byte printer information block is the printer library's
// (ruzare/Paper.h); the 168-byte font records are the text library's font
// descriptions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "com/Guid.h"
#include "ruzare/PrinterDialog.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CPageSetups;

// The document's page frame, in document units: the paper's width and
// height, the left, right, top and bottom margins, and the printable width
// and height the margins leave.
struct DocumentPageFrame {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t printableWidth = 0;
  int32_t printableHeight = 0;
};

// A paper as the printer's settings tell it: width and height in 1/100 mm
// as the paper lies, whether it lies in landscape, and whether it is a
// whole sheet (settings item 52: neither divided nor copied by the
// printer).
struct PrinterPaper {
  int32_t width = 0;
  int32_t height = 0;
  bool landscape = false;
  bool wholeSheet = false;
};
// false when the printer's settings cannot be read.
bool ReadPrinterPaper(const PrinterInformation& paper, PrinterPaper* out);

inline constexpr IID IID_IPageSetup = com::MakeGuid("205228E7-F42D-11D3-BBF9-00E0290F0CA4");

class CPageSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CPageSetup)

 public:
  static constexpr size_t kBlockBytes = 1936;
  using Block = std::array<uint8_t, kBlockBytes>;
  // The character style record: the Japanese and the Latin font records
  // (168 bytes each), size (1/100 mm), spacing, spacing unit and whether
  // the Latin font follows the Japanese one.
  static constexpr size_t kCharStyleBytes = 348;
  static constexpr size_t kStyleLatinFontAt = 168;
  static constexpr size_t kStyleSizeAt = 336;
  static constexpr size_t kStyleSpacingAt = 340;
  static constexpr size_t kStyleSpacingUnitAt = 344;
  static constexpr size_t kStyleFollowAt = 346;
  using CharStyleRecord = std::array<uint8_t, kCharStyleBytes>;
  static constexpr size_t kOrnamentTextBytes = 102;  // 50 characters and a NUL
  using OrnamentText = std::array<uint8_t, kOrnamentTextBytes>;
  static constexpr size_t kOrnamentCount = 6;
  static constexpr size_t kDecorationUnits = 17;
  static constexpr size_t kNameUnits = 21;

  // A rectangle in 1/100 mm, from the paper's top-left corner.
  struct Area {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
  };

  // The settings, with their defaults.
  struct Values {
    PrinterInformation paper;
    int32_t topMargin = 2000;
    int32_t bottomMargin = 2000;
    int32_t leftMargin = 1000;
    int32_t rightMargin = 1000;
    int16_t pageNumberPosition = 0;
    int16_t initialPageNumber = 1;
    int32_t pageNumberMargin = 1000;
    std::array<char16_t, kDecorationUnits> decoration{};
    int16_t unnamed1 = 0;
    CharStyleRecord pageNumberStyle{};
    int32_t linePatternStretch = 1;
    int16_t paintPattern = 1;
    int32_t topOrnament = 0;
    int32_t bottomOrnament = 0;
    int32_t topOrnamentMargin = 1500;
    int32_t bottomOrnamentMargin = 1500;
    std::array<std::unique_ptr<OrnamentText>, kOrnamentCount> ornaments;
    CharStyleRecord ornamentStyle{};
    int16_t dialogMarginUnit = 1;
    int16_t dialogCharSizeUnit = 3;
    int16_t dialogSpacingUnit = 4;
    int16_t unnamed2 = 0;
    int32_t dividedPrinting = 0;
    PrinterInformation dividedPaper;
    int32_t dividedTopMargin = 1000;
    int32_t dividedBottomMargin = 1000;
    int32_t dividedLeftMargin = 1000;
    int32_t dividedRightMargin = 1000;
    uint8_t sheetsAcross = 1;
    uint8_t sheetsDown = 1;
    int16_t unnamed3 = 0;
  };

  CPageSetup();
  ~CPageSetup() override;

  // Every setting back to its default (the ornament texts freed).
  void ResetToDefaults();
  // The page-setup block of the settings: cleared, then every field in its
  // place (a missing ornament text leaves its bytes zero).
  void WriteBlock(Block& block) const;
  // Takes every field of a block; an ornament text is made when the setup
  // has none yet.
  void ReadBlock(const Block& block);
  // The printable area of the paper from the printer information: the whole
  // sheet of the paper size (this system prints to PDF, which has no
  // unprintable border), turned for landscape.
  void RefreshPrinterArea(const PrinterInformation& printer);
  // The page-number decoration, cut to 16 characters.
  void SetDecoration(std::u16string_view text);
  std::u16string_view Decoration() const;
  // The printer information of a 256-byte printer block.
  static PrinterInformation PrinterFromBlock(const uint8_t* block);
  // The name of a collection's setup; SetName keeps at most 20 characters.
  std::u16string_view GetName() const { return std::u16string_view(m_name.data()); }
  void SetName(std::u16string_view name);
  // Ornament text of slot 0-5 (top left, centre, right, bottom left,
  // centre, right); the empty text for an empty slot. Setting the empty
  // text frees the slot; a longer text keeps its first 50 characters.
  std::u16string GetOrnamentText(size_t slot) const;
  void SetOrnamentText(size_t slot, std::u16string_view text);
  // The size of the edit paper in 1/100 mm as it lies (0 x 0 when the
  // printer's settings cannot be read).
  void GetEditPaperSize(int32_t* width, int32_t* height) const;
  // The paper printing goes to: the divided-printing paper while divided
  // printing is on, else the edit paper; *wholeSheet from its settings.
  void GetPrintPaperSize(int32_t* width, int32_t* height, bool* wholeSheet) const;
  const PrinterInformation& PrintPaper() const {
    return m_values.dividedPrinting ? m_values.dividedPaper : m_values.paper;
  }

  // The member TextDrawingStyle: the settings as a new record of named
  // values, and the named values of a record taken over. Taking answers 0
  // or the error code of the first refused value, in which case every
  // setting stays as it was; *changed tells whether a value changed.
  void GetAsRecord(shared::ScriptValue* result) const;
  int32_t SetFromRecord(const shared::ScriptValue& record, bool* changed);
  // The printer's page-layout object fits the margins, the page number's
  // margin and the ornament margins to the printable area of the edit
  // paper; the printable area is refreshed.
  void FitToPrinter();
  // After a change: FitToPrinter and, for a document's setup, the
  // document's page frame updated, its page-changed flag set, its unit
  // digits refreshed, its panes reset and the document marked modified.
  void Apply();
  // The frame's eight values from the edit paper and the margins; the
  // document's paper-changed flag is set when the paper's size changed;
  // then StorePrinterName.
  void UpdateDocumentPage(DocumentPageFrame* frame);
  // After the settings were read from a file: for a document's setup, the
  // document's page frame updated and its page-changed flag set; the
  // margins stay as read (no fitting to the printer) and the document is
  // not marked modified.
  void UpdateDocumentPageAfterRead();
  // The printer's name (from its settings) as the attribute 0x3110000A of
  // the document's open file; false without a document, an open file or
  // settings, or when the write fails.
  static constexpr uint32_t kPrinterNameAttribute = 0x3110000A;
  static constexpr size_t kPrinterNameUnits = 100;
  bool StorePrinterName();
  // The paper of a document that brings none: a custom paper of 48000 x
  // 48000 document units (1.2 m square), portrait, without divided
  // printing; then the document's page is updated.
  static constexpr int32_t kDefaultPaperSide = 48000;
  void SetDefaultPaper();

  // The print style record of page-setup files: 1954 bytes, most
  // significant byte first; the last 20 bytes (the document's work area
  // and template flag) are written 0 and not read. Reading takes the
  // fields; an ornament text that is empty in the record leaves the slot
  // as it was, and a sheets-across count of 0 or below resets divided
  // printing's counts and margins.
  static constexpr size_t kPrintStyleBytes = 1954;
  void WritePrintStyle(uint8_t* record) const;
  void ReadPrintStyle(const uint8_t* record);

  CDravDoc* m_pDocument = nullptr;
  CPageSetups* m_pCollection = nullptr;
  // The name of a collection's setup (at most 20 characters).
  std::array<char16_t, kNameUnits> m_name{};
  Values m_values;
  // The printable area the last refresh found.
  Area m_printerArea;

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// The character style record a new page setup starts with: "ＭＳ 明朝" and
// "Arial", size 370 (1/100 mm), spacing 0, spacing unit 1, flag 0.
CPageSetup::CharStyleRecord DefaultPageSetupCharStyle();

// A new page setup with its defaults bound to document, holding the
// caller's reference; std::bad_alloc (the framework's memory exception)
// when it cannot be made.
CPageSetup* CreatePageSetupObject(CDravDoc* document);
