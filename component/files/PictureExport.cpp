/*
 * Turns the selected figures into a picture file and copies its bytes into the save's open target.
 * The figures go into a one-page scratch set, a store view over that set fixes the scale and the
 * planes, and the conversion writes under a free temporary name. Cleanup rests on destructors, so
 * a raise part-way still closes the view, frees the scratch set and deletes the temporary file.
 * The folder, naming and copying helpers keep no state between calls.
 */
#include "files/PictureExport.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscRegistry.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaFormats.h"
#include "bwvda/VdaStorage.h"
#include "byname/ConversionView.h"
#include "files/DocumentFileContext.h"
#include "files/PageTransfer.h"
#include "files/StorageErrors.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/HelperLibraries.h"
#include "shell/PasteFrameDrawing.h"
#include "view/errors/LibraryErrors.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace picture_export {

namespace {

constexpr char kFolderKey[] = "Common\\SETUP\\Folder";
constexpr char kMemoFolderValue[] = "Bwlib32User";
constexpr char16_t kMemoSubfolder[] = u"\\Memo";
constexpr DWORD kFolderValueBytes = 256;
constexpr uint32_t kCopyBlockBytes = 4096;
// The temporary picture is deleted by name.
constexpr uint32_t kDeleteByName = kVdaModeByDescriptor;
// The picture's page in the one-page scratch set, and the store's 1:1.
constexpr int kScratchSlot = 1;
constexpr int kFullScale = 1024;
// Arguments of the conversion whose meaning is the library's own.
constexpr byname::Word kPageOrMode = 1;
constexpr byname::Word kFirstCall = 1;

// Only a dot behind the last separator counts: "a.b\c" gives an empty extension, "a.tar.gz" gives
// "gz".
std::u16string ExtensionOf(const std::u16string& name) {
  const size_t dot = name.find_last_of(u'.');
  const size_t slash = name.find_last_of(u"\\/");
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return u"";
  return name.substr(dot + 1);
}

// Pictures of these kinds skip the large-picture question in ExportPicture.
bool IsVectorExtension(const std::u16string& extension) {
  return VdaSameName(extension, u"wmf") || VdaSameName(extension, u"emf") ||
         VdaSameName(extension, u"eps");
}

// The error_code form keeps a failed lookup from throwing; it counts as no folder, as does a path
// without a Linux form.
bool IsFolder(const std::u16string& path) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  std::error_code error;
  return linux && std::filesystem::is_directory(*linux, error);
}

// A view of the scratch page set, closed whatever happens.
class ScratchView {
 public:
  // An id of 0 means that the view did not open; the caller tests id(), and the destructor then
  // closes nothing.
  ScratchView(HFDM store, const FDMPAGESET& set) : store_(store), id_(FdmOpenView(store, &set)) {}
  ~ScratchView() {
    if (id_) FdmCloseView(store_, id_);
  }
  // A copy would close the same view a second time.
  ScratchView(const ScratchView&) = delete;
  ScratchView& operator=(const ScratchView&) = delete;
  int id() const { return id_; }

 private:
  HFDM store_;
  int id_;
};

}  // namespace

std::u16string MemoFolder() {
  char folder[kFolderValueBytes] = {};
  DWORD size = sizeof folder;
  // A failed registry read, a failed text conversion and a folder that does not exist all fall
  // through to the temporary folder.
  if (MiscRegReadList(HKEY_LOCAL_MACHINE, kFolderKey, kMemoFolderValue, folder, &size) == 0) {
    if (const std::optional<std::u16string> wide = win::AnsiToWide(folder)) {
      const std::u16string memo = *wide + kMemoSubfolder;
      if (IsFolder(memo)) return memo;
    }
  }
  WCHAR temporary[kFolderValueBytes] = {};
  const DWORD units = GetTempPathW(kFolderValueBytes, temporary);
  // GetTempPathW returns the size it needs when the buffer is too small, so a result of 256 or
  // more means that no path was written. The empty result tells MakeTemporaryPictureName to give
  // up.
  if (units == 0 || units >= kFolderValueBytes) return u"";
  std::u16string path(temporary, units);
  // The temporary folder comes with its separator; the memo folder without.
  if (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
  return path;
}

bool PathExistsOrLocked(const std::u16string& path) {
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  std::error_code error;
  // A path without a Linux form counts as taken, so it is not offered as a free name.
  if (!linux || std::filesystem::exists(*linux, error)) return true;
  uint32_t state = 0;
  // Reached only when the file system shows nothing at the path; the container library may still
  // report the name as in use.
  return VdaFileState(path.c_str(), &state) == 0 && (state & kVdaStateMask) == kVdaStateInUse;
}

// Tries Img0, Img1 and so on with the extension. The file is not created here, so the name is only
// known to be free at the moment of the check; on failure *name keeps its old value.
int MakeTemporaryPictureName(std::u16string* name, const std::u16string& extension) {
  if (!name) return 0;
  const std::u16string folder = MemoFolder();
  if (folder.empty()) return 0;
  for (uint32_t counter = 0; counter < UINT32_MAX; ++counter) {
    std::u16string candidate = folder + u"\\" + kTemporaryPrefix +
                               win::Utf8ToWide(std::to_string(counter)) + u"." + extension;
    // Higher numbers never make a shorter name, so the search can end at the first one that is too
    // long.
    if (candidate.size() > kMostNameUnits) return 0;
    if (!PathExistsOrLocked(candidate)) {
      *name = std::move(candidate);
      return 1;
    }
  }
  return 0;
}

void CopyTemporaryIntoTarget(DocumentFileContext& context, const std::u16string& temporary) {
  struct Source {
    // The destructor closes the stream on a raise too, and on return, which is before
    // ExportPicture's cleanup deletes the file.
    VdaHandle handle = kVdaNoHandle;
    ~Source() {
      if (handle != kVdaNoHandle) VdaOrd73(handle);
    }
  } source;
  RaiseStorageError(VdaOrd20(temporary.c_str(), kVdaPlainRead, &source.handle));
  CopyInBlocks(source.handle, context.plainTarget);
}

void CopyInBlocks(VdaHandle source, VdaHandle target) {
  std::vector<uint8_t> block(kCopyBlockBytes);
  uint32_t read = kCopyBlockBytes;
  // A full block means there may be more. 10000 bytes go as 4096, 4096 and 1808, and the short
  // block ends the loop; 8192 bytes need a third read, which gives 0 and leaves by the break. Both
  // streams stay open for the caller.
  while (read == kCopyBlockBytes) {
    RaiseStorageError(
        VdaOrd78(source, block.data(), kCopyBlockBytes, kVdaTransferAtPosition, &read));
    if (read == 0) break;
    uint32_t written = 0;
    RaiseStorageError(VdaOrd80(target, block.data(), read, kVdaTransferAtPosition, &written));
    if (written != read) ThrowDocumentError(kErrShortWrite);
  }
}

shared::DocumentErrorCode MapExportError(int32_t code, int forExport) {
  return MapConversionError(code, forExport != 0);
}

// The order matters: name, scratch set, cleanup guard, figures, view, size question, conversion,
// copy. The target receives bytes only after the conversion has succeeded, so a declined question
// or a failed conversion leaves it unwritten.
void ExportPicture(DocumentFileContext& context) {
  CDravDoc& document = *context.document;
  const std::u16string extension = ExtensionOf(context.fileName);
  std::u16string temporary;
  if (!MakeTemporaryPictureName(&temporary, extension)) ThrowDocumentError(kErrExportFailed);

  shared::PageSetRecord scratch{};
  document.CreatePageSet(&scratch, 1, 0);
  bool written = false;
  // Declared before the view, so it is destroyed after it: the view closes while its page set
  // still exists. It holds references, and so sees the value that written has at the end.
  struct Cleanup {
    CDravDoc& document;
    shared::PageSetRecord& scratch;
    const std::u16string& temporary;
    const bool& written;
    ~Cleanup() {
      document.FreePageSet(&scratch);
      if (written) VdaOrd35(temporary.c_str(), kDeleteByName);
    }
  } cleanup{document, scratch, temporary, written};

  // The area's figures keep their places: the picture shows the area as
  // the page shows it.
  context.options->areaCode = 1;
  CopySelectionForSave(context, scratch, 1);
  CSelectionManager* selection = document.GetSelectionManager();
  // The figures were not moved, so the selection's own rectangle also bounds them on the scratch
  // page.
  FDMRECT area = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);

  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(scratch);
  ScratchView view(store, set);
  // The scale has to be set before the lengths below are converted to pixels. The colour call
  // takes the active pane's plane mask, so the view follows the planes shown there.
  if (!view.id() ||
      !FdmSetViewTransform(store, view.id(), kScratchSlot, 0, 0, kFullScale, kFullScale) ||
      !FdmSetViewColor(store, view.id(), GetPanePlaneMask(context))) {
    RaiseFigureStoreError(store);
  }
  // The added 1 counts both edge pixels: a device length of 3099 gives 3100 pixels and passes
  // unasked, 3100 gives 3101 and asks. An area without width still gets one pixel.
  SIZE pixels{FdmDocToDeviceLengthX(store, view.id(), area.right - area.left) + 1,
              FdmDocToDeviceLengthY(store, view.id(), area.bottom - area.top) + 1};
  if ((pixels.cx > kMostPixelsUnasked || pixels.cy > kMostPixelsUnasked) &&
      !IsVectorExtension(extension) &&
      document.FireInquire(kLargePictureQuestion, kLargePictureButtons, kGoOnAnswer) !=
          kGoOnAnswer) {
    ThrowDocumentError(kErrCancelled);
  }

  InstallDrawCallback(store, &document);
  byname::ConversionView record{store, view.id()};
  CDravView* active = document.GetActiveView();
  const HWND window = active ? active->GetSafeHwnd() : nullptr;
  int32_t error = 0;
  int32_t output = 0;
  // Set before the call, so that a file left half written by a failed conversion is deleted too.
  written = true;
  // The arguments travel as plain words, so the compiler checks none of the pointer types; the
  // order must match the library's. The locals whose addresses are passed live until this function
  // ends.
  const byname::Word converted = ZODI_SaveFdmToConvertFdmParam(
      reinterpret_cast<byname::Word>(&error), reinterpret_cast<byname::Word>(&record),
      reinterpret_cast<byname::Word>(&scratch), kPageOrMode,
      reinterpret_cast<byname::Word>(temporary.c_str()),
      reinterpret_cast<byname::Word>(context.comment.c_str()),
      reinterpret_cast<byname::Word>(&output), kFirstCall, reinterpret_cast<byname::Word>(window),
      0, reinterpret_cast<byname::Word>(&area), reinterpret_cast<byname::Word>(&pixels));
  if (!converted) ThrowDocumentError(MapExportError(error, 1));
  CopyTemporaryIntoTarget(context, temporary);
}

}  // namespace picture_export
