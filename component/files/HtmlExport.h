// The HTML export of the save family (format "Html"): a range of pages as
// a small web site beside the target file. Each page with figures up to
// the last one becomes a picture (base path "_fig" nnn and ".jpg" or
// ".gif"), a thumbnail 100 pixels wide ("_thm" nnn) and an HTML page
// (base path "_fig" nnn "." extension); the target itself becomes the
// index of every thumbnail. Pages and index are filled from the template
// folder's "image.htm" and "index.htm" when they can be read, else from
// the built-in templates, by replacing "%%" name "%%" placeholders; they
// are composed in Shift-JIS and written in the word code the document's
// file state chooses (Shift-JIS, ISO-2022-JP, EUC-JP or UTF-16).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/DocumentErrorCode.h"

struct DocumentFileContext;

namespace html_export {

inline constexpr shared::DocumentErrorCode kErrNoFigures = 0x2020F23;
inline constexpr shared::DocumentErrorCode kErrReadOnlyTarget = 0x2020D01;
inline constexpr int32_t kThumbnailWidth = 100;

// The built-in templates, byte for byte (Shift-JIS, lines ending CR LF,
// the last one a single space).
std::string_view BuiltInPageTemplate();
std::string_view BuiltInIndexTemplate();

// What the placeholders of a page or the index are filled with; texts are
// Shift-JIS bytes.
struct HtmlFields {
  std::string title;
  std::string keywords;
  std::string baseName;
  std::string pictureExtension;  // ".jpg" or ".gif"
  std::string pageExtension;     // without the dot
  int32_t width = 0;
  int32_t height = 0;
  int32_t thumbWidth = 0;
  int32_t thumbHeight = 0;
  bool backgroundImage = false;
  int32_t wordCode = 0;
  int32_t pageCount = 1;
  // The local date and time the META block names.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One page of the site, filled from a template.
class HtmlPageWriter {
 public:
  explicit HtmlPageWriter(const HtmlFields& fields) : fields_(fields) {}
  std::string Fill(std::string_view tmpl, int32_t page) const;

 private:
  const HtmlFields& fields_;
};

// The index page, filled from a template; its "%%REPEAT%%" section once
// for every page.
class HtmlIndexWriter {
 public:
  explicit HtmlIndexWriter(const HtmlFields& fields) : fields_(fields) {}
  std::string Fill(std::string_view tmpl) const;

 private:
  const HtmlFields& fields_;
};

// The Shift-JIS text in the word code: 1 ISO-2022-JP, 2 EUC-JP, 3 UTF-16
// (little-endian), any other unchanged.
std::string ToWordCode(const std::string& shiftJis, int32_t wordCode);

// The save family's HTML writer; raises on failure.
void ExportHtml(DocumentFileContext& context);

}  // namespace html_export
