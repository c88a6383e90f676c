/*
 * Fills a dialog from a borrowed file information object and writes four editable texts back
 * through the same object. OnInitDialog sets up the read-only state and the limits, then tries to
 * open the file's attributes; FillValues runs only if that succeeds. The texts read for the edits
 * are also kept as members, and OnOK compares the edits with them to decide whether to write.
 * Values pass through optionals, so a failed read stays distinct from an empty text.
 */
#include "DocumentInfoDialog.h"

#include <iterator>
#include <optional>
#include <utility>

#include "../framework/BxDlgItem.h"
#include "../framework/BxFileInfo.h"
#include "../framework/ResourceModules.h"
#include "FileDialogInfoPanes.h"
#include "ShortenTextToWidth.h"
#include "bwvda/VdaAttributes.h"
#include "win/ByteOrder.h"
#include "win/Text.h"

namespace {

// Marks a read-only edit for resizing with the dialog.
constexpr WORD kResizedItem = 3;

struct HelpId {
  UINT id;
  DWORD help;
};
constexpr UINT kDialogItself = 0xFFFF;
constexpr HelpId kReadOnlyHelpIds[] = {
    {kDialogItself, 3000010016u},
    {IDCANCEL, 3100010293u},
    {CDocumentInfoDialog::kHeadingId, 3100010272u},
    {CDocumentInfoDialog::kKeywordsId, 3100010274u},
    {CDocumentInfoDialog::kCompanyId, 3100010276u},
    {CDocumentInfoDialog::kCurrentEditorId, 3100010278u},
};

constexpr UINT kEditIds[] = {CDocumentInfoDialog::kHeadingId, CDocumentInfoDialog::kKeywordsId,
                             CDocumentInfoDialog::kCompanyId,
                             CDocumentInfoDialog::kCurrentEditorId};

// A string that cannot be loaded gives an empty text, so callers need no check of their own.
std::u16string CoreText(UINT id) {
  CBxWString text;
  return core::LoadResourceStringW(text, id) ? text.str() : std::u16string();
}

// A text the file gives, or nothing.
template <typename Getter>
std::optional<std::u16string> ReadText(CBxFileInfo& file, Getter get) {
  // The getter is a member pointer, so one helper serves all the text getters. A negative result
  // is a failure; an empty text read successfully is still returned and shown.
  CBxWString out;
  if ((file.*get)(out) < 0) return std::nullopt;
  return out.str();
}

// The time a record holds, or nothing for a record the file could not
// give or an empty one (a file that keeps no such time).
std::optional<std::u16string> RecordTime(int read, const VdaRecord& record) {
  if (read < 0) return std::nullopt;
  core::filedialog::DocumentTime time;
  time.year = win::ReadU16LE(record.data() + kVdaRecordYear);
  time.month = win::ReadU16LE(record.data() + kVdaRecordMonth);
  time.day = win::ReadU16LE(record.data() + kVdaRecordDay);
  time.hour = win::ReadU16LE(record.data() + kVdaRecordHour);
  time.minute = win::ReadU16LE(record.data() + kVdaRecordMinute);
  time.second = win::ReadU16LE(record.data() + kVdaRecordSecond);
  // Only the date is tested: a record of 0-0-0 with the time 12:30 still counts as empty.
  if (time.year == 0 && time.month == 0 && time.day == 0) return std::nullopt;
  return win::AnsiToWideLenient(core::filedialog::FormatDocumentTime(time));
}

// The first 32-bit word of an attribute's value (behind its code), or
// nothing when the file could not give it or it holds less.
template <typename Getter>
std::optional<int32_t> ReadWord(CBxFileInfo& file, Getter get) {
  VdaObject attribute = nullptr;
  if ((file.*get)(&attribute) < 0 || !attribute) return std::nullopt;
  uint32_t size = 0;
  std::optional<int32_t> word;
  // The size counts the four-byte code in front, so 8 is the least that holds a whole word: a size
  // of 6 gives nothing.
  if (VdaGetAttributeSize(attribute, &size) >= 0 && size >= 8) {
    word = static_cast<int32_t>(win::ReadU32LE(static_cast<const uint8_t*>(attribute) + 4));
  }
  // The word was copied out above, because the value lies in the attribute's own memory. The
  // attribute is freed here whether or not it was long enough.
  VdaFreeObject(attribute);
  return word;
}

}  // namespace

// Nothing is read from the file until OnInitDialog. A null file is accepted and shown as having no
// information.
CDocumentInfoDialog::CDocumentInfoDialog(CBxFileInfo* file, bool readOnly, CWnd* parent)
    : CBxDialog(kTemplateId, parent), file_(file), readOnly_(readOnly) {}

// Call before the dialog runs, since the limits are applied once in OnInitDialog. Mind the order:
// currentEditor comes before company here, the reverse of ValidateTexts, and a swap would still
// compile.
void CDocumentInfoDialog::SetTextLimits(int heading, int keywords, int currentEditor,
                                        int company) {
  headingLimit_ = heading;
  keywordsLimit_ = keywords;
  currentEditorLimit_ = currentEditor;
  companyLimit_ = company;
}

BOOL CDocumentInfoDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (readOnly_) PrepareReadOnly();
  ApplyLimits();
  // Kept for OnOK, which touches file_ only when this is true.
  informationShown_ = InformationAvailable();
  if (informationShown_) {
    FillValues();
  } else {
    // The message takes the place of the file name; the other labels and the edits are left as
    // they are.
    ShowValue(kFileNameId, CoreText(kNoInformationStringId));
  }
  // TRUE lets the system give the focus to the first control.
  return TRUE;
}

void CDocumentInfoDialog::PrepareReadOnly() {
  for (UINT id : kEditIds) {
    if (CBxDlgItem* edit = FindItem(id)) edit->SendMessage(EM_SETREADONLY, TRUE, 0);
    SetItemFlags(id, kResizedItem);
  }
  if (CBxDlgItem* ok = FindItem(IDOK)) ok->ShowWindow(SW_HIDE);
  if (CBxDlgItem* cancel = FindItem(IDCANCEL)) {
    cancel->SetWindowText(CoreText(kCloseStringId).c_str());
  }
  for (const HelpId& help : kReadOnlyHelpIds) SetItemHelpId(help.id, help.help);
}

// EM_LIMITTEXT restricts what the user types, not text set by the program, so a longer text from
// the file still appears whole. A limit of 0 does not block typing: the edit control takes it as
// its own maximum.
void CDocumentInfoDialog::ApplyLimits() {
  const std::pair<UINT, int> limits[] = {{kHeadingId, headingLimit_},
                                         {kKeywordsId, keywordsLimit_},
                                         {kCurrentEditorId, currentEditorLimit_},
                                         {kCompanyId, companyLimit_}};
  for (const auto& [id, limit] : limits) {
    if (limit == kNoLimit) continue;
    if (CBxDlgItem* edit = FindItem(id)) {
      edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    }
  }
}

bool CDocumentInfoDialog::InformationAvailable() {
  // Tested first, so that SetNoInformation keeps the file from being opened at all and a null
  // file_ is never used.
  if (noInformation_ || !file_) return false;
  // An element the object already holds answers at once; otherwise the
  // file must let its attributes be opened (for writing unless read-only).
  return file_->OpenAttributeElement(readOnly_ ? CStorageFile::kElementRead
                                               : CStorageFile::kElementWrite) == 0;
}

// Needs a file_ that InformationAvailable has accepted; it is dereferenced without a test.
void CDocumentInfoDialog::FillValues() {
  CBxFileInfo& file = *file_;
  const auto show = [this](UINT id, const std::optional<std::u16string>& text) {
    if (text) ShowValue(id, *text);
  };
  show(kFileNameId, ReadText(file, &CStorageFile::GetText31000013));
  show(kFolderId, ReadText(file, &CStorageFile::GetConvertedText31000012));
  show(kAuthorId, ReadText(file, &CStorageFile::GetText31000004));
  show(kFileKindId, ReadText(file, &CStorageFile::GetText31000017));
  show(kLastUpdaterId, ReadText(file, &CStorageFile::GetText31000008));
  VdaRecord record{};
  int read = file.GetRecord10000008(&record, CStorageFile::kFirstTime);
  show(kCreatedId, RecordTime(read, record));
  // Cleared between reads, so that a call which succeeds without filling the record shows no time
  // instead of repeating the creation time.
  record = {};
  read = file.GetRecord10000008(&record, CStorageFile::kSecondTime);
  show(kLastUpdatedId, RecordTime(read, record));

  const std::pair<UINT, std::u16string*> edits[] = {{kHeadingId, &heading_},
                                                    {kKeywordsId, &keywords_},
                                                    {kCompanyId, &company_},
                                                    {kCurrentEditorId, &currentEditor_}};
  // Matched with edits by index, so both lists must keep the same order: heading, keywords,
  // company, current editor.
  const std::optional<std::u16string> texts[] = {
      ReadText(file, &CStorageFile::GetText31000002),
      ReadText(file, &CStorageFile::GetText31000005),
      ReadText(file, &CStorageFile::GetText31000016),
      ReadText(file, &CStorageFile::GetText31100008)};
  for (size_t i = 0; i < std::size(edits); ++i) {
    // A text that could not be read leaves its kept copy empty and its edit untouched.
    if (!texts[i]) continue;
    *edits[i].second = *texts[i];
    // Set in full, not shortened as the labels are, because OnOK compares and writes back whatever
    // the edit holds.
    if (CBxDlgItem* edit = FindItem(edits[i].first)) edit->SetWindowText(texts[i]->c_str());
  }

  // The statistics show only when the file says it keeps them.
  if (ReadWord(file, &CStorageFile::GetObject3110000D).value_or(0) == 0) return;
  if (const std::optional<int32_t> count = ReadWord(file, &CStorageFile::GetValue31000009)) {
    ShowValue(kUpdateCountId, win::AnsiToWideLenient(std::to_string(*count)));
  }
  int64_t hundredths = 0;
  // A negative number is dropped before the cast to unsigned, where -1 would become
  // 18446744073709551615.
  if (file.GetNumber3100000A(&hundredths) >= 0 && hundredths >= 0) {
    ShowValue(kEditTimeId, win::AnsiToWideLenient(core::filedialog::FormatEditingTime(
                               static_cast<uint64_t>(hundredths))));
  }
  record = {};
  read = file.GetRecord3100000B(&record);
  show(kLastPrintedId, RecordTime(read, record));
  show(kPaperSizeId, ReadText(file, &CStorageFile::GetText3110000A));
  const std::optional<int32_t> pages = ReadWord(file, &CStorageFile::GetValue3100000E);
  // Unlike the values above, this label is filled even when the read fails. A count of 12 gives
  // "12", a space and the pages string; no count gives the unknown-pages string.
  ShowValue(kPageCountId, pages ? win::AnsiToWideLenient(std::to_string(*pages)) + u" " +
                                      CoreText(kPagesStringId)
                                : CoreText(kUnknownPagesStringId));
}

// Fits the text to the label's present width before setting it, so what a label holds may be
// shorter than the file's text and must not be read back as the value.
void CDocumentInfoDialog::ShowValue(UINT id, const std::u16string& text) {
  CBxDlgItem* label = FindItem(id);
  if (!label) return;
  RECT r{};
  label->GetItemRect(&r);
  label->SetWindowText(core::ShortenTextToWidth(text, r.right - r.left).c_str());
}

std::u16string CDocumentInfoDialog::EditText(UINT id) {
  CBxDlgItem* edit = FindItem(id);
  return edit ? edit->GetWindowText() : std::u16string();
}

bool CDocumentInfoDialog::ValidateTexts(const std::u16string&, const std::u16string&,
                                        const std::u16string&, const std::u16string&) {
  return true;
}

void CDocumentInfoDialog::OnOK() {
  const std::u16string heading = EditText(kHeadingId);
  const std::u16string keywords = EditText(kKeywordsId);
  const std::u16string company = EditText(kCompanyId);
  const std::u16string currentEditor = EditText(kCurrentEditorId);
  // Asked before anything is compared or written, so a refusal leaves the file, modified_ and
  // writeError_ as they were.
  if (!ValidateTexts(heading, keywords, company, currentEditor)) return;
  // Texts typed where no information could be read are not written into
  // a file the dialog could not read.
  if (informationShown_ &&
      (heading != heading_ || keywords != keywords_ || company != company_ ||
       currentEditor != currentEditor_)) {
    // Set before the writes and kept even if they fail; the caller learns of a failure from
    // WriteError.
    modified_ = TRUE;
    writeError_ = 0;
    // All four setters run, in this order, before any result is examined, so one failure does not
    // keep the later texts from being written.
    const int written[] = {file_->SetText31000002(CBxWString(heading.c_str())),
                           file_->SetText31000005(CBxWString(keywords.c_str())),
                           file_->SetText31000016(CBxWString(company.c_str())),
                           file_->SetText31100008(CBxWString(currentEditor.c_str()))};
    for (int result : written) {
      // Keeps the first failure: results of 0, -5, 0 and -7 leave -5.
      if (result < 0 && writeError_ == 0) writeError_ = result;
    }
  }
  // Reached after a failed write too, so an error does not hold the dialog open as a refusal by
  // ValidateTexts does.
  CBxDialog::OnOK();
}
