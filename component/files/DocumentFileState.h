// CDocumentFileState: the document's file state as the object model sees
// it: the flag word (new, reference save, the host's BAM restrictions,
// backup file, URL cache), the password-check result, the last save type
// and the options the HTML export and the next save read, with their
// initial values; the permission check every checked file member runs
// first, and the update code that the BAM flags select.
//
// The file commands keep the password here and clear IsNew after a load or
// a save. A document bound to a file keeps a use of it open between
// commands (Attach), which tells other users of the file that the document
// has it; Detach closes the use and forgets the password when the document
// leaves its file. A new untitled document has no file and no use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "files/PasswordText.h"
#include "shared/DocumentErrorCode.h"

class CDocumentFileState {
 public:
  // Flag bits.
  static constexpr uint32_t kIsNew = 0x1;
  static constexpr uint32_t kReferenceSave = 0x2;
  static constexpr uint32_t kBAM = 0x4;
  static constexpr uint32_t kSpecialBAM = 0x8;
  static constexpr uint32_t kBAM9Spec = 0x10;
  static constexpr uint32_t kBAM9ExecModeMask = 0x60;
  static constexpr int kBAM9ExecModeShift = 5;
  static constexpr uint32_t kMakeBackFile = 0x80;
  static constexpr uint32_t kProhibitURLCache = 0x100;

  // Command classes of the permission check.
  static constexpr int kReplacingCommand = 2;
  static constexpr int kSavingCommand = 3;

  static constexpr shared::DocumentErrorCode kErrBAMRestricted = 0x2020CDD;
  static constexpr shared::DocumentErrorCode kErrEmbedded = 0x2020CDE;
  static constexpr shared::DocumentErrorCode kErrFigureEditing = 0x20211EE;
  // Attach on a state that holds a file, or without a file.
  static constexpr shared::DocumentErrorCode kErrInvalidState = 0x2020CF1;

  // The update codes of the BAM states: all are withdrawn and at most one
  // posted when a BAM flag or the execution mode changes.
  static constexpr uint32_t kBAMCode = 0x2020051;
  static constexpr uint32_t kBAM9Mode2Code = 0x202005B;
  static constexpr uint32_t kBAM9Mode1Code = 0x202005C;
  static constexpr uint32_t kBAM9Mode3Code = 0x202005D;
  static constexpr uint32_t kBAMCodes[] = {kBAMCode, kBAM9Mode2Code, kBAM9Mode1Code,
                                           kBAM9Mode3Code};

  uint32_t Flags() const { return flags_; }
  bool Has(uint32_t bit) const { return (flags_ & bit) != 0; }
  // Stores one flag bit; answers whether it changed.
  bool Set(uint32_t bit, bool on);
  int32_t GetBAM9ExecMode() const {
    return static_cast<int32_t>((flags_ & kBAM9ExecModeMask) >> kBAM9ExecModeShift);
  }
  // Stores the value's two low bits; answers whether the mode changed.
  bool SetBAM9ExecMode(int32_t mode);
  // The update code the BAM flags select; 0 for none.
  uint32_t BAMUpdateCode() const;

  // Raises the refusal of the first rule that applies to the command class;
  // returns when the command is allowed.
  void CheckCommandAllowed(int commandClass, bool runEmbedded, bool figureEditing) const;

  // The password the document's file was opened or saved with: at most 15
  // characters, longer ones are refused by the commands before they come
  // here.
  const std::u16string& GetPassword() const { return password_; }
  void SetPassword(std::u16string_view password) { password_ = password; }
  // The use of the document's file (the virtual-data library's,
  // bwvda/VdaFileUse.h) held between commands; kVdaNoHandle while the
  // document is bound to no file.
  VdaHandle GetOpenFile() const { return openFile_.handle; }
  // Takes over the use of the file the document is now bound to and
  // installs on it who answers the library's property questions about the
  // file (the document, through answer and context); raises 0x2020CF1 (and
  // closes the use) when the state holds a file already or none is given,
  // and the library's refusal of the answer mapped (the document left
  // untitled).
  void Attach(VdaHandle openFile, VdaPropertyCallback answer, void* context);
  // The document leaves its file: the use is closed; no password, new, not
  // saved for reference.
  void Detach() {
    openFile_.Close();
    password_.clear();
    flags_ = (flags_ | kIsNew) & ~kReferenceSave;
  }
  // The document becomes a new untitled one (full) or only forgets its
  // HTML targets: full detaches, stops bypassing the URL cache and forgets
  // the last save type; both clear the HTML save and upload kinds and
  // paths.
  void Reset(bool full);

  int32_t xbwCheckPasswordResult = 0;
  std::u16string xbwLastSaveType;
  int32_t xbwHtmlSaveKind = 0;
  std::u16string xbwHtmlSavePath;
  int32_t xbwHtmlUploadKind = 0;
  std::u16string xbwHtmlUploadURL;
  int32_t xbwHtmlPageStart = 1;
  int32_t xbwHtmlPageEnd = 99;
  int32_t xbwHtmlImageType = 1;
  int32_t xbwHtmlImageSize = 640;
  int32_t xbwHtmlWordCode = 0;
  int32_t xbwHtmlBackImage = 1;
  int32_t xbwSaveWorkSpace = 1;
  int32_t xbwSaveTemplate = 0;
  int32_t xbwSaveUnusedReferFig = 1;

 private:
  // A use closed with its owner; it moves with the state, and a state
  // moved over another closes the other's use first.
  struct HeldUse {
    VdaHandle handle = kVdaNoHandle;
    HeldUse() = default;
    ~HeldUse() { Close(); }
    HeldUse(const HeldUse&) = delete;
    HeldUse& operator=(const HeldUse&) = delete;
    HeldUse(HeldUse&& other) noexcept : handle(other.Release()) {}
    HeldUse& operator=(HeldUse&& other) noexcept {
      if (this != &other) {
        Close();
        handle = other.Release();
      }
      return *this;
    }
    VdaHandle Release() {
      const VdaHandle held = handle;
      handle = kVdaNoHandle;
      return held;
    }
    void Close();
  };

  uint32_t flags_ = kIsNew;
  PasswordText password_;
  HeldUse openFile_;
};
