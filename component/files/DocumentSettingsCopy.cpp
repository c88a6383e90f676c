#include "files/DocumentSettingsCopy.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "bwvda/VdaStorage.h"
#include "files/DocumentFileContext.h"
#include "files/FileCommandRules.h"
#include "files/NativeDocument.h"
#include "files/TemporaryPath.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "win/Paths.h"

namespace {

namespace fs = std::filesystem;

// The copy lives in memory; the native writer and reader need a file, which
// lasts only while one of them runs.
class ScratchFile {
 public:
  ScratchFile()
      : path_(TemporaryPathBeside((fs::temp_directory_path() / "dravik-settings").string())) {}
  ~ScratchFile() {
    Close();
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Opens the file in the mode; false when the library refuses.
  bool Open(uint32_t mode) {
    if (VdaOpenFile(win::WindowsPathFromLinux(path_).c_str(), mode, &file_) == 0) return true;
    file_ = kVdaNoHandle;
    return false;
  }
  void Close() {
    if (file_ != kVdaNoHandle) VdaOrd61(file_);
    file_ = kVdaNoHandle;
  }
  VdaHandle& Handle() { return file_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  VdaHandle file_ = kVdaNoHandle;
};

// Leaves the handle to the scratch file that owns it.
class Borrowed {
 public:
  Borrowed(VdaHandle& into, VdaHandle file) : into_(into) { into_ = file; }
  ~Borrowed() { into_ = kVdaNoHandle; }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;

 private:
  VdaHandle& into_;
};

}  // namespace

uint32_t CDocumentSettingsCopy::SettingsOf(uint32_t parts) {
  return parts & ~(transfer_parts::kFigures | transfer_parts::kDocumentMacros);
}

CDocumentSettingsCopy::CDocumentSettingsCopy(CDravDoc& document, uint32_t parts)
    : parts_(SettingsOf(parts)), generation_(document.GetFileGeneration()) {
  ScratchFile scratch;
  if (!scratch.Open(kVdaFileCreate)) ThrowDocumentError(file_rules::kErrLoadFailed);
  {
    DocumentFileContext context(file_command::kInternalSave, &document);
    context.internalTransfer = 1;
    context.options->partMask = parts_;
    Borrowed file(context.file, scratch.Handle());
    shared::PageSetRecord set = document.GetPageSet();
    const bool written = SaveNativeDocument(context, &set) && VdaCommitFile(scratch.Handle()) == 0;
    // The writer marks the document as of the generation it writes.
    document.SetFileGeneration(generation_);
    if (!written) ThrowDocumentError(file_rules::kErrLoadFailed);
  }
  scratch.Close();
  std::ifstream in(scratch.Path(), std::ios::binary);
  bytes_.assign(std::istreambuf_iterator<char>(in), {});
  if (bytes_.empty()) ThrowDocumentError(file_rules::kErrLoadFailed);
}

void CDocumentSettingsCopy::PutBack(CDravDoc& document) const {
  ScratchFile scratch;
  {
    std::ofstream out(scratch.Path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes_.data()),
              static_cast<std::streamsize>(bytes_.size()));
    if (!out.flush()) ThrowDocumentError(file_rules::kErrLoadFailed);
  }
  if (!scratch.Open(kVdaFileRead)) ThrowDocumentError(file_rules::kErrLoadFailed);
  // The reader adds the assist lines and view objects it finds to those the
  // document has; the copy holds them all.
  if (parts_ & transfer_parts::kAssistLines) {
    for (uint32_t n = document.GetAssistLineCount(); n > 0; --n) document.DeleteAssistLine(n - 1);
  }
  if (parts_ & transfer_parts::kViewObjects) {
    for (uint32_t n = document.GetViewObjectCount(); n > 0; --n) document.DeleteViewObject(n - 1);
  }
  DocumentFileContext context(file_command::kInternalLoad, &document);
  context.internalTransfer = 1;
  context.options->partMask = parts_;
  Borrowed file(context.file, scratch.Handle());
  shared::PageSetRecord set = document.GetPageSet();
  // The reader of a whole document sets the page counts as a new file
  // would have them; the document keeps its own.
  const int pages = document.GetNormalPageCount();
  const int backPages = document.GetBackPageCount();
  const int read = LoadNativeDocument(context, &set);
  document.SetPageCounts(pages, backPages);
  document.SetFileGeneration(generation_);
  if (!read) ThrowDocumentError(file_rules::kErrLoadFailed);
}
