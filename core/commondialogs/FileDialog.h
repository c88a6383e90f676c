// CBxFileDialog: the save dialog. The user picks a folder and a file name
// and, when the caller offers several document styles (the formats of a
// kind set), one style in the combo box "保存形式(&T)"; the name's
// extension follows the chosen style and typing another style's extension
// selects that style. A heading (the document's title) is shown next to
// it, editable for the styles that carry one.
//
// Callers fill the option block, call the Set operations, run DoModal and
// read GetResult or GetResults. A derived class may save in AcceptResult
// and keep the dialog open for the next save (outcome 0 or 11).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileCommonDialog.h"
#include "FileSaveStyles.h"

class CBxFileInfo;

using SaveStyleRecord = core::savestyles::SaveStyleRecord;

// The accepted choice.
struct FileDialogResult {
  // 1 a path, 2 an opened file object (ReturnOpenedFile); -1 unset.
  int16_t kind = -1;
  // Kind 1: the full path.
  std::string path;
  // Kind 2: the opened file object and the result of opening it.
  CBxFileInfo* file = nullptr;
  int32_t openCode = 0;
  // The style selected in the combo box; null when it is hidden or empty.
  const SaveStyleRecord* style = nullptr;
  // The heading (at most 127 bytes); missing when no heading is shown.
  std::optional<std::string> headingText;
  // The check box 2109; -1 when not read.
  int32_t check = -1;
  // The file object the file list handed over with its choice, or null.
  CBxFileInfo* item = nullptr;
};

// The style keys that carry a heading (first) and an option (second).
using StyleListPair = std::pair<std::vector<std::string>, std::vector<std::string>>;

class CBxFileDialog : public CBxFileCommonDialog {
 public:
  // MyhomeChange and FolderHistory.
  static constexpr uint32_t kClassFlags = 0x20004000;
  // The plain layout's save template: the generic template 31036 with the
  // style and heading rows below the kind row. It is a template of its own
  // because 31036 serves the open and selection dialogs too, which show
  // neither row and do not give their height back; with the rows in 31036
  // every open and selection dialog would carry two empty rows.
  static constexpr UINT kPlainSaveTemplate = 31037;
  static constexpr UINT kHeadingLabelId = 2102;
  static constexpr UINT kHeadingEditId = 2103;
  static constexpr UINT kHeadingStaticId = 2104;
  static constexpr UINT kStyleLabelId = 2105;
  static constexpr UINT kStyleComboId = 2106;
  static constexpr UINT kFixedStyleId = 2107;
  static constexpr UINT kOptionLabelId = 2108;
  static constexpr UINT kOptionCheckId = 2109;
  static constexpr UINT kOptionLabel2Id = 2156;
  // The label's colon form: the text before "(" and "：".
  static constexpr UINT kColonString = 65329;
  static constexpr size_t kMostHeadingBytes = 127;
  static constexpr uint32_t kNoNamePartMessage = 0x040102C0;
  // Saving under the selected file's name.
  static constexpr UINT kCommandSaveAsSelected = 60236;

  explicit CBxFileDialog(const char* kindSpec = nullptr, CWnd* parent = nullptr);
  ~CBxFileDialog() override;

  void SetStyleLists(const StyleListPair& lists);
  void SetFixedStyleLabel(const char* text);
  void SetHeading(const char* text);
  void SetCurrentStyle(const char* key);

  // Null until a choice was accepted.
  FileDialogResult* GetResult() const { return result_.get(); }
  // Every pointer may be null.
  void GetResults(std::string* folder, std::string* fileName, std::string* heading,
                  std::string* styleKey, int* check) const;
  // Every text may be null, check -1; the last step's result.
  int SetResults(const char* folder, const char* fileName, const char* heading,
                 const char* styleKey, int check);
  // Frees the result; with closeObject a kind-2 object is closed first.
  void ReleaseResult(bool closeObject);

  INT_PTR DoModal() override;

  // The styles offered (after start-up: empty when one style became the
  // fixed label).
  const std::vector<SaveStyleRecord>& StyleRecords() const { return styleRecords_; }

 protected:
  virtual void OnStyleChanged();
  // 1 ends the dialog with OK, 0 and 11 keep it open (11: in the heading),
  // 2 cancels it, anything else keeps it open unchanged.
  virtual int AcceptResult(FileDialogResult* result);
  virtual void OnAccepted(FileDialogResult*) {}
  // Whether a typed extension is fitted to the style (else only trailing
  // blanks and dots are cut).
  virtual BOOL KeepTypedExtension(const std::string& name, const SaveStyleRecord* style,
                                  bool fromStyleChange);

  void BeforeDoModal() override;
  UINT PlainTemplateId() const override { return kPlainSaveTemplate; }
  BOOL OnInitDialog() override;
  void ArrangeControls() override;
  void FocusFileName() override;
  // The style, heading and option rows follow the bottom edge, their
  // fields widen with the window.
  void SetResizeRules() override;
  // The style, heading and option rows share the label column.
  void AlignLabels(const char* text) override;
  void SetTemplateHelpIds() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // "名前を付けて保存", "URLへ保存".
  int DefaultCaptionStringId() const override {
    return (flags & FileDialogFlags::UrlMode) ? 65369 : 65365;
  }

  // Fits the name field's text to the selected style.
  void FitNameToStyle(bool styleChange);
  // The selected style's record, or null.
  const SaveStyleRecord* SelectedStyle() const;

 private:
  int SelectedStyleIndex() const;
  void SelectStyle(int index);
  void SelectStyleByKey(const std::string* key);
  bool StyleComboShown() const;
  // Moves the rows below the one at `top` up by `height` and shrinks the
  // window by as much.
  void CollapseRow(int top, int height);
  // A label's colon form.
  void MakeColonLabel(UINT id);
  // Builds the result from the typed name and accepts it; from a file the
  // list handed over.
  void AcceptTypedName();
  void AcceptItem(const std::string& path);
  // Fills the style, heading and check of a new result, then accepts it.
  void Accept(std::unique_ptr<FileDialogResult> made);

  std::unique_ptr<FileDialogResult> result_;
  std::optional<std::string> heading_;
  std::optional<std::string> currentStyleKey_;
  std::optional<std::string> fixedStyleLabel_;
  std::vector<SaveStyleRecord> styleRecords_;
  std::vector<std::string> headingStyleKeys_;
  std::vector<std::string> optionStyleKeys_;
  bool focusNameWanted_ = false;
};
