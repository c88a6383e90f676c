// The HTML export: a document of three pages, figures on the first two,
// saved as "Html" by name; the pages, pictures, thumbnails and index it
// writes, the templates' placeholders, the word codes and the refusals.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ByNameLibraries.h"
#include "DocumentMemberCalls.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"
#include "files/HtmlExport.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace html_export_test {

namespace fs = std::filesystem;
using membercalls::T;
using membercalls::Value;

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Converted(const std::string& bytes, const char* from, const char* to) {
  iconv_t converter = iconv_open(to, from);
  std::string in = bytes;
  // Four output bytes for each input byte, plus a little more, leave room for encodings that grow
  // the text or add escape sequences.
  std::string out(in.size() * 4 + 16, '\0');
  char* source = in.data();
  size_t sourceLeft = in.size();
  char* target = out.data();
  size_t targetLeft = out.size();
  const bool done = iconv(converter, &source, &sourceLeft, &target, &targetLeft) != size_t(-1);
  iconv_close(converter);
  // A failed conversion gives an empty string, so the searches that follow fail instead of
  // matching half-converted text.
  out.resize(done ? out.size() - targetLeft : 0);
  return out;
}

int GifWidth(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // -1 matches no expected width, so a missing or unreadable picture fails the comparison. Opening
  // already reads the screen size, and no image needs decoding.
  if (!gif) return -1;
  const int width = gif->SWidth;
  DGifCloseFile(gif, &error);
  return width;
}

// A line on the page from (-16000 + x, -16000), 2000 units long.
std::vector<uint8_t> LineRecord(int32_t x) {
  // The value at offset 4 equals the buffer's size. The two points start at offsets 16 and 24,
  // each as x then y: an x of 500 gives a line from (-15500, -16000) to (-13500, -15000).
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, -16000 + x);
  shared::PutI32LE(r.data() + 20, -16000);
  shared::PutI32LE(r.data() + 24, -16000 + x + 2000);
  shared::PutI32LE(r.data() + 28, -15000);
  return r;
}

class HtmlExportTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    // The base class must run first, since it supplies the document and the view used here.
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    guard_.Reset(BwRegistryReset);
    FindByNameLibraries(guard_);
    folder_ = testsupport::TempRoot() + "/html-export";
    // Removes whatever an interrupted run left, because several tests check that a file does not
    // exist.
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/site");
    // Three pages, but only the first two get a figure below. The empty third page is what the
    // range tests rely on.
    doc()->SetPageCounts(3, doc()->GetBackPageCount());
    ASSERT_EQ(doc()->AppendFigure(doc()->GroupSlot(CDravDoc::kPageGroup, 1), LineRecord(0).data()),
              1);
    ASSERT_EQ(
        doc()->AppendFigure(doc()->GroupSlot(CDravDoc::kPageGroup, 2), LineRecord(500).data()), 1);
    CDocumentFileState& state = State();
    state.xbwHtmlImageType = 1;
    // Pictures are to be 200 pixels wide; the picture and thumbnail checks depend on this number.
    state.xbwHtmlImageSize = 200;
    state.xbwHtmlWordCode = 0;
  }
  void TearDown() override {
    // Deleting files needs write permission on their folder, so the owner's rights are restored
    // before the removal.
    fs::permissions(folder_ + "/site", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
    guard_.Release();
    ActiveViewTest::TearDown();
  }
  CDravDoc* doc() const { return doc_->get(); }
  CDocumentFileState& State() const { return doc()->GetFile()->State(); }
  std::string Site(const std::string& name) const { return folder_ + "/site/" + name; }

  // Points the export at a folder of templates through the registry. A failed assertion in here
  // ends only this helper, not the test that called it.
  void NameTemplateFolder(const std::string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string value = win::WindowsPathFromLinux(path);
    ASSERT_EQ(RegSetValueExW(key, u"Dravik11Html", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Saves through the document's script method, as a script would, and returns the call's code: 0
  // or an error number. The file named here becomes the index, and its base name starts those of
  // the pages and pictures, as in page_fig001.htm.
  int32_t Export(const char16_t* title) {
    const std::u16string path = win::WindowsPathFromLinux(Site("page.htm"));
    shared::OwnedScriptValue result;
    // The arguments go by position, so empty values fill the three places between the title and
    // the format name.
    return membercalls::Call(doc(), u"xbwSaveCopyAs", kSprInvokeMethod,
                             {T(path.c_str()), T(title), Value{}, Value{}, Value{}, T(u"Html")},
                             &result);
  }

  std::string folder_;
  testsupport::ProcessStateGuard guard_;
};

TEST(HtmlTemplates, TheBuiltInTemplatesHaveTheirSizes) {
  EXPECT_EQ(html_export::BuiltInPageTemplate().size(), 730u);
  EXPECT_EQ(html_export::BuiltInIndexTemplate().size(), 448u);
  // The last three of the 730 bytes are a line end and a space; trimming the template would change
  // both checks.
  EXPECT_EQ(html_export::BuiltInPageTemplate().substr(727), std::string_view("\r\n "));
}

TEST(HtmlTemplates, PercentSignsAndUnknownNamesAreKept) {
  html_export::HtmlFields fields;
  fields.baseName = "page";
  fields.pageExtension = "htm";
  fields.pictureExtension = ".gif";
  fields.pageCount = 3;
  const html_export::HtmlPageWriter writer(fields);
  // A run of three percent signs comes out as two, and one of five as four. A name that is not
  // known keeps its signs, while a known one on the same line is still replaced.
  EXPECT_EQ(writer.Fill("a%%%b", 2), "a%%b");
  EXPECT_EQ(writer.Fill("%%%%%", 2), "%%%%");
  EXPECT_EQ(writer.Fill("x%%NAME%%y %%PAGE%%", 2), "x%%NAME%%y 2");
  // Page 1 has nothing before it, so BACK wraps round to page 3. Page numbers in file names are
  // padded to three digits.
  EXPECT_EQ(writer.Fill("%%BACK%%|%%NEXT%%|%%TOP%%|%%BOTTOM%%", 1),
            "page_fig003.htm|page_fig002.htm|page_fig001.htm|page_fig003.htm");
  // Text between two SKIP_T marks is dropped on the first page, and between two SKIP_B marks on
  // the last. Elsewhere the text stays and only the marks go.
  EXPECT_EQ(writer.Fill("<%%SKIP_T%%back%%SKIP_T%%>", 1), "<>");
  EXPECT_EQ(writer.Fill("<%%SKIP_T%%back%%SKIP_T%%>", 2), "<back>");
  EXPECT_EQ(writer.Fill("<%%SKIP_B%%next%%SKIP_B%%>", 3), "<>");
  const html_export::HtmlIndexWriter index(fields);
  // The part between the REPEAT marks is written once for each page with that page's link. Outside
  // it, PAGE gives 1.
  EXPECT_EQ(index.Fill("[%%REPEAT%%(%%LINK%%)%%REPEAT%%]%%PAGE%%"),
            "[(page_fig001.htm)(page_fig002.htm)(page_fig003.htm)]1");
  // Without a closing mark nothing is repeated: the mark disappears and the rest is written once.
  EXPECT_EQ(index.Fill("[%%REPEAT%%open"), "[open");
}

TEST_F(HtmlExportTest, TwoPagesWithFiguresMakeTwoPagesPicturesThumbnailsAndAnIndex) {
  ASSERT_EQ(Export(u"a&b"), 0);
  for (const char* name : {"page_fig001.htm", "page_fig002.htm", "page_fig001.gif",
                           "page_fig002.gif", "page_thm001.gif", "page_thm002.gif"}) {
    EXPECT_TRUE(fs::exists(Site(name))) << name;
  }
  EXPECT_FALSE(fs::exists(Site("page_fig003.htm")));
  EXPECT_EQ(GifWidth(Site("page_fig001.gif")), 200);
  // A thumbnail is half the picture's width: 200 / 2 = 100.
  EXPECT_EQ(GifWidth(Site("page_thm002.gif")), 100);

  const std::string index = Text(Site("page.htm"));
  // The ampersand of the title is escaped, with the entity in capitals, so the search must use
  // that case.
  EXPECT_TRUE(Has(index, "<TITLE>a&AMP;b</TITLE>"));
  EXPECT_TRUE(Has(index, "<A HREF=\"page_fig001.htm\"><IMG SRC=\"page_thm001.gif\""));
  EXPECT_TRUE(Has(index, "-Page.2-"));
  EXPECT_FALSE(Has(index, "-Page.3-"));
  EXPECT_TRUE(Has(index, "charset=x-sjis"));

  const std::string first = Text(Site("page_fig001.htm"));
  const std::string second = Text(Site("page_fig002.htm"));
  // The range ends at page 2, the last with figures. The first page therefore has no link back and
  // the second has none forward, although the document has three pages.
  EXPECT_FALSE(Has(first, "back.gif"));
  EXPECT_TRUE(Has(first, "<A HREF=\"page_fig002.htm\"><IMG SRC=\"next.gif\""));
  EXPECT_TRUE(Has(second, "<A HREF=\"page_fig001.htm\"><IMG SRC=\"back.gif\""));
  EXPECT_FALSE(Has(second, "next.gif"));
  EXPECT_TRUE(Has(second, "<IMG SRC=\"page_fig002.gif\" WIDTH=\"200\""));
  EXPECT_TRUE(Has(second, "<A HREF=\"page.htm\"><IMG SRC=\"index.gif\""));
}

TEST_F(HtmlExportTest, TheWordCodeChoosesTheOutputsCharacters) {
  State().xbwHtmlWordCode = 1;
  ASSERT_EQ(Export(u"漢字"), 0);
  const std::string jis = Text(Site("page.htm"));
  // ESC $ B switches ISO-2022-JP to two-byte characters. It is looked for in the raw bytes, since
  // decoding removes it.
  EXPECT_TRUE(Has(jis, "\x1b$B"));
  const std::string decoded = Converted(jis, "ISO-2022-JP", "UTF-8");
  EXPECT_TRUE(Has(decoded, "<TITLE>漢字</TITLE>"));
  EXPECT_TRUE(Has(decoded, "charset=iso-2022-jp"));

  // The second export writes over the first in the same folder, so the files must be read again
  // afterwards.
  State().xbwHtmlWordCode = 3;
  ASSERT_EQ(Export(u"漢字"), 0);
  const std::string unicode = Converted(Text(Site("page_fig001.htm")), "UTF-16LE", "UTF-8");
  EXPECT_TRUE(Has(unicode, "<TITLE>漢字 -Page.1-</TITLE>"));
  EXPECT_TRUE(Has(unicode, "GENERATOR"));
  // The UTF-16 output carries no Content-Type line, unlike the other word codes, whose charset is
  // checked in these tests.
  EXPECT_FALSE(Has(unicode, "Content-Type"));
}

TEST_F(HtmlExportTest, AReversedRangeIsSwappedAndEndsAtTheLastPageWithFigures) {
  // The range 3 to 1 is read as 1 to 3 and then cut to 2, because page 3 has no figures.
  State().xbwHtmlPageStart = 3;
  State().xbwHtmlPageEnd = 1;
  ASSERT_EQ(Export(u"t"), 0);
  EXPECT_TRUE(fs::exists(Site("page_fig002.htm")));
  EXPECT_FALSE(fs::exists(Site("page_fig003.htm")));
  State().xbwHtmlPageStart = 3;
  State().xbwHtmlPageEnd = 3;
  // A range of page 3 alone has no figures left to write, so the export fails. Files of the first
  // export are still in the folder, so only the code is checked here.
  EXPECT_EQ(Export(u"t"), 0x2020F23);
}

TEST_F(HtmlExportTest, AReadOnlyPictureRefusesTheExportBeforeAnythingIsWritten) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // write permission is taken away. This is the second page's thumbnail: an export that checked
  // files only as it reached them would already have written page 1.
  std::ofstream(Site("page_thm002.gif")) << "kept";
  fs::permissions(Site("page_thm002.gif"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // The export's 0x2020D01 reaches a save's caller as 0x2020CE2.
  EXPECT_EQ(Export(u"t"), 0x2020CE2);
  EXPECT_FALSE(fs::exists(Site("page_fig001.gif")));
  EXPECT_FALSE(fs::exists(Site("page.htm")));
  EXPECT_EQ(Text(Site("page_thm002.gif")), "kept");
}

TEST_F(HtmlExportTest, TemplatesComeFromTheFolderAndUnreadableOnesFallBack) {
  const std::string templates = folder_ + "/templates";
  fs::create_directories(templates + "/image.htm");  // a folder: cannot be read as a file
  std::ofstream(templates + "/index.htm", std::ios::binary) << "X%%TITLE%%Y";
  // Only a signature, not a complete GIF, which shows that template pictures are copied byte for
  // byte without being decoded.
  std::ofstream(templates + "/next.gif", std::ios::binary) << "GIF89a";
  NameTemplateFolder(templates);
  ASSERT_EQ(Export(u"own"), 0);
  EXPECT_EQ(Text(Site("page.htm")), "XownY");
  // image.htm could not be read, so the page has the built-in template's title, while the index
  // above came from the folder.
  EXPECT_TRUE(Has(Text(Site("page_fig001.htm")), "<TITLE>own -Page.1-</TITLE>"));
  EXPECT_EQ(Text(Site("next.gif")), "GIF89a");
  // Only the navigation pictures present in the template folder are copied, and this one is not
  // there.
  EXPECT_FALSE(fs::exists(Site("back.gif")));
}

}  // namespace html_export_test
