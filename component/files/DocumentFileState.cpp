/*
 * Keeps the document's flag word, derives an update code or a refusal from its BAM bits, and holds
 * the open use of the document's file. Attach takes a use over; HeldUse closes it on Detach or
 * together with the state. Both failures in Attach run Detach before raising, so a caller that
 * catches the error finds a new, untitled state.
 */
#include "files/DocumentFileState.h"

#include "bwvda/VdaFileUse.h"
#include "files/StorageErrors.h"
#include "shared/DocumentError.h"

namespace {

constexpr int32_t kExecMode1 = 1;
constexpr int32_t kExecMode2 = 2;
constexpr int32_t kExecMode3 = 3;

}  // namespace

bool CDocumentFileState::Set(uint32_t bit, bool on) {
  const uint32_t before = flags_;
  flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
  return flags_ != before;
}

bool CDocumentFileState::SetBAM9ExecMode(int32_t mode) {
  const uint32_t before = flags_;
  // The mask comes after the shift, so a wide value cannot spill into the next flag: 3 becomes
  // 0x60, while 4 becomes 0x80 and is cut to mode 0.
  flags_ = (flags_ & ~kBAM9ExecModeMask) |
           ((static_cast<uint32_t>(mode) << kBAM9ExecModeShift) & kBAM9ExecModeMask);
  return flags_ != before;
}

uint32_t CDocumentFileState::BAMUpdateCode() const {
  if (!Has(kBAM)) return 0;
  if (!Has(kBAM9Spec)) return kBAMCode;
  switch (GetBAM9ExecMode()) {
    case kExecMode1:
      return kBAM9Mode1Code;
    case kExecMode2:
      return kBAM9Mode2Code;
    case kExecMode3:
      return kBAM9Mode3Code;
    default:
      return 0;
  }
}

void CDocumentFileState::CheckCommandAllowed(int commandClass, bool runEmbedded,
                                             bool figureEditing) const {
  if (Has(kSpecialBAM)) return;
  if (Has(kBAM)) {
    if (!Has(kBAM9Spec)) ThrowDocumentError(kErrBAMRestricted);
    if (commandClass == kSavingCommand) return;
    // Saving has returned by now. Mode 1 refuses what is left, mode 2 just replacing, mode 3
    // everything but replacing, and mode 0 nothing.
    const int32_t mode = GetBAM9ExecMode();
    const bool refused = commandClass == kReplacingCommand
                             ? (mode == kExecMode1 || mode == kExecMode2)
                             : (mode == kExecMode1 || mode == kExecMode3);
    if (refused) ThrowDocumentError(kErrBAMRestricted);
    return;
  }
  if (runEmbedded) ThrowDocumentError(kErrEmbedded);
  if (figureEditing) ThrowDocumentError(kErrFigureEditing);
}

void CDocumentFileState::Reset(bool full) {
  if (full) {
    Detach();
    flags_ &= ~kProhibitURLCache;
    xbwLastSaveType.clear();
  }
  xbwHtmlSaveKind = 0;
  xbwHtmlUploadKind = 0;
  xbwHtmlSavePath.clear();
  xbwHtmlUploadURL.clear();
}

void CDocumentFileState::Attach(VdaHandle openFile, VdaPropertyCallback answer, void* context) {
  if (openFile_.handle != kVdaNoHandle || openFile == kVdaNoHandle) {
    // The use handed over goes too, and the document is left untitled.
    if (openFile != kVdaNoHandle && openFile != openFile_.handle) VdaCloseFileUse(openFile);
    // Closes the use already held. If the caller passed that same handle, the test above skipped
    // it, so it is closed once.
    Detach();
    ThrowDocumentError(kErrInvalidState);
  }
  openFile_.handle = openFile;
  const VdaResult installed = VdaSetFilePropertyCallback(openFile, answer, context);
  if (installed != 0) {
    Detach();
    ThrowDocumentError(MapStorageError(installed));
  }
}

void CDocumentFileState::HeldUse::Close() {
  if (handle == kVdaNoHandle) return;
  VdaCloseFileUse(handle);
  // Cleared so that the destructor finds nothing to close after a Detach.
  handle = kVdaNoHandle;
}
