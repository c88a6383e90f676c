// CDocumentInfoDialog (31023): the stored properties of a document file
// (name, folder, author, times, counts, total edit time, paper size,
// pages) over a file information object the caller bound to the document
// or to a file, with four of them editable: heading, keywords, company
// and current editor. OK writes the four back only when one of them
// changed; IsModified tells the caller whether it did. In read-only mode
// the edits take no input, OK is hidden and Cancel reads "閉じる".
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

class CBxFileInfo;

class CDocumentInfoDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = 31023;
  // Value labels.
  static constexpr UINT kFileNameId = 2127;
  static constexpr UINT kFolderId = 2129;
  static constexpr UINT kAuthorId = 2131;
  static constexpr UINT kCreatedId = 2133;
  static constexpr UINT kFileKindId = 2160;
  static constexpr UINT kLastUpdaterId = 2135;
  static constexpr UINT kLastUpdatedId = 2137;
  static constexpr UINT kUpdateCountId = 2139;
  static constexpr UINT kEditTimeId = 2141;
  static constexpr UINT kLastPrintedId = 2143;
  static constexpr UINT kPaperSizeId = 2145;
  static constexpr UINT kPageCountId = 2147;
  // The four edits.
  static constexpr UINT kHeadingId = 2120;
  static constexpr UINT kKeywordsId = 2123;
  static constexpr UINT kCompanyId = 2158;
  static constexpr UINT kCurrentEditorId = 2126;
  // Strings of the core's resources.
  static constexpr UINT kCloseStringId = 65426;
  static constexpr UINT kNoInformationStringId = 65349;
  static constexpr UINT kPagesStringId = 65350;
  static constexpr UINT kUnknownPagesStringId = 65348;
  // No limit on an edit.
  static constexpr int kNoLimit = -1;

  // file is borrowed: it must stay bound while the dialog runs.
  CDocumentInfoDialog(CBxFileInfo* file, bool readOnly, CWnd* parent = nullptr);

  // Whether OK wrote changed texts back.
  BOOL IsModified() const { return modified_; }
  // The first error of writing the texts back (0: none).
  int WriteError() const { return writeError_; }
  // The most characters each edit takes (kNoLimit: as many as it will).
  void SetTextLimits(int heading, int keywords, int currentEditor, int company);
  // Shows that no information can be had, whatever the file holds.
  void SetNoInformation(bool none) { noInformation_ = none; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Whether the four texts may be written; a refusal keeps the dialog
  // open. This base accepts everything.
  virtual bool ValidateTexts(const std::u16string& heading, const std::u16string& keywords,
                             const std::u16string& company, const std::u16string& currentEditor);

 private:
  void PrepareReadOnly();
  void ApplyLimits();
  bool InformationAvailable();
  void FillValues();
  void ShowValue(UINT id, const std::u16string& text);
  std::u16string EditText(UINT id);

  CBxFileInfo* file_;
  bool readOnly_;
  bool noInformation_ = false;
  bool informationShown_ = false;
  int headingLimit_ = kNoLimit;
  int keywordsLimit_ = kNoLimit;
  int currentEditorLimit_ = kNoLimit;
  int companyLimit_ = kNoLimit;
  std::u16string heading_;
  std::u16string keywords_;
  std::u16string company_;
  std::u16string currentEditor_;
  BOOL modified_ = FALSE;
  int writeError_ = 0;
};
