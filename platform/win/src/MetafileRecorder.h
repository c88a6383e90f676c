// The records a metafile device context collects while a Windows metafile
// is recorded (CreateMetaFileW to CloseMetaFile). The drawing calls that a
// metafile keeps check their device context for a recorder and leave a
// record instead of drawing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "win/Font.h"
#include "win/Gdi.h"

namespace win::detail {

struct Pixmap;

class MetafileRecorder {
 public:
  // A record of 16-bit parameter words.
  void Record(uint16_t function, std::initializer_list<uint16_t> words);
  // A record whose parameters are the bytes given (padded to a word).
  void RecordBytes(uint16_t function, const std::vector<uint8_t>& bytes);
  // Records the font's creation the first time a font of its description
  // is selected, then its selection by its slot in the metafile's object
  // table.
  void SelectFont(const LOGFONTW& font);
  // The text in the system code page, at (x, y), its rectangle kept only
  // when the options clip or fill with it.
  void TextOut(int x, int y, UINT options, const RECT* rect, std::u16string_view text);
  // The pixels as a 32-bit bottom-up bitmap stretched onto (x, y, w, h)
  // with the raster operation.
  void StretchPixels(int x, int y, const Pixmap& pixels, uint32_t rop);
  // A comment escape: its bytes as given.
  void Comment(const uint8_t* bytes, uint16_t count);
  // The whole metafile: the 18-byte memory header, the records, the end
  // record.
  std::vector<uint8_t> Finish() const;

 private:
  std::vector<uint8_t> records_;
  uint32_t largestRecordWords_ = 3;  // the end record
  // The slots by the font records they were made from.
  std::map<std::vector<uint8_t>, uint16_t> fontSlots_;
};

}  // namespace win::detail
