// The texts of the file dialog's document-information pane (view style 3):
// the date and time of a document and its total editing time. Texts are in
// the system code page.
//
// Not built yet: the pane's list itself (its rows filled from the document
// 500 ms after the selection changed) waits for the document information
// dialog.
#pragma once

#include <cstdint>
#include <string>

namespace core::filedialog {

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

// A total editing time in hundredths of a second, counted up to the next
// whole minute: "<m> 分" under an hour, "<h> 時間 <m> 分" from an hour on,
// with one more blank before minutes below 10 so that the minutes line up.
// Sixty minutes counted up make one more hour.
std::string FormatEditingTime(uint32_t hundredths);

}  // namespace core::filedialog
