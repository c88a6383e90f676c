/*
 * Keeps what ties a document to its file: the root container object, the summary's property
 * objects and the full name. Reset makes the container before the summary, because the property
 * element is opened on root_, and the destructor releases them in the opposite order.
 * CreateSummary refuses to run over an existing summary, so ReleaseSummary must come before a
 * second Reset.
 */
#include "files/DravDocFile.h"

#include <utility>

#include "files/DocFileLayer.h"
#include "shared/DocumentError.h"

namespace {

constexpr uint32_t kNewContainerBits = 0xFFFF;
constexpr uint32_t kFlagsAfterReset = 1;
constexpr uint32_t kPropertyElementMode = 0;
constexpr int kPropertyElementCreate = 0;
constexpr int kPropertyWriteMode = 1;

// The file code's answer to the library's value queries of the property
// element: every value is taken as it is.
VdaResult PropertyValueCallback(VdaHandle, LPCWSTR, const void*, int32_t, void*) { return 0; }

}  // namespace

CDravDocFile::~CDravDocFile() {
  text1_.reset();
  text2_.reset();
  text3_.reset();
  ReleaseSummary();
  ReleaseContainer();
}

void CDravDocFile::ReleaseContainer() {
  // A root this object does not own is only forgotten, never freed.
  if (ownsLibraryUse_) {
    FreeRootAndEndLibraryUse(&root_);
  }
  root_ = nullptr;
  ownsLibraryUse_ = 0;
}

void CDravDocFile::Reset(int newContainer) {
  stateBlock_.fill(0);
  flags_ = kFlagsAfterReset;
  word60_ = 0;
  word68_ = 0;
  word76_ = 0;
  state_ = CDocumentFileState{};
  // Only the low 16 bits count: 1 makes a new container, 0x10000 keeps the present one.
  if (static_cast<uint32_t>(newContainer) & kNewContainerBits) {
    ReleaseContainer();
    CreateDataContainer(&root_);
    ownsLibraryUse_ = 1;
  }
  CreateSummary();
  text1_ = std::make_unique<shared::CScriptString>();
  text2_ = std::make_unique<shared::CScriptString>();
  text3_ = std::make_unique<shared::CScriptString>();
}

void CDravDocFile::CreateSummary() {
  // The calls below would overwrite these handles, and the objects behind them could then no
  // longer be released.
  if (propertyHost_ || documentProperties_ || propertyElement_ != kVdaNoHandle) {
    RaiseInvalidState();
  }
  VdaHandle path = kVdaNoHandle;
  try {
    CreateSummaryObject(&propertyHost_, &documentProperties_);
    OpenElementByName(&path, kPropertyElementPath, kPropertyElementPathLength);
    OpenNamedElement(path, kPropertyElementName, nullptr, kPropertyElementMode,
                     kPropertyElementCreate, &propertyElement_, nullptr, root_);
    ThrowIfFailedDocProp(DocPropAttach(documentProperties_, propertyElement_));
    ThrowIfFailedResult(VdaEnumAll(propertyElement_, 0, PropertyValueCallback, owner_));
    ThrowIfFailedDocProp(DocPropSetMode(documentProperties_, kPropertyWriteMode));
  } catch (...) {
    // The members may be partly filled when a call fails. ReleaseSummary empties them again, so
    // that CreateSummary can be called once more.
    CloseVdaFile(&path);
    ReleaseSummary();
    throw;
  }
  // The path handle serves only to open the element and is closed on success and on failure alike.
  CloseVdaFile(&path);
  stateBlock_.fill(0);
  flags_ = (flags_ | kFlagSummaryFresh) & ~kFlagSummaryChanged;
}

void CDravDocFile::ReleaseSummary() {
  CloseVdaElement(&propertyElement_);
  ReleaseDocProperties(&propertyHost_, &documentProperties_);
  stateBlock_.fill(0);
  flags_ = (flags_ | kFlagSummaryFresh) & ~kFlagSummaryChanged;
}

const shared::CScriptString* CDravDocFile::GetText(int index) const {
  switch (index) {
    case 1:
      return text1_.get();
    case 2:
      return text2_.get();
    case 3:
      return text3_.get();
    default:
      return nullptr;
  }
}

void CDravDocFile::SetFullName(std::u16string fullName) {
  fullName_ = std::move(fullName);
  // Without a separator the whole text is the name, and Path then answers an empty folder.
  const size_t separator = fullName_.find_last_of(u"\\/:");
  name_ = separator == std::u16string::npos ? fullName_ : fullName_.substr(separator + 1);
  // The document's property object names its file too, so that the object
  // (the document's Information) can stand for the file in a file member.
  if (documentProperties_) DocPropSetFileName(documentProperties_, fullName_.c_str());
}

std::u16string CDravDocFile::Path() const {
  const size_t nameAt = fullName_.size() - name_.size();
  if (nameAt == 0) return {};
  // "C:\docs\plan" has its name at 8, and the backslash at 7 is dropped: "C:\docs". "C:plan" has
  // its name at 2, and the colon stays: "C:".
  const size_t end = fullName_[nameAt - 1] == u':' ? nameAt : nameAt - 1;
  return fullName_.substr(0, end);
}

void CDravDocFile::CheckReplace(bool embedded, bool figureEditExecution) const {
  if (openedForAnotherApplication_) ThrowDocumentError(kErrOpenedForAnotherApplication);
  if (embedded) ThrowDocumentError(kErrEmbeddedDocument);
  if (figureEditExecution) ThrowDocumentError(kErrFigureEditExecution);
}
