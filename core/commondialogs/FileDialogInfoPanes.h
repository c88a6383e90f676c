// The texts of the file dialog's document-information pane (view style 3):
// the date and time of a document and its total editing time. Texts are in
// the system code page.
//
// The pane's list (2012) has a hidden first column, a label column, a
// colon column and a value column. Not built yet: the document's own rows
// (name, folder, author and the rest) are not filled from the file yet;
// every item shows the row that tells the information cannot be had.
#pragma once

#include <cstdint>
#include <string>

#include "win/Window.h"

namespace core::filedialog {

// The one row the pane shows for an item without a document object.
inline constexpr char16_t kNoDocumentInformation[] = u"文書情報を取得できません。";

// Fills the pane's list for an item without a document object: its four
// columns made once, the single row in the label column (as wide as the
// text plus 12), the value column 12 wide.
void ShowNoDocumentInformation(HWND list);

// What the document information command gives.
enum class DocumentInformation { kShown, kNotAvailable };
// The document information of the item at the path: the document
// information dialog, read-only, over the file opened on a pooled file
// information object (a file that does not open shows that nothing can
// be had). kNotAvailable when no file information object can be had.
DocumentInformation ShowDocumentInformation(const std::string& path);

struct DocumentTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// "yyyy/mm/dd hh:mm:ss", each field padded with zeros to its width.
std::string FormatDocumentTime(const DocumentTime& time);

// A total editing time in hundredths of a second: under an hour its
// minutes counted up to the next whole minute, "<m> 分" (59 minutes 1
// second gives "60 分"); from an hour on the hours and the minutes of the
// rest counted up, "<h> 時間 <m> 分", with one more blank before minutes
// below 10 so that the minutes line up.
std::string FormatEditingTime(uint64_t hundredths);

}  // namespace core::filedialog
