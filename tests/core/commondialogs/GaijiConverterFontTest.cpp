// The converter dialog over the stand-in converter control: the fonts a
// conversion writes are read back through FreeType (one glyph per
// character of the source, the face name as the family), full-width with
// its companions, half-width the TrueType file alone; a source without
// characters is reported as a failed conversion and writes nothing.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GaijiConverterDialog.h"
#include "GaijiTestSupport.h"
#include "outside/GaijiConverterControl.h"
#include "win/Text.h"

namespace gaiji_converter_font_test {

using Dialog = CGaijiConverterDialog;

class GaijiConverterFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    std::ofstream(folder_.Linux() / "mine.UFO") << "# two characters\nE000\ne001\n";
    std::ofstream(folder_.Linux() / "empty.UFO") << "# none\n";
  }
  std::u16string Path(const std::string& name) {
    return win::AnsiToWideLenient(folder_.Windows(name));
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(folder_.Linux() / name); }

  // Converts with the dialog; the messages met.
  std::vector<std::u16string> Convert(const std::string& source, const std::string& output,
                                      const std::u16string& face, bool halfWidth) {
    Dialog dialog;
    std::vector<std::u16string> messages;
    std::vector<testsupport::DialogStep> steps;
    steps.push_back([&](HWND w) {
      if (halfWidth) testsupport::ClickDialogItem(w, Dialog::kHalfWidthId);
      gaijitest::SetItemText(w, Dialog::kSourceId, Path(source));
      gaijitest::SetItemText(w, Dialog::kOutputId, Path(output));
      gaijitest::SetItemText(w, Dialog::kFaceNameId, face);
      testsupport::ClickDialogItem(w, Dialog::kConvertId);
    });
    for (auto& step : gaijitest::AnswerSteps({VK_RETURN, VK_RETURN}, &messages)) {
      steps.push_back(step);
    }
    steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, Dialog::kEndId); });
    EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
    return messages;
  }

  struct Font {
    std::u16string family;  // the name table's family name
    long glyphs = 0;
    bool mapsBoth = false;
    long advance = 0;  // of the first character, in font units
  };
  Font Read(const std::string& name) {
    Font font;
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    const std::string path = (folder_.Linux() / name).string();
    EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << name;
    if (face) {
      // FreeType's own family name keeps only ASCII: the name table's
      // record is read instead.
      for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
        FT_SfntName record{};
        if (FT_Get_Sfnt_Name(face, i, &record) != 0 || record.name_id != 1) continue;
        for (FT_UInt at = 0; at + 1 < record.string_len; at += 2) {
          font.family.push_back(static_cast<char16_t>(record.string[at] << 8 | record.string[at + 1]));
        }
      }
      font.glyphs = face->num_glyphs;
      font.mapsBoth = FT_Get_Char_Index(face, 0xE000) != 0 && FT_Get_Char_Index(face, 0xE001) != 0;
      if (FT_Load_Char(face, 0xE000, FT_LOAD_NO_SCALE) == 0) font.advance = face->glyph->advance.x;
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
  }

  testsupport::ProcessStateGuard guard_;
  outside::GaijiConverterControlClass converter_;
  dialogkeys::DriveCTestFolder folder_{"gaijifont"};
};

TEST_F(GaijiConverterFontTest, AFullWidthConversionWritesTheFontAndItsCompanions) {
  const std::vector<std::u16string> messages = Convert("mine", "full", u"", false);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], u"コンバートが終了しました。");
  for (const std::string name : {"full.TTE", "full.TTF"}) {
    SCOPED_TRACE(name);
    const Font font = Read(name);
    EXPECT_EQ(font.family, u"ＢＷＧmine");
    EXPECT_EQ(font.glyphs, 3);
    EXPECT_TRUE(font.mapsBoth);
    EXPECT_EQ(font.advance, 1000);
  }
  EXPECT_TRUE(Exists("full.EUF"));
}

TEST_F(GaijiConverterFontTest, AHalfWidthConversionWritesTheTrueTypeFileAlone) {
  Convert("mine", "half", u"half", true);
  const Font font = Read("half.TTF");
  EXPECT_EQ(font.family, u"half");
  EXPECT_EQ(font.glyphs, 3);
  EXPECT_EQ(font.advance, 500);
  EXPECT_FALSE(Exists("half.TTE"));
  EXPECT_FALSE(Exists("half.EUF"));
}

TEST_F(GaijiConverterFontTest, ASourceWithoutCharactersFails) {
  EXPECT_EQ(Convert("empty", "none", u"f", false),
            (std::vector<std::u16string>{u"外字をコンバートできませんでした。"}));
  EXPECT_FALSE(Exists("none.TTE"));
}

}  // namespace gaiji_converter_font_test
