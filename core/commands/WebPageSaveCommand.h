// Command 7: a copy of the document saved as a web page. The user chooses
// the target and the page title in the file dialog 31009; the document
// takes the HTML details kept by dialog 289 (record 159) and writes the
// copy ("SaveCopyAs" with the type "HTML") while the busy state shows;
// then the user is asked whether to open the saved page, which opens in
// the program registered for ".htm" files, or through the shell when none
// is. A target on a web or FTP server is not offered for opening. Once the
// dialog is done the data-container library is told that the progress of
// the path has ended (state -1, kind 1), after a cancel too.
//
// Not built yet: waits for the file front end's transfer of saved pages.
// Until then the dialog's send option sends nothing.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The question whether to open the saved page.
inline constexpr uint32_t kOpenSavedPageQuestion = 0x0203124F;

// 1 when the copy was written, else 2 (also when the dialog was
// cancelled).
int OnSaveAsWebPage(uint32_t command);
// Writes the copy: the back-up flag from the automatic-backup settings,
// the title, the HTML details, then "SaveCopyAs"(path, title, missing,
// missing, 1, "HTML", format). The component's errors pass to the caller.
// Answers 1.
int SaveDocumentAsHtml(const std::u16string& path, const std::u16string& title, int32_t format);
// Puts the six HTML details of record 159 on the document, in the
// record's order.
void ApplyHtmlExportOptions();

}  // namespace core
