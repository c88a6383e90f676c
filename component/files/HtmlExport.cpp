/*
 * Writes a range of document pages as linked web pages: a picture, a thumbnail and an HTML page
 * for each, and an index that lists them. ExportHtml settles range, sizes, names and read-only
 * targets before it writes, then makes pictures, pages, index and navigation images in that order.
 * The page and index writers fill templates, from the setup folder or built in, out of one
 * HtmlFields. Text stays in Shift-JIS until ToWordCode converts the finished page. Names inside
 * links and names on disk are built in separate places and have to agree.
 */
#include "files/HtmlExport.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscRegistry.h"
#include "bwvda/VdaStorage.h"
#include "byname/ConversionView.h"
#include "files/DocumentFileCommands.h"
#include "files/DocumentFileContext.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"
#include "files/PictureExport.h"
#include "files/StorageErrors.h"
#include "geometry/PlaneMasks.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/HelperLibraries.h"
#include "shell/PasteFrameDrawing.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace html_export {

namespace {

namespace fs = std::filesystem;

constexpr char kFolderKey[] = "Common\\SETUP\\Folder";
constexpr char kTemplateFolderValue[] = "Dravik11Html";
constexpr DWORD kFolderValueBytes = 256;
constexpr char16_t kPageTemplateName[] = u"image.htm";
constexpr char16_t kIndexTemplateName[] = u"index.htm";
constexpr const char16_t* kNavigationImages[] = {u"index.gif", u"back.gif", u"next.gif"};
constexpr char16_t kBackgroundImage[] = u"bkgrnd.gif";
// The view scale that stands for 1:1; half size is 512.
constexpr int kFullScale = 1024;
constexpr uint32_t kRemoteFileFlag = 0x1;
// Codes the export ends with, mapped as the picture export maps them.
constexpr int32_t kCodeHtmlWriteFailed = 4;
constexpr int32_t kCodeBadSettings = 8;
constexpr int32_t kCodeNoSize = 12;
constexpr byname::Word kPageOrMode = 1;
constexpr byname::Word kFirstCall = 1;

std::string Join(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  out += " ";
  return out;
}

// Pads to three digits: 7 gives "007". From 1000 on the number simply grows wider.
std::string Three(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// at must not lie beyond the end of text, or substr throws. FillTemplate keeps to this, since it
// passes the position just after a "%%" it has found.
bool StartsWith(std::string_view text, size_t at, std::string_view what) {
  return text.substr(at, what.size()) == what;
}

// The placeholder names, each with its closing "%%".
constexpr std::string_view kTitle = "TITLE%%", kMeta = "META%%", kBody = "BODY%%", kPage = "PAGE%%",
                           kThumb = "THUMB%%", kImage = "IMAGE%%", kTop = "TOP%%",
                           kBottom = "BOTTOM%%", kBack = "BACK%%", kNext = "NEXT%%",
                           kIndex = "INDEX%%", kSkipT = "SKIP_T%%", kSkipB = "SKIP_B%%",
                           kWidth = "WIDTH%%", kHeight = "HEIGHT%%", kRepeat = "REPEAT%%",
                           kLink = "LINK%%";

// The name as links use it, without a folder: base "plan", page 3 and extension "htm" give
// "plan_fig003.htm". pageFile in ExportHtml builds the same name for the disk, so change both
// together.
std::string PageName(const HtmlFields& f, int n) {
  return f.baseName + "_fig" + Three(n) + "." + f.pageExtension;
}

std::string MetaBlock(const HtmlFields& f) {
  static constexpr const char* kContentTypes[] = {
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-sjis\">\r\n",
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-2022-jp\">\r\n",
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-euc-jp\">\r\n",
  };
  std::string out;
  // Word code 3, which ToWordCode turns into UTF-16LE, has no entry here and gets no Content-Type
  // line; neither does a value out of range.
  if (f.wordCode >= 0 && f.wordCode <= 2) out += kContentTypes[f.wordCode];
  out += "<META NAME=\"GENERATOR\" CONTENT=\"BRINDLEWAX Dravik11\">\r\n";
  char text[64];
  std::snprintf(text, sizeof text, "%d:%d:%d", f.hour, f.minute, f.second);
  out += "<META NAME=\"CREATIM\" CONTENT=\"" + std::string(text) + "\">\r\n";
  std::snprintf(text, sizeof text, "%d/%d/%d", f.year, f.month, f.day);
  out += "<META NAME=\"BUILD\" CONTENT=\"" + std::string(text) + "\">\r\n";
  out += "<META NAME=\"KEYWORDS\" CONTENT=\"" + f.keywords + "\">\r\n";
  return out;
}

std::string Body(const HtmlFields& f) {
  return f.backgroundImage ? "<BODY BACKGROUND=\"bkgrnd.gif\">" : "<BODY>";
}

// Fills a template: text is copied up to a "%%"; "%%" and k further "%"
// write k + 1 "%"; a known placeholder is replaced through replace (which
// may move the scan on, for the sections), an unknown "%%" stays.
template <class Replace>
std::string FillTemplate(std::string_view t, Replace replace) {
  // Replacement text goes straight to out and is not scanned again, so a title that contains
  // "%%PAGE%%" is shown as typed.
  std::string out;
  size_t i = 0;
  while (i < t.size()) {
    if (!StartsWith(t, i, "%%")) {
      out.push_back(t[i++]);
      continue;
    }
    size_t j = i + 2;
    while (j < t.size() && t[j] == '%') ++j;
    // The whole run of "%" is used up here: "%%%" writes "%%", and a name right after such a run
    // is plain text, not a placeholder. Adjacent placeholders still work, because a replaced name
    // takes its own closing "%%" with it.
    if (j > i + 2) {
      out.append(j - i - 1, '%');
      i = j;
      continue;
    }
    // When replace answers true it must have moved i forward, otherwise the loop never ends.
    if (!replace(t, i + 2, &i, &out)) {
      out += "%%";
      i += 2;
    }
  }
  return out;
}

// Replaces the placeholder at at with text when it is the one named.
bool Take(std::string_view t, size_t at, std::string_view name, const std::string& text,
          size_t* next, std::string* out) {
  // name includes the closing "%%", so a name that merely begins like another cannot match by
  // mistake.
  if (!StartsWith(t, at, name)) return false;
  *out += text;
  *next = at + name.size();
  return true;
}

// The scan position after the section from at up to and including the
// next closing marker; the template's end when there is none.
size_t AfterSection(std::string_view t, size_t at, std::string_view closing) {
  const size_t end = t.find(closing, at);
  return end == std::string_view::npos ? t.size() : end + closing.size();
}

// Each failure gives nullopt, on which ExportHtml falls back to the built-in template. A file
// without a NUL byte is kept whole, since find then answers npos and min picks the size.
std::optional<std::string> ReadTemplate(const std::u16string& folder, const char16_t* name) {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> path = win::LinuxPathFromWindows(folder + name);
  std::error_code error;
  if (!path || !fs::is_regular_file(*path, error)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  // A template ends at its first NUL byte.
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}

// The folder with its closing backslash, or empty when the registry has none. Empty has two
// effects later: the built-in templates are used and no navigation images are copied.
std::u16string TemplateFolder() {
  char folder[kFolderValueBytes] = {};
  DWORD size = sizeof folder;
  if (MiscRegReadList(HKEY_LOCAL_MACHINE, kFolderKey, kTemplateFolderValue, folder, &size) != 0) {
    return u"";
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(folder);
  return wide ? *wide + u"\\" : u"";
}

// A file that does not exist is not read-only, as the export will create it. Only the owner's
// write bit is looked at.
bool IsReadOnly(const std::u16string& name) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(name);
  std::error_code error;
  if (!path || !fs::exists(*path, error)) return false;
  return (fs::status(*path, error).permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Text that cannot be converted comes out empty instead of stopping the export.
std::string ShiftJis(const std::u16string& text) {
  return win::WideToAnsi(text).value_or(std::string());
}

// Works character by character from the original title, so the "&" of an inserted entity is not
// escaped again: "A&B <1>" becomes "A&AMP;B &LT;1&GT;".
std::u16string EscapedTitle(const std::u16string& title) {
  std::u16string out;
  for (char16_t c : title) {
    switch (c) {
      case u'"':
        out += u"&QUOT;";
        break;
      case u'&':
        out += u"&AMP;";
        break;
      case u'<':
        out += u"&LT;";
        break;
      case u'>':
        out += u"&GT;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Throws the mapped document error and does not return, so callers need no exit path after it.
[[noreturn]] void End(int32_t code) { ThrowDocumentError(picture_export::MapExportError(code, 1)); }

// A view of the document's page set at the store's 1:1, closed whatever
// happens.
class PageView {
 public:
  // An id of 0 means the view did not open; ExportHtml tests it, and the destructor then closes
  // nothing.
  PageView(HFDM store, const FDMPAGESET& set) : store_(store), id_(FdmOpenView(store, &set)) {}
  ~PageView() {
    if (id_) FdmCloseView(store_, id_);
  }
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;
  int id() const { return id_; }

 private:
  HFDM store_;
  int id_;
};

void WriteFile(const std::u16string& name, const std::string& bytes) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(name);
  std::ofstream out(path.value_or(std::string()), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One test covers an unusable path, a failed open and a failed write: each leaves the stream in
  // a failed state, and the flush brings out errors still held in the buffer.
  if (!out.flush()) End(kCodeHtmlWriteFailed);
}

}  // namespace

// The text is static, so the returned view stays valid. Its bytes are Shift-JIS like the filled-in
// fields (\x81\x40 is a full-width space), because ToWordCode converts the finished page as a
// whole. The back link stands between SKIP_T markers and the next link between SKIP_B markers,
// which drops them on the first and the last page.
std::string_view BuiltInPageTemplate() {
  static const std::string text = Join({
      "<HTML>",
      "",
      "<HEAD>",
      "<TITLE>%%TITLE%% -Page.%%PAGE%%-</TITLE>",
      "%%META%%",
      "</HEAD>",
      "%%BODY%%",
      "",
      "<P ALIGN=\"RIGHT\">%%SKIP_T%%<A HREF=\"%%BACK%%\"><IMG SRC=\"back.gif\" ALT=\"back.gif (379 "
      "bytes)\" WIDTH=\"64\" HEIGHT=\"27\" BORDER=\"0\"></A>%%SKIP_T%% <A "
      "HREF=\"%%INDEX%%\"><IMG SRC=\"index.gif\" ALT=\"index.gif (317 bytes)\" WIDTH=\"53\" "
      "HEIGHT=\"27\" BORDER=\"0\"></A> %%SKIP_B%%<A HREF=\"%%NEXT%%\"><IMG SRC=\"next.gif\" "
      "ALT=\"next.gif (379 bytes)\" WIDTH=\"64\" HEIGHT=\"27\" BORDER=\"0\"></A>%%SKIP_B%%</P>",
      "",
      "<P ALIGN=\"CENTER\"><FONT COLOR=\"#000000\" SIZE=\"6\">%%TITLE%%</FONT> <FONT "
      "COLOR=\"#000000\" SIZE=\"5\">-Page.%%PAGE%%-</FONT><BR>",
      "<BR>",
      "<BR>",
      "<IMG SRC=\"%%IMAGE%%\" WIDTH=\"%%WIDTH%%\" HEIGHT=\"%%HEIGHT%%\"><BR>",
      "</P>",
      "",
      "<P ALIGN=\"CENTER\">\x81\x40</P>",
      "",
      "</BODY>",
      "</HTML>",
  });
  return text;
}

// The table row between the two REPEAT markers is written once for each exported page.
std::string_view BuiltInIndexTemplate() {
  static const std::string text = Join({
      "<HTML>",
      "<HEAD>",
      "<TITLE>%%TITLE%%</TITLE>",
      "%%META%%",
      "</HEAD>",
      "%%BODY%%",
      "",
      "<P ALIGN=\"CENTER\"><FONT SIZE=\"7\">%%TITLE%%</FONT></P>",
      "<HR>",
      "",
      "<DIV ALIGN=\"CENTER\">",
      "<CENTER>",
      "",
      "<TABLE>",
      "",
      "%%REPEAT%%",
      "  <TR>",
      "    <TD><A HREF=\"%%LINK%%\"><IMG SRC=\"%%THUMB%%\" WIDTH=\"%%WIDTH%%\" "
      "HEIGHT=\"%%HEIGHT%%\"></A></TD>",
      "    <TD><FONT SIZE=\"6\"><A HREF=\"%%LINK%%\">-Page.%%PAGE%%-</A></FONT></TD>",
      "  </TR>",
      "",
      "%%REPEAT%%",
      "</TABLE>",
      "",
      "</CENTER>",
      "</DIV>",
      "",
      "</BODY>",
      "</HTML>",
  });
  return text;
}

std::string HtmlPageWriter::Fill(std::string_view tmpl, int32_t n) const {
  const HtmlFields& f = fields_;
  const int32_t last = f.pageCount;
  return FillTemplate(tmpl, [&](std::string_view t, size_t at, size_t* next, std::string* out) {
    const auto take = [&](std::string_view name, const std::string& text) {
      return Take(t, at, name, text, next, out);
    };
    // A section stands between two equal markers. To drop it, the scan jumps behind the second
    // one. To keep it, only the marker at hand is removed; the section is then scanned as usual
    // and its closing marker comes through here again.
    const auto skip = [&](std::string_view name, bool drop) {
      if (!StartsWith(t, at, name)) return false;
      const std::string closing = "%%" + std::string(name);
      *next = drop ? AfterSection(t, at + name.size(), closing) : at + name.size();
      return true;
    };
    // Back and next run in a ring: with three pages, back on page 1 leads to page 3 and next on
    // page 3 to page 1. A template that leaves out the SKIP markers therefore still has working
    // links on the end pages.
    return take(kTitle, f.title) || take(kMeta, MetaBlock(f)) || take(kBody, Body(f)) ||
           take(kPage, std::to_string(n)) ||
           take(kThumb, f.baseName + "_thm" + Three(n) + f.pictureExtension) ||
           take(kImage, f.baseName + "_fig" + Three(n) + f.pictureExtension) ||
           take(kTop, PageName(f, 1)) || take(kBottom, PageName(f, last)) ||
           take(kBack, PageName(f, n == 1 ? last : n - 1)) ||
           take(kNext, PageName(f, n == last ? 1 : n + 1)) ||
           take(kIndex, f.baseName + "." + f.pageExtension) || skip(kSkipT, n == 1) ||
           skip(kSkipB, n == last) || take(kWidth, std::to_string(f.width)) ||
           take(kHeight, std::to_string(f.height));
  });
}

std::string HtmlIndexWriter::Fill(std::string_view tmpl) const {
  const HtmlFields& f = fields_;
  // A row's placeholders name page r; outside a section r is 1.
  std::function<std::string(std::string_view, int32_t, bool)> fill =
      [&](std::string_view part, int32_t r, bool inSection) -> std::string {
    return FillTemplate(part, [&](std::string_view t, size_t at, size_t* next, std::string* out) {
      const auto take = [&](std::string_view name, const std::string& text) {
        return Take(t, at, name, text, next, out);
      };
      // Only the outer call opens a section; rows are filled with inSection set, so the recursion
      // goes one level deep.
      if (!inSection && StartsWith(t, at, kRepeat)) {
        const size_t from = at + kRepeat.size();
        const size_t end = t.find("%%" + std::string(kRepeat), from);
        // A marker without a partner is removed and the text after it is written once.
        if (end == std::string_view::npos) {
          *next = from;
          return true;
        }
        // With three pages the row text is filled for r = 1, 2 and 3, which links to _fig001,
        // _fig002 and _fig003. The scan then goes on behind the closing marker, whose leading "%%"
        // is the extra 2.
        for (int32_t row = 1; row <= f.pageCount; ++row) {
          *out += fill(t.substr(from, end - from), row, true);
        }
        *next = end + 2 + kRepeat.size();
        return true;
      }
      // WIDTH and HEIGHT mean the thumbnail here, but the full picture in HtmlPageWriter.
      return take(kTitle, f.title) || take(kMeta, MetaBlock(f)) || take(kBody, Body(f)) ||
             take(kPage, std::to_string(r)) || take(kLink, PageName(f, r)) ||
             take(kThumb, f.baseName + "_thm" + Three(r) + f.pictureExtension) ||
             take(kImage, f.baseName + "_fig" + Three(r) + f.pictureExtension) ||
             take(kWidth, std::to_string(f.thumbWidth)) ||
             take(kHeight, std::to_string(f.thumbHeight));
    });
  };
  return fill(tmpl, 1, false);
}

std::string ToWordCode(const std::string& shiftJis, int32_t wordCode) {
  const char* target = wordCode == 1   ? "ISO-2022-JP"
                       : wordCode == 2 ? "EUC-JP"
                       : wordCode == 3 ? "UTF-16LE"
                                       : nullptr;
  // Word code 0 and values without a target keep the Shift-JIS bytes as they are.
  if (!target) return shiftJis;
  iconv_t converter = iconv_open(target, "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) End(kCodeHtmlWriteFailed);
  std::string in = shiftJis;
  // ISO-2022-JP needs the most room because of its escape sequences: a Latin letter and a kanji, 3
  // bytes here, can take 1 + 3 + 2 + 3 = 9, and 12 + 16 are reserved.
  std::string out(in.size() * 4 + 16, '\0');
  char* from = in.data();
  size_t fromLeft = in.size();
  char* to = out.data();
  size_t toLeft = out.size();
  // The second call, without input, writes the sequence that returns to the starting state;
  // without it a text ending in kanji would leave ISO-2022-JP switched over. The converter is
  // closed before a failure is raised.
  const bool converted = iconv(converter, &from, &fromLeft, &to, &toLeft) != size_t(-1) &&
                         iconv(converter, nullptr, nullptr, &to, &toLeft) != size_t(-1);
  iconv_close(converter);
  if (!converted) End(kCodeHtmlWriteFailed);
  out.resize(out.size() - toLeft);
  return out;
}

// Expects context.plainTarget to be open for writing: the index goes into that handle, while the
// other files are reached by names derived from context.fileName. Failures are raised as document
// errors, and files already copied by then stay.
void ExportHtml(DocumentFileContext& context) {
  CDravDoc& document = *context.document;
  CDravDocFile* file = document.GetFile();
  if (!file) End(kCodeBadSettings);
  const CDocumentFileState& state = file->State();
  CDocumentFileCommands commands(&document);

  // 1. The range: clamped to the pages, swapped when reversed, and ended
  // at its last page with figures.
  const int32_t pages = document.GetNormalPageCount();
  // clamp needs a document of at least one page. With 12 pages, a start of 20 and an end of 3
  // become 12 and 3, then 3 to 12 after the swap.
  int32_t start = std::clamp(state.xbwHtmlPageStart, 1, pages);
  int32_t end = std::clamp(state.xbwHtmlPageEnd, 1, pages);
  if (start > end) std::swap(start, end);
  // Only empty pages at the end are cut off; those at the start or in between are exported.
  while (end >= start &&
         document.GetFigureCount(document.GroupSlot(CDravDoc::kPageGroup, end)) == 0) {
    --end;
  }
  if (end < start) ThrowDocumentError(kErrNoFigures);
  // Files are numbered 1 to count, not by document page: for the range 3 to 10, _fig001 shows page
  // 3.
  const int32_t count = end - start + 1;

  // 2. The picture's size, from the page's size at 1:1.
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(document.GetPageSet());
  PageView view(store, set);
  FDMRECT page{};
  document.GetPageRect(&page, 0);
  if (!view.id() ||
      !FdmSetViewTransform(store, view.id(), document.GroupSlot(CDravDoc::kPageGroup, start), 0, 0,
                           kFullScale, kFullScale)) {
    RaiseFigureStoreError(store);
  }
  // The measured length is the distance between the edges, so one is added to count both edge
  // pixels: a distance of 799 gives 800 pixels.
  const SIZE pagePixels{FdmDocToDeviceLengthX(store, view.id(), page.right - page.left) + 1,
                        FdmDocToDeviceLengthY(store, view.id(), page.bottom - page.top) + 1};
  // Names the store and the view for the conversion calls, which take addresses as plain words; it
  // has to outlive writePicture, which passes it for each picture.
  byname::ConversionView record{store, view.id()};
  const auto scaled = [&](SIZE most) {
    SIZE out{};
    if (!ZODI_GetScaleToPictureSize(
            reinterpret_cast<byname::Word>(&record), reinterpret_cast<byname::Word>(&pagePixels),
            reinterpret_cast<byname::Word>(&most), reinterpret_cast<byname::Word>(&out))) {
      End(kCodeNoSize);
    }
    return out;
  };
  // A setting of 0 keeps the page's own 1:1 size; otherwise the setting is the width handed to
  // scaled.
  const SIZE size = state.xbwHtmlImageSize == 0 ? pagePixels : scaled({state.xbwHtmlImageSize, 0});
  // The host is asked only when a side exceeds the limit, and before a file is written, so an
  // answer other than going on leaves nothing behind.
  if ((size.cx > picture_export::kMostPixelsUnasked ||
       size.cy > picture_export::kMostPixelsUnasked) &&
      document.FireInquire(picture_export::kLargePictureQuestion,
                           picture_export::kLargePictureButtons,
                           picture_export::kGoOnAnswer) != picture_export::kGoOnAnswer) {
    ThrowDocumentError(picture_export::kErrCancelled);
  }
  const SIZE thumb = scaled({kThumbnailWidth, 0});

  // 3 and 4. The picture extension and the names.
  if (state.xbwHtmlImageType != 0 && state.xbwHtmlImageType != 1) End(kCodeBadSettings);
  const std::u16string pictureExtension = state.xbwHtmlImageType == 0 ? u".jpg" : u".gif";
  const std::u16string& target = context.fileName;
  const size_t slash = target.find_last_of(u"\\/");
  // A dot counts only after the last separator: "C:\v1.2\plan" has no extension. "C:\out\plan.htm"
  // splits into the base path "C:\out\plan", the folder "C:\out\" and the extension "htm".
  const size_t dot = target.find_last_of(u'.');
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  const std::u16string basePath = hasExtension ? target.substr(0, dot) : target;
  const std::u16string folder = slash == std::u16string::npos ? u"" : target.substr(0, slash + 1);
  const std::u16string extension = hasExtension ? target.substr(dot + 1) : u"";
  const auto pageFile = [&](int n) {
    return basePath + u"_fig" + win::Utf8ToWide(Three(n)) + u"." + extension;
  };
  const auto pictureFile = [&](const char16_t* kind, int n) {
    return basePath + kind + win::Utf8ToWide(Three(n)) + pictureExtension;
  };

  // 5. Targets that exist read-only are refused before anything is written.
  const bool remote = (context.flags & kRemoteFileFlag) != 0;
  // Skipped for a remote target. The navigation images are not part of this test; step 9 passes
  // over a read-only one.
  if (!remote) {
    for (int n = 1; n <= count; ++n) {
      if (IsReadOnly(pageFile(n)) || IsReadOnly(pictureFile(u"_fig", n)) ||
          IsReadOnly(pictureFile(u"_thm", n))) {
        ThrowDocumentError(kErrReadOnlyTarget);
      }
    }
  }
  const std::u16string templates = TemplateFolder();

  // 7. The pictures and thumbnails, each through a temporary file.
  InstallDrawCallback(store, &document);
  CEditPane* pane = document.GetPicturePane();
  CDravView* active = document.GetActiveView();
  const HWND window = active ? active->GetSafeHwnd() : nullptr;
  const auto writePicture = [&](int slot, SIZE pixels, const std::u16string& name) {
    // Without a picture pane these values reach the view unchanged: the low 14 plane bits set and
    // no back pages.
    uint16_t planes = 0x3FFF;
    uint16_t backPages = 0;
    if (pane) document.GetPictureMasks(pane, slot, &planes, &backPages);
    // Scale that brings the page to the wanted pixels: 800 page pixels and a 200 pixel thumbnail
    // give 1024 * 200 / 800 = 256. The product is taken in 64 bits so that a large picture cannot
    // overflow it, and a result of 0 is raised to 1 below.
    const int zoomX = static_cast<int>(int64_t{kFullScale} * pixels.cx / pagePixels.cx);
    const int zoomY = static_cast<int>(int64_t{kFullScale} * pixels.cy / pagePixels.cy);
    if (!FdmSetViewTransform(store, view.id(), slot, 0, 0, std::max(1, zoomX),
                             std::max(1, zoomY)) ||
        !FdmSetViewColor(store, view.id(), planes) ||
        !FdmSetViewPattern(store, view.id(), backPages)) {
      RaiseFigureStoreError(store);
    }
    std::u16string temporary;
    // The extension without its dot, as for the page files further down.
    const std::u16string bare = pictureExtension.substr(1);
    if (!picture_export::MakeTemporaryPictureName(&temporary, bare)) End(kCodeBadSettings);
    int32_t error = 0;
    int32_t output = 0;
    const byname::Word converted = ZODI_SaveFdmToConvertFdmParam(
        reinterpret_cast<byname::Word>(&error), reinterpret_cast<byname::Word>(&record),
        reinterpret_cast<byname::Word>(&document.GetPageSet()), kPageOrMode,
        reinterpret_cast<byname::Word>(temporary.c_str()),
        reinterpret_cast<byname::Word>(context.comment.c_str()),
        reinterpret_cast<byname::Word>(&output), kFirstCall, reinterpret_cast<byname::Word>(window),
        0, reinterpret_cast<byname::Word>(&page), reinterpret_cast<byname::Word>(&pixels));
    // The target is touched only after a successful conversion; on failure the code left in error
    // is mapped and raised.
    if (!converted) End(error);
    commands.CopyFileToName(temporary.c_str(), name.c_str(), 1);
  };
  for (int n = 1; n <= count; ++n) {
    writePicture(document.GroupSlot(CDravDoc::kPageGroup, start + n - 1), size,
                 pictureFile(u"_fig", n));
  }
  for (int n = 1; n <= count; ++n) {
    writePicture(document.GroupSlot(CDravDoc::kPageGroup, start + n - 1), thumb,
                 pictureFile(u"_thm", n));
  }

  // 8. The pages and the index.
  HtmlFields fields;
  // Escaped while still UTF-16, then converted, as TITLE is put into the markup without further
  // treatment.
  fields.title = ShiftJis(EscapedTitle(context.comment));
  std::u16string keywords = context.keyword;
  // The keywords end up inside a double-quoted attribute, which a quote of their own would close
  // early.
  std::erase(keywords, u'"');
  fields.keywords = ShiftJis(keywords);
  const size_t nameFrom = slash == std::u16string::npos ? 0 : slash + 1;
  // The folder is left off so that links stay relative and the exported set can be moved as a
  // whole.
  fields.baseName = ShiftJis(basePath.substr(nameFrom));
  fields.pictureExtension = ShiftJis(pictureExtension);
  fields.pageExtension = ShiftJis(extension);
  fields.width = size.cx;
  fields.height = size.cy;
  fields.thumbWidth = thumb.cx;
  fields.thumbHeight = thumb.cy;
  fields.backgroundImage = state.xbwHtmlBackImage == 1;
  fields.wordCode = state.xbwHtmlWordCode;
  fields.pageCount = count;
  // Read once, so the pages and the index carry the same time stamp.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  fields.year = local.tm_year + 1900;
  fields.month = local.tm_mon + 1;
  fields.day = local.tm_mday;
  fields.hour = local.tm_hour;
  fields.minute = local.tm_min;
  fields.second = local.tm_sec;

  const std::optional<std::string> pageTemplate = ReadTemplate(templates, kPageTemplateName);
  const HtmlPageWriter pageWriter(fields);
  for (int n = 1; n <= count; ++n) {
    std::u16string temporary;
    if (!picture_export::MakeTemporaryPictureName(&temporary, extension)) End(kCodeBadSettings);
    // The page is filled in Shift-JIS first and converted as a whole, so template text and fields
    // change encoding together.
    WriteFile(temporary,
              ToWordCode(pageWriter.Fill(pageTemplate ? *pageTemplate : BuiltInPageTemplate(), n),
                         fields.wordCode));
    commands.CopyFileToName(temporary.c_str(), pageFile(n).c_str(), 1);
  }
  const std::optional<std::string> indexTemplate = ReadTemplate(templates, kIndexTemplateName);
  const std::string index = ToWordCode(
      HtmlIndexWriter(fields).Fill(indexTemplate ? *indexTemplate : BuiltInIndexTemplate()),
      fields.wordCode);
  uint32_t written = 0;
  // Written through the handle already open on the target, not by name. The call may succeed with
  // fewer bytes, so the count is compared as well.
  RaiseStorageError(VdaOrd80(context.plainTarget, index.data(), static_cast<uint32_t>(index.size()),
                             kVdaTransferAtPosition, &written));
  if (written != index.size()) ThrowDocumentError(picture_export::kErrShortWrite);

  // 9. The navigation images beside the target.
  if (templates.empty()) return;
  std::vector<std::u16string> images;
  // Same condition as fields.backgroundImage, so the image is copied when the pages refer to it.
  if (state.xbwHtmlBackImage == 1) images.emplace_back(kBackgroundImage);
  for (const char16_t* name : kNavigationImages) images.emplace_back(name);
  for (const std::u16string& name : images) {
    const std::u16string from = templates + name;
    const std::optional<std::string> source = win::LinuxPathFromWindows(from);
    std::error_code error;
    // A missing image or a read-only copy beside the target is passed over without an error; by
    // now the pages and the index are written.
    if (!source || !fs::is_regular_file(*source, error)) continue;
    if (!remote && IsReadOnly(folder + name)) continue;
    commands.CopyFileToName(from.c_str(), (folder + name).c_str(), 0);
  }
}

}  // namespace html_export
