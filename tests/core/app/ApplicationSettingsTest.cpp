// The application-wide settings records through their accessors, the
// chart settings kept by path, the millimetre text and the scaled value of
// a numeric edit control.
#include <gtest/gtest.h>

#include <map>

#include "AliasWnd.h"
#include "ApplicationSettings.h"
#include "ComponentSettings.h"
#include "RecordStoreSupport.h"
#include "SetupFolders.h"
#include "StartupTestSupport.h"

namespace {

using coretest::StoredLong;

class ApplicationSettingsTest : public coretest::StartupTest {};

// Fields 1 and 2 of record 5024 hold the two last modes. A stored zero counts as nothing chosen,
// so the getter answers 210 for the figure and 250 for the dimension.
TEST_F(ApplicationSettingsTest, LastModesStoredAsZeroReadAsTheirDefaultsAndAreKept) {
  coretest::StoreLong(5024, 1, 0);
  coretest::StoreLong(5024, 2, 0);
  int32_t figure = 0;
  int32_t dimension = 0;
  core::GetLastInputModes(figure, dimension);
  EXPECT_EQ(figure, 210);
  EXPECT_EQ(dimension, 250);
  // The record keeps them, flagged for the unload's save.
  core::DialogValueRecord* record = core::FindApplicationRecord(5024);
  ASSERT_TRUE(record->IsLoaded());
  // Writing the record out shows that the getter put its defaults into the record and not only
  // into the caller's variables: the store changes from 0 and 0 to 210 and 250.
  record->Save();
  EXPECT_EQ(StoredLong(5024, 1), 210);
  EXPECT_EQ(StoredLong(5024, 2), 250);

  // Each mode is defaulted by itself. The 201 is kept as given, while the zero beside it reads
  // back as 250.
  core::SetLastInputModes(201, 0);
  core::GetLastInputModes(figure, dimension);
  EXPECT_EQ(figure, 201);
  EXPECT_EQ(dimension, 250);
}

TEST_F(ApplicationSettingsTest, EmptyStockPathsReadAsTheProfileFolderFiles) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The folder keeps its trailing backslash, and the expected paths are this text with the file
  // name directly after it.
  const std::u16string folder = u"C:\\Brindlewax\\Profile\\";
  // The registry takes the size of a REG_SZ in bytes with the terminator counted: 22 characters
  // here, so (22 + 1) * 2 = 46.
  RegSetValueExW(key, u"CommonProfileDravik11", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * 2));
  RegCloseKey(key);
  shared::CScriptString palette;
  shared::CScriptString parts;
  core::GetStockFilePaths(palette, parts);
  EXPECT_EQ(palette.View(), u"C:\\Brindlewax\\Profile\\Dr11_stk.pvs");
  EXPECT_EQ(parts.View(), u"C:\\Brindlewax\\Profile\\Dr11_stk.ptm");

  coretest::StoreWideText(5003, 2, u"D:\\mine.ptm");
  // Dropping the loaded records makes the next read load field 2 of record 5003 from the store. A
  // stored path is then answered as it stands, without the profile folder in front.
  core::ReleaseApplicationRecords();
  core::GetStockFilePaths(palette, parts);
  EXPECT_EQ(parts.View(), u"D:\\mine.ptm");
}

TEST_F(ApplicationSettingsTest, RecordsLoadTheirDefaultsAndTheLineWidthIsSavedAtOnce) {
  core::AutoBackupSettings backup{};
  core::GetAutoBackupSettings(backup);
  EXPECT_EQ(backup, (core::AutoBackupSettings{1, 1, 0, 3, 5}));
  int32_t first = 0;
  int32_t second = 0;
  core::GetRecord5006(first, second);
  EXPECT_EQ(second, 15);
  EXPECT_DOUBLE_EQ(core::GetFreeLineWidth(), 3.0);
  // The width is rounded to one decimal and held in tenths: 2.36 becomes 2.4, stored as 24 in the
  // last four bytes, low byte first. No Save is called here, so the bytes can only come from the
  // setter itself.
  core::SetFreeLineWidth(2.36);
  EXPECT_EQ(coretest::StoredBytes(5020, 1), (std::vector<uint8_t>{6, 0, 1, 0, 24, 0, 0, 0}));
  // Neither the reads above nor the setter wrote anything to field 1 of record 5002. Taking
  // defaults leaves the store as it was.
  EXPECT_EQ(StoredLong(5002, 1), std::nullopt);
}

TEST_F(ApplicationSettingsTest, FileOptionsAreReadFromTheirRecordWithItsDefaults) {
  core::ReleaseApplicationRecords();
  // The starting values differ from the expected defaults, so the getter has to write all three
  // outputs. The text in the folder must be replaced by an empty one, not left alone.
  int32_t formatRead = -1;
  int32_t folderFixed = -1;
  shared::CScriptString folder(u"left over");
  core::GetFileOptionSettings(formatRead, folderFixed, folder);
  EXPECT_EQ(formatRead, 0);
  EXPECT_EQ(folderFixed, 0);
  EXPECT_EQ(folder.View(), u"");

  coretest::StoreLong(5004, 1, 1);
  coretest::StoreLong(5004, 2, 1);
  coretest::StoreWideText(5004, 3, u"D:\\Drawings");
  core::ReleaseApplicationRecords();
  core::GetFileOptionSettings(formatRead, folderFixed, folder);
  EXPECT_EQ(formatRead, 1);
  EXPECT_EQ(folderFixed, 1);
  EXPECT_EQ(folder.View(), u"D:\\Drawings");

  // What the setter gave is read back and saved with the record.
  core::SetFileOptionSettings(0, 1, shared::CScriptString(u"E:\\Plans"));
  // This read comes before the Save, so it shows the setter's values held in the loaded record.
  // Only the Save below carries them to the store.
  core::GetFileOptionSettings(formatRead, folderFixed, folder);
  EXPECT_EQ(formatRead, 0);
  EXPECT_EQ(folder.View(), u"E:\\Plans");
  core::FindApplicationRecord(5004)->Save();
  EXPECT_EQ(StoredLong(5004, 1), 0);
  EXPECT_EQ(StoredLong(5004, 2), 1);
}

TEST_F(ApplicationSettingsTest, PatternSettingsAndThePartsPaletteFlagReadTheirRecords) {
  // Both groups of records are dropped before each round of reads, so that neither the pattern
  // values nor the palette flag can come from a record loaded earlier.
  core::ReleaseApplicationRecords();
  core::ReleaseLibraryRecords();
  int32_t style = -1;
  int32_t colour = -1;
  int32_t background = -1;
  core::GetPatternSettings(style, colour, background);
  EXPECT_EQ(style, 4);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(background, 0);
  EXPECT_EQ(core::GetPartsPaletteShown(), 0);

  coretest::StoreLong(5042, 2, 0x123456);
  coretest::StoreLong(5042, 3, 0xFFFFFF);
  coretest::StoreLong(5057, 1, 1);
  core::ReleaseApplicationRecords();
  core::ReleaseLibraryRecords();
  core::GetPatternSettings(style, colour, background);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(background, 0xFFFFFF);
  EXPECT_EQ(core::GetPartsPaletteShown(), 1);
  // The flag loaded as 1 is dropped again, so that a later test does not find it in a record that
  // is still loaded.
  core::ReleaseLibraryRecords();
}

TEST_F(ApplicationSettingsTest, ChartSettingsAreWrittenAndReadByPath) {
  core::ChartAttributeSettings attributes;
  attributes.displayBlanksAs = 2;
  attributes.defaultColor = 0x123456;
  attributes.kanjiFont.SetText(u"明朝");
  attributes.alphabetFont.SetText(u"Arial");
  attributes.fontReference = 1;
  core::WriteChartAttributeSettings(attributes);
  // A second, fresh object receives the values, so whatever matches below has gone through the
  // store. The Japanese font name checks that wide text survives the trip.
  core::ChartAttributeSettings read;
  core::ReadChartAttributeSettings(read);
  EXPECT_EQ(read.displayBlanksAs, 2);
  EXPECT_EQ(read.defaultColor, 0x123456);
  EXPECT_EQ(read.kanjiFont.View(), u"明朝");
  EXPECT_EQ(read.alphabetFont.View(), u"Arial");
  EXPECT_EQ(read.fontReference, 1);

  // No gallery settings were written, so the read must give the zero number and the empty path.
  core::ChartGallerySettings gallery;
  core::ReadChartGallerySettings(gallery);
  EXPECT_EQ(gallery.gallery, 0);
  EXPECT_EQ(gallery.fullPath.Length(), 0u);
}

TEST(FormatMillimetres, OneDecimalRoundedHalfUpWithTheTenthsCarrying) {
  struct Case {
    double length;
    const char16_t* text;
  };
  // Rounding is done on the whole length in tenths: 1.97 gives 20 tenths and so 2.0, not 1.10, and
  // 12.96 carries into 13.0. The half in 0.05 goes up to 0.1.
  const Case cases[] = {{3.14, u"3.1mm"}, {1.97, u"2.0mm"},   {0.05, u"0.1mm"},
                        {2.0, u"2.0mm"},  {12.96, u"13.0mm"}, {0.0, u"0.0mm"}};
  for (const Case& c : cases) {
    shared::CScriptString text;
    core::FormatMillimetres(c.length, text);
    EXPECT_EQ(text.View(), c.text) << c.length;
  }
}

// The numeric edit control's properties by dispatch id.
class NumericControl final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and nothing is ever deleted, because each control lives on the stack of
  // its test and must outlive the alias that refers to it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // A call is a write only when the flags are exactly DISPATCH_PROPERTYPUT; everything else is
  // answered as a read and needs a result to write into. Reading an id never set gives 0, which
  // the map inserts.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (flags == DISPATCH_PROPERTYPUT) {
      // The new value may arrive as a 16-bit or a 32-bit integer. Anything but VT_I2 is read as 32
      // bits.
      properties[id] =
          params->rgvarg[0].vt == VT_I2 ? params->rgvarg[0].iVal : params->rgvarg[0].lVal;
      return S_OK;
    }
    result->vt = VT_I4;
    result->lVal = properties[id];
    return S_OK;
  }
  std::map<DISPID, int32_t> properties;
};

TEST(SetScaledNumberValue, TheValueIsHeldBetweenTheBoundsInTheControlsDigits) {
  struct Case {
    double value;
    int expected;
    int32_t stored;
  };
  // With two digits the bounds 10.0 and 0.01 become 1000 and 1. So 12.5 is held at 1000 and
  // answers 1, 0.004 and -5.0 are held at 1 and answer -1, and 3.14159 lies between them, stored
  // as 314 with the answer 0.
  const Case cases[] = {{12.5, 1, 1000}, {0.004, -1, 1}, {3.14159, 0, 314}, {-5.0, -1, 1}};
  for (const Case& c : cases) {
    NumericControl control;
    CBxAliasWnd alias(&control);
    EXPECT_EQ(core::SetScaledNumberValue(alias, c.value, 1 | 2 | 4 | 8, 2, 1, 10.0, 0.01),
              c.expected);
    EXPECT_EQ(control.properties[5], c.stored);
    EXPECT_EQ(control.properties[25], 2);
    EXPECT_EQ(control.properties[24], 1);
    EXPECT_EQ(control.properties[1], 1000);
    EXPECT_EQ(control.properties[2], 1);
  }
  // Without the flags the digits and bounds are the control's own.
  NumericControl control;
  // One digit and the bounds 50 and -50 mean a range from -5.0 to 5.0. With no flags given, the 9,
  // 9, 0 and 0 passed below are ignored and ids 25, 1 and 2 of the control decide.
  control.properties = {{25, 1}, {1, 50}, {2, -50}};
  CBxAliasWnd alias(&control);
  // 4.96 rounds to 50 tenths, which equals the upper bound and still counts as inside, so the
  // answer is 0. The 5.06 below lies beyond the bound: the same 50 is stored, but the answer is 1.
  EXPECT_EQ(core::SetScaledNumberValue(alias, 4.96, 0, 9, 9, 0, 0), 0);
  EXPECT_EQ(control.properties[5], 50);
  EXPECT_EQ(core::SetScaledNumberValue(alias, 5.06, 0, 9, 9, 0, 0), 1);
  EXPECT_EQ(control.properties[5], 50);
}

}  // namespace
