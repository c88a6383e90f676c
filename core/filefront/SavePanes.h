// The detail panes of the document save dialog: pane 310 (a drawing's
// name, heading, keyword, password and what to save) and pane 311 (a text
// file's name, reference-only flag and text code). Each pane takes its
// record by value and hands it back changed on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../framework/BxDialog.h"

namespace core {

class CDocumentSaveDialog;

inline constexpr UINT kSaveDetailsPaneId = 310;
inline constexpr UINT kTextSaveDetailsPaneId = 311;
// A checked password with an empty field.
inline constexpr uint32_t kEmptyPasswordMessage = 0x02020CC7;
// The record that keeps the text code chosen in pane 311.
inline constexpr uint16_t kTextCodeRecord = 171;

struct SaveDetailsRecord {
  int32_t startMode = 0;
  std::u16string folder;
  std::u16string fileName;
  std::u16string heading;
  std::u16string keyword;
  std::u16string password;
  std::u16string styleName;
  BOOL hasPassword = 0;
  BOOL referenceOnly = 0;
  BOOL saveWorkspace = 1;
  BOOL saveAllPlanes = 1;
  BOOL saveUnusedReferFig = 1;
};

class CSaveDetailsDialog : public CBxDialog {
 public:
  explicit CSaveDetailsDialog(const SaveDetailsRecord& record, CWnd* parent = nullptr)
      : CBxDialog(kSaveDetailsPaneId, parent), record(record) {}
  SaveDetailsRecord record;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

struct TextSaveDetailsRecord {
  std::u16string folder;
  std::u16string fileName;
  BOOL referenceOnly = 0;
  std::u16string textCodeName;
};

class CTextSaveDetailsDialog : public CBxDialog {
 public:
  explicit CTextSaveDetailsDialog(const TextSaveDetailsRecord& record, CWnd* parent = nullptr)
      : CBxDialog(kTextSaveDetailsPaneId, parent), record(record) {}
  TextSaveDetailsRecord record;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The document utility's text code names of a kind ("GeneralSave",
// "GeneralLoad"), in its order; empty when it cannot answer.
std::vector<std::u16string> TextCodeNames(const char16_t* kind);
// The code name of a shown text code name of the kind; empty when the
// utility cannot answer.
std::u16string LookUpTextCodeName(const std::u16string& shown, const char16_t* kind);

// The "詳細" button of the save dialog: the pane of its start mode, filled
// from its results and members, which take back what the user changed.
void RunSaveDetailsPane(CDocumentSaveDialog& dialog);

}  // namespace core
