// The file dialog's information panes: the texts of the
// document-information pane (view style 3), the date and time of a
// document and its total editing time (in the system code page), and the
// viewer pane (view style 4).
//
// The pane's list (2012) has a hidden first column, a label column, a
// colon column and a value column. Not built yet: the document's own rows
// (name, folder, author and the rest) are not filled from the file yet;
// every item shows the row that tells the information cannot be had.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../framework/FileDialogControls.h"
#include "ViewerDocument.h"
#include "win/Window.h"

class CBxFileBaseDialog;

namespace core::filedialog {

// The viewer pane of the fourth view style (control 2011). A template
// without the control (the plain layout's) gets it made when the style is
// first shown; the dialog shows, hides and places it with the style. It
// shows the item selected in the file list and asks the password of a
// protected document on Shift+1, once the pane's bit of paneMask (0x400)
// allows it.
class CViewerPane {
 public:
  static constexpr UINT kViewerId = 2011;
  static constexpr uint32_t kPasswordKeyPaneBit = 0x400;

  explicit CViewerPane(CBxFileBaseDialog& dialog) : dialog_(dialog) {}
  CViewerPane(const CViewerPane&) = delete;
  CViewerPane& operator=(const CViewerPane&) = delete;

  // Makes the control, hidden, when the dialog has none yet, and turns its
  // display switches on; the downloads stop it through the dialog. False
  // when it cannot be made.
  bool Make();
  // Shows the item selected in the file list; the path shown already is
  // not loaded again unless forced. Nothing without a selected item.
  void Refresh(bool force);
  // A protected document waits for its password.
  bool WaitsForPassword() const;
  // Shift+1 (key 49 with Shift alone) in the pane or the file list while a
  // protected document waits: its password is asked. True when asked.
  bool OnPasswordKey(short key, short shift);
  CxbwViewerCtrl* Control() { return viewer_.get(); }

 private:
  CBxFileBaseDialog& dialog_;
  std::unique_ptr<CxbwViewerCtrl> viewer_;
  std::unique_ptr<CViewerDocument> document_;
  // The path the pane was last asked to show.
  std::string shownPath_;
};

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
