// The document file commands' transfers inside the component: the document
// control's own storage, native data of the clipboard and of OLE items,
// and the copy of a finished export file to its destination.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaFigures.h"
#include "bwvda/VdaLibrary.h"
#include "bwvda/VdaStorage.h"
#include "bwvda/VdaTransfer.h"
#include "com/ComApi.h"
#include "com/Storage.h"
#include "files/DocumentFileCommands.h"
#include "files/DocumentFileContext.h"
#include "files/FileCommandRules.h"
#include "files/FileCommandScopes.h"
#include "files/FileTransfer.h"
#include "files/NativeDocument.h"
#include "files/PictureExport.h"
#include "files/StorageErrors.h"
#include "geometry/PlaneMasks.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/services/HostCalls.h"
#include "zidu/Exceptions.h"

namespace {

// These names select the transfer: the storage methods accept only the first and the data element
// methods only the second. With any other name, or null, they return 0 before a transfer starts.
constexpr char16_t kStorageFormat[] = u"DravikV9.0";
constexpr char16_t kElementFormat[] = u"DravikV3.1";
// Commit flag of a destination that is uploaded afterwards.
constexpr uint32_t kCommitForUpload = 0x20000000;
// The internal loads put pages in from page 1 up to the last page slot.
constexpr int32_t kInternalLastPage = 108;
// Every drawing plane of the file goes into the same plane.
constexpr int32_t kEveryFilePlane = 0x3FFF;

// Null is tested first because a string view cannot be built from a null pointer. The match is
// exact, including case.
bool IsFormat(const char16_t* format, std::u16string_view name) {
  return format && std::u16string_view(format) == name;
}

// A reference to an interface, released on every path.
template <class T>
struct Ref {
  // Filled through its address by calls that hand back an already counted reference, so nothing
  // here adds one. Copying is deleted because two holders would release the same reference twice.
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
};

// TRUE makes the memory go away with the last reference to the lock bytes. The storage keeps its
// own reference, so it stays usable after the local one is released; the caller must release the
// storage.
HRESULT NewMemoryStorage(IStorage** storage) {
  Ref<ILockBytes> bytes;
  if (HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes.p); FAILED(hr)) return hr;
  return StgCreateDocfileOnILockBytes(bytes.p, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                      0, storage);
}

// The names are gathered and the enumerator released before anything is destroyed, so the
// enumeration never runs over a storage that is changing. A failure part way leaves the earlier
// elements already destroyed.
HRESULT DestroyEveryElement(IStorage* storage) {
  std::vector<std::u16string> names;
  {
    Ref<IEnumSTATSTG> elements;
    if (HRESULT hr = storage->EnumElements(0, nullptr, 0, &elements.p); FAILED(hr)) return hr;
    STATSTG stat{};
    while (elements.p->Next(1, &stat, nullptr) == S_OK) {
      if (stat.pwcsName) names.emplace_back(stat.pwcsName);
      // The enumerator allocates each name for the caller, so it is freed once copied; freeing
      // null does nothing.
      CoTaskMemFree(stat.pwcsName);
    }
  }
  for (const std::u16string& name : names) {
    if (HRESULT hr = storage->DestroyElement(name.c_str()); FAILED(hr)) return hr;
  }
  return S_OK;
}

// The target's elements become exactly the content's. The target's own
// elements are kept aside first: when the target does not take the new
// ones they are put back, so a failed replacement loses nothing of what
// the caller's storage held.
HRESULT ReplaceElements(IStorage* target, IStorage* content) {
  // The copy aside must be complete before the target is touched: if either of these steps fails,
  // the target still holds all it had.
  Ref<IStorage> kept;
  if (HRESULT hr = NewMemoryStorage(&kept.p); FAILED(hr)) return hr;
  if (HRESULT hr = target->CopyTo(0, nullptr, nullptr, kept.p); FAILED(hr)) return hr;
  HRESULT hr = DestroyEveryElement(target);
  if (SUCCEEDED(hr)) hr = content->CopyTo(0, nullptr, nullptr, target);
  // CopyTo merges into what is there, so the target is emptied again before the kept elements
  // return. With A and B in the target and C in the content, a failed copy of C removes any
  // partial C, then puts A and B back. The caller gets the first failure, not the result of the
  // restoring.
  if (FAILED(hr)) {
    if (SUCCEEDED(DestroyEveryElement(target))) kept.p->CopyTo(0, nullptr, nullptr, target);
    target->Commit(STGC_DEFAULT);
    return hr;
  }
  return target->Commit(STGC_DEFAULT);
}

// The handles of a file copy, closed on every path.
struct CopyHandles {
  // The no-handle value marks a side not opened yet, so when opening the destination fails only
  // the source is closed.
  VdaHandle source = kVdaNoHandle;
  VdaHandle destination = kVdaNoHandle;
  CopyHandles() = default;
  CopyHandles(const CopyHandles&) = delete;
  CopyHandles& operator=(const CopyHandles&) = delete;
  ~CopyHandles() {
    if (source != kVdaNoHandle) VdaOrd73(source);
    if (destination != kVdaNoHandle) VdaOrd73(destination);
  }
};

}  // namespace

// Callers run this before they check their arguments, so it has to accept a null format and a null
// page set.
void CDocumentFileCommands::SetUpInternalTransfer(DocumentFileContext& context,
                                                  shared::PageSetRecord* pageSet,
                                                  const char16_t* format, uint32_t partMask,
                                                  int32_t transferKind) {
  DocumentTransferOptions& options = *context.options;
  context.internalTransfer = 1;
  context.requestedFormat = format ? format : u"";
  options.pageSet = pageSet;
  options.partMask = partMask;
  options.transferKind = transferKind;
  options.filePlaneMask = kEveryFilePlane;
  options.inputPlaneMask = 0;
  options.inputPage = 1;
  options.firstPage = 1;
  // Only an internal load of the internal kind gets the fixed range, pages 1 to 108 with one
  // normal and one background page. LoadFromStorage passes the whole-document kind and so takes
  // the other branch, which reads the document's counts before it is cleared.
  if (transferKind == transfer_kind::kInternal && context.kind == file_command::kInternalLoad) {
    options.lastPage = kInternalLastPage;
    options.pageCount = 1;
    options.backgroundPageCount = 1;
  } else {
    options.lastPage = document_->GetPageSlotCount();
    options.pageCount = document_->GetNormalPageCount();
    options.backgroundPageCount = document_->GetBackPageCount();
  }
}

// Turns the steps' outcome into 1 or 0: any nonzero result counts as 1, and both caught exception
// kinds become 0, so the caller learns of a failure only from the result. The busy section and the
// closer stand outside the try, so they end after the handlers have run.
template <class Steps>
int CDocumentFileCommands::RunInternal(DocumentFileContext& context, Steps steps) {
  BusySection busy;
  OpenFileCloser closer(context.file);
  try {
    return steps() ? 1 : 0;
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    // An MFC exception caught by pointer belongs to the handler, which must delete it.
    e->Delete();
  }
  return 0;
}

// Replaces the whole document. Bad arguments return before the clearing and leave the current
// document alone; any later failure, even in opening the storage, ends in the clearing below.
int CDocumentFileCommands::LoadFromStorage(IStorage* storage, shared::PageSetRecord* pageSet,
                                           const char16_t* format, uint32_t partMask) {
  DocumentFileContext context(file_command::kInternalLoad, document_);
  SetUpInternalTransfer(context, pageSet, format, partMask, transfer_kind::kWholeDocument);
  if (!storage || !pageSet || !IsFormat(format, kStorageFormat)) return 0;
  const int loaded = RunInternal(context, [&] {
    RaiseStorageError(VdaOrd31(storage, kVdaModeByDescriptor, 0, &context.file));
    ClearDocument(false);
    return LoadNativeDocumentIntoEmptied(context, pageSet);
  });
  if (!loaded) {
    // No half-read document stays: it is cleared again.
    RunInternal(context, [&] {
      ClearDocument(false);
      return 1;
    });
  }
  // Reached after success and failure alike, since RunInternal absorbs the exceptions it catches
  // in both runs.
  EndLoad();
  return loaded;
}

// Unlike LoadFromStorage, this does not clear the document first; the storage's content is loaded
// into what is already there.
int CDocumentFileCommands::LoadFromStorageInto(IStorage* storage, shared::PageSetRecord* pageSet,
                                               const char16_t* format, uint32_t partMask) {
  DocumentFileContext context(file_command::kInternalLoad, document_);
  SetUpInternalTransfer(context, pageSet, format, partMask, transfer_kind::kInternal);
  if (!storage || !pageSet || !IsFormat(format, kStorageFormat)) return 0;
  const int loaded = RunInternal(context, [&] {
    RaiseStorageError(VdaOrd31(storage, kVdaModeByDescriptor, 0, &context.file));
    return LoadNativeDocumentInto(context, pageSet);
  });
  if (loaded) document_->RefreshOleCommandStates();
  return loaded;
}

// Reads figures straight from the element into the document's figure store, without opening a file
// in the context. A part mask that leaves out figures gives 0 before anything is read or updated.
int CDocumentFileCommands::LoadFromDataElement(HVDAELEM element, shared::PageSetRecord* pageSet,
                                               const char16_t* format, uint32_t partMask,
                                               bool updateItems) {
  DocumentFileContext context(file_command::kInternalLoad, document_);
  SetUpInternalTransfer(context, pageSet, format, partMask, transfer_kind::kInternal);
  if (!element || !pageSet || !IsFormat(format, kElementFormat)) return 0;
  if (!context.options->Wants(transfer_parts::kFigures)) return 0;
  const int loaded = RunInternal(context, [&] {
    const FDMPAGESET set = ToStorePageSet(*pageSet);
    return VdaReadFigures(element, kVdaElementFigureForm, document_->FigureStore(), &set,
                          kVdaWholeFigureParts);
  });
  // Done on request even when the reading failed, and before the command states are refreshed.
  if (updateItems) document_->UpdateOleItems();
  if (loaded) document_->RefreshOleCommandStates();
  return loaded;
}

int CDocumentFileCommands::SaveToStorage(IStorage* storage, shared::PageSetRecord* pageSet,
                                         const char16_t* format, uint32_t partMask) {
  DocumentFileContext context(file_command::kInternalSave, document_);
  SetUpInternalTransfer(context, pageSet, format, partMask, transfer_kind::kWholeDocument);
  // Not built yet: the older storage form ("DravikV3.1" behind the
  // caller's first 168 bytes of "BWNative000") waits for the older
  // formats' writer.
  if (!storage || !pageSet || !IsFormat(format, kStorageFormat)) return 0;
  // The caller's storage is touched only in the last step, so a failure while writing the document
  // leaves it as it was.
  return RunInternal(context, [&] {
    // The document is written whole into a container of its own first.
    RaiseStorageError(VdaOrd91(&context.file));
    if (!SaveNativeDocument(context, pageSet)) return 0;
    // Released when the steps return, before RunInternal's closer goes out of scope.
    Ref<IStorage> written;
    RaiseStorageError(VdaOrd71(context.file, kVdaInterfaceRead, &written.p));
    return SUCCEEDED(ReplaceElements(storage, written.p)) ? 1 : 0;
  });
}

// The counterpart of LoadFromDataElement, with the same element form and figure parts, so the two
// must be changed together.
int CDocumentFileCommands::SaveToDataElement(HVDAELEM element, shared::PageSetRecord* pageSet,
                                             const char16_t* format, uint32_t partMask) {
  DocumentFileContext context(file_command::kInternalSave, document_);
  SetUpInternalTransfer(context, pageSet, format, partMask, transfer_kind::kInternal);
  if (!element || !pageSet || !IsFormat(format, kElementFormat)) return 0;
  if (!context.options->Wants(transfer_parts::kFigures)) return 0;
  return RunInternal(context, [&] {
    const FDMPAGESET set = ToStorePageSet(*pageSet);
    return VdaWriteFigures(element, kVdaElementFigureForm, document_->FigureStore(), &set,
                           kVdaWholeFigureParts);
  });
}

// Unlike the transfers above, this reports failure by raising; the only value it returns is 1.
int CDocumentFileCommands::CopyFileToName(const char16_t* source, const char16_t* destination,
                                          int32_t deleteSource) {
  VdaInitialize();
  // Runs on every exit, so a source marked for deletion goes even when the copy failed. Only the
  // value 1 asks for that. The deletion comes before VdaTerminate because it still needs the
  // library.
  struct Finally {
    const char16_t* source;
    bool deletes;
    ~Finally() {
      if (deletes && source) VdaOrd35(source, kVdaModeByDescriptor);
      VdaTerminate();
    }
  } finally{source, deleteSource == 1};
  const bool remote = destination && VdaIsRemoteName(destination);
  try {
    if (!source || !destination) ThrowDocumentError(file_rules::kErrSaveFailed);
    std::unique_ptr<file_transfer::RemoteFile> remoteFile;
    if (remote) remoteFile = std::make_unique<file_transfer::RemoteFile>(destination);
    {
      // This scope closes both handles before the upload starts and before the source may be
      // deleted. The remote file is declared outside it because the upload still needs it.
      CopyHandles handles;
      RaiseStorageError(VdaOrd20(source, kVdaPlainRead, &handles.source));
      RaiseStorageError(VdaOrd20(remote ? remoteFile->LocalName().c_str() : destination,
                                 remote ? kVdaPlainCreateRemote : kVdaPlainCreate,
                                 &handles.destination));
      picture_export::CopyInBlocks(handles.source, handles.destination);
      // Committed only after the last block is copied; a remote destination's local file takes the
      // upload flag instead of 0.
      RaiseStorageError(VdaOrd53(handles.destination, remote ? kCommitForUpload : 0));
    }
    if (remoteFile) {
      CDravView* view = document_->GetActiveView();
      file_transfer::Upload(*remoteFile, view ? view->GetSafeHwnd() : GetHostMainWindow());
    }
  } catch (const CSprException& e) {
    // Run-time errors reach the caller as a save's.
    const shared::DocumentErrorCode code = e.Number();
    const shared::DocumentErrorCode seen =
        file_rules::TranslateFileCommandError(file_command::kSaveAs, 0, code);
    // An unchanged code is rethrown as the original exception. Otherwise the old error state is
    // cleared before the translated code is raised.
    if (seen == code) throw;
    SprClearErrorState();
    ThrowDocumentError(seen);
  } catch (CException* e) {
    e->Delete();
    ThrowDocumentError(file_rules::kErrSaveFailed);
  }
  return 1;
}
