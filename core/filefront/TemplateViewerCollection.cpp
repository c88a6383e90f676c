// The template viewer's collections: whether the folder's own collection
// must be brought up to date, building it through the file viewer in a
// document of its own, showing it (or the distributed one), and deleting
// a template.
#include <iterator>

#include "../app/ApplicationRecords.h"
#include "../app/ApplicationViewMode.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectAccessors.h"
#include "../commands/PartsPaletteCommands.h"
#include "../proxies/ScriptObjectProxy.h"
#include "FileHelpers.h"
#include "FileViewerClient.h"
#include "TemplateViewerDialog.h"
#include "bwpre/Errors.h"
#include "outside/FileViewer.h"
#include "win/Files.h"
#include "win/Text.h"

namespace core::filefront {

namespace {

// The storage error that stands for a write-protected removable medium.
constexpr int kWriteProtectedMessage = 26;
// What the viewer's build answers: built, stopped by the user.
constexpr HRESULT kViewerBuilt = 0;
constexpr HRESULT kViewerStopped = 2;
// ProbeFileAccess: open for reading and writing, without and with the
// share mode that refuses other writers.
constexpr int kReadWrite = 1;
constexpr int kShareNone = 0;
constexpr int kShareDenyWrite = 1;
// The floating palettes are put away without the parts palette, which has
// its own shown flag (and the check of command 3349).
constexpr bool kKeepPartsPalette = true;

struct DeleteError {
  int error;
  uint32_t message;
};
constexpr DeleteError kDeleteErrors[] = {
    {-36, 0x02020CE5}, {-35, 0x02020CE6}, {-33, 0x02020CD6}, {-29, 0x02020CE9}, {-28, 0x02020CD2},
    {-27, 0x02020CD4}, {-24, 0x02020CC6}, {-23, 0x02020CCC}, {-22, 0x02020CC5}, {-21, 0x02020CC5},
    {-20, 0x02020CC5}, {-4, 0x02020CC5},  {-1, 0x02020CC5},  {-19, 0x02020CD0}, {-17, 0x02020CCE},
    {-16, 0x02031277}, {-15, 0x02020D02}, {-13, 0x02020CC9}, {-11, 0x02020CC8}, {-10, 0x02020CDF},
    {-6, 0x020209BD},  {-3, 0x02020CCB},  {-2, 0x02020CCA},
};
constexpr uint32_t kOtherDeleteError = 0x02020CF2;

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  ToUnicode(text, &wide);
  return wide;
}

bool Writable(int access) { return access == 0 || access == 1; }

}  // namespace

std::string CollectionFilePath(const std::string& folder, int variant) {
  std::string path = folder;
  AppendBackslash(path);
  return path +
         (variant == kDistributedCollection ? kDistributedCollectionFile : kOwnCollectionFile);
}

uint32_t DeleteErrorMessage(int error) {
  for (const DeleteError& e : kDeleteErrors)
    if (e.error == error) return e.message;
  return kOtherDeleteError;
}

bool TemplateViewerDialog::CollectionNeedsUpdate(const std::string& folder) {
  const std::string own = CollectionFilePath(folder, kOwnCollection);
  if (!PathExists(own)) return FolderHasDocuments(folder);
  return client_ && client_->CheckCollection(Wide(own), kCollectionPattern) == S_OK;
}

void TemplateViewerDialog::CloseShownCollection() {
  if (HWND viewer = Viewer()) {
    int result = 0;
    ::SendMessageW(viewer, outside::kViewerShowCollection, reinterpret_cast<WPARAM>(&result),
                   reinterpret_cast<LPARAM>(""));
  }
  distributedShown_ = 0;
}

int TemplateViewerDialog::RefreshCollection(const std::string& folder) {
  const std::string own = CollectionFilePath(folder, kOwnCollection);
  // The viewer may hold the shown file open: it is closed before the probe.
  CloseShownCollection();
  if (!CollectionNeedsUpdate(folder)) {
    collectionWritable_ = Writable(ProbeFileAccess(own, kReadWrite, kShareNone)) ? 1 : 0;
    return 0;
  }
  // A folder without its collection yet is tried by building it: the
  // build reports a folder it cannot write to.
  while (PathExists(own)) {
    const int access = ProbeFileAccess(own, kReadWrite, kShareNone);
    if (Writable(access)) break;
    collectionWritable_ = 0;
    if (StorageErrorMessage(access, folder) != kWriteProtectedMessage ||
        ReportError(kFolderWriteProtected, 1, nullptr) != kAnswerRetry) {
      return 0;
    }
  }
  collectionWritable_ = 1;
  const int built = BuildCollection(folder);
  if (built < 0) ReportError(kCollectionNotBuilt, 1, nullptr);
  return built;
}

int TemplateViewerDialog::BuildCollection(const std::string& folder) {
  if (!client_) return -1;
  // The palettes are put away while the previews are drawn, and stay so
  // through the document events of the build (the preview session).
  HideModelessDialogs(kKeepPartsPalette);
  // The parts palette goes through its own command, which clears its shown
  // flag and so the check of command 3349.
  const bool partsPaletteHidden = GetPartsPaletteShown() != 0;
  if (partsPaletteHidden) TogglePartsClipWindow();
  // The previews are drawn in the normal view; the user's view comes back
  // after the build.
  const int16_t viewMode = ApplicationViewMode();
  if (viewMode != kNormalViewMode) SetApplicationViewMode(kNormalViewMode, false);
  SetPreviewSessionActive(true);
  const auto restorePalettes = [partsPaletteHidden, viewMode] {
    SetPreviewSessionActive(false);
    if (viewMode != kNormalViewMode) SetApplicationViewMode(viewMode, false);
    if (partsPaletteHidden) TogglePartsClipWindow();
    RestoreHiddenDialogs(kKeepPartsPalette);
  };
  IScriptObject* added = nullptr;
  try {
    CScriptObjectProxy documents(u"Documents");
    added = CallAdd(documents.Object(), {});
  } catch (...) {
    SprClearErrorState();
    restorePalettes();
    return -1;
  }
  const std::string own = CollectionFilePath(folder, kOwnCollection);
  const HRESULT answer = PathExists(own) ? client_->UpdateCollection(Wide(own), kCollectionPattern)
                                         : client_->CreateCollection(Wide(folder), kCollectionName,
                                                                     kCollectionPattern, 0, 0);
  restorePalettes();
  if (initialised_) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CDocumentProxy document;
  TryCallWith(document.Object(), u"Close", {shared::ScriptArg::InitLong(1)});
  if (added) added->Release();
  if (answer == kViewerBuilt) return 1;
  return answer == kViewerStopped ? 0 : -1;
}

bool TemplateViewerDialog::OpenCollectionFile(const std::string& folder, int variant) {
  const std::string path = CollectionFilePath(folder, variant);
  if (!PathExists(path)) return false;
  if (variant == kOwnCollection && CollectionNeedsUpdate(folder) &&
      ReportError(kCollectionOutOfDate, 1, nullptr) != kAnswerYes) {
    return false;
  }
  int result = 0;
  ::SendMessageW(Viewer(), outside::kViewerShowCollection, reinterpret_cast<WPARAM>(&result),
                 reinterpret_cast<LPARAM>(path.c_str()));
  if (result < 0) {
    ReportError(kCollectionNotShown, 1, nullptr);
    return false;
  }
  return true;
}

void TemplateViewerDialog::ShowCollection(const std::string& folder) {
  CloseShownCollection();
  if (OpenCollectionFile(folder, kOwnCollection)) return;
  if (!PathExists(CollectionFilePath(folder, kDistributedCollection))) return;
  if (ReportError(kOfferDistributedCollection, 1, nullptr) != kAnswerYes) return;
  if (OpenCollectionFile(folder, kDistributedCollection)) distributedShown_ = 1;
}

int TemplateViewerDialog::DeleteTemplateFile(const std::string& path) {
  const int access = ProbeFileAccess(path, kReadWrite, kShareDenyWrite);
  if (access < 0) {
    ReportError(DeleteErrorMessage(access), 1, nullptr);
    return -1;
  }
  if (ReportError(kDeleteTemplateQuestion, 1, nullptr) != kAnswerYes) return -1;
  const std::u16string wide = Wide(path);
  if (!DeleteFileW(reinterpret_cast<LPCWSTR>(wide.c_str()))) {
    ReportError(kTemplateNotDeleted, 1, nullptr);
    return -1;
  }
  return 0;
}

}  // namespace core::filefront
