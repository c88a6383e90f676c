/*
 * Serves a figure selection as OLE data from a storage medium, which it may own or only borrow, as
 * ownsMedium_ records. Requests go to the base class's cache first and then to the render_
 * callback. CopyTo gives another source its own copy of the storage, with the extents and page
 * that go with it.
 */
#include "interaction/FigureDataSource.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shared/DocumentError.h"

IMPLEMENT_DYNAMIC(CFigureDataSource, COleUtlDataSource)

namespace {

// Does not own the source; the destructor clears it so that it never outlives the object.
CFigureDataSource* activeDrag = nullptr;

// Releases the medium on every way out unless the caller keeps it.
class MediumGuard {
 public:
  explicit MediumGuard(CFigureDataSource* target) : target_(target) {}
  ~MediumGuard() {
    if (target_) target_->SetStorageMedium(STGMEDIUM{TYMED_ISTORAGE, {}, nullptr});
  }
  MediumGuard(const MediumGuard&) = delete;
  MediumGuard& operator=(const MediumGuard&) = delete;
  void Keep() { target_ = nullptr; }

 private:
  CFigureDataSource* target_;
};

}  // namespace

CFigureDataSource::CFigureDataSource() : medium_{TYMED_ISTORAGE, {}, nullptr} {}

CFigureDataSource::~CFigureDataSource() {
  // Runs first, while the medium is still held.
  if (destroy_) destroy_();
  if (activeDrag == this) activeDrag = nullptr;
  if (ownsMedium_) ReleaseStorage();
}

void CFigureDataSource::ReleaseStorage() {
  if (medium_.pstg) ReleaseStgMedium(&medium_);
  // The reset leaves a null storage pointer, so a second release does nothing.
  medium_ = STGMEDIUM{TYMED_ISTORAGE, {}, nullptr};
}

void CFigureDataSource::SetStorageMedium(const STGMEDIUM& medium) {
  ReplaceStorageMedium(medium);
  // Set only after the replacement; set earlier, it would make the swap release a medium that was
  // merely borrowed.
  ownsMedium_ = 1;
}

// Leaves ownership as it was: a source that owned its old medium owns the new one too.
void CFigureDataSource::ReplaceStorageMedium(const STGMEDIUM& medium) {
  if (ownsMedium_) ReleaseStorage();
  medium_ = medium;
}

BOOL CFigureDataSource::RenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
  if (!formatEtc || !medium) return FALSE;
  if (COleUtlDataSource::RenderData(formatEtc, medium)) return TRUE;
  return render_ ? render_(&medium_, formatEtc, medium) : FALSE;
}

CFigureDataSource* CFigureDataSource::GetActiveDrag() { return activeDrag; }

void CFigureDataSource::SetActiveDrag(CFigureDataSource* source) { activeDrag = source; }

int CFigureDataSource::CopyTo(CDravDoc* document, CFigureDataSource* target) {
  if (!target || !document || !medium_.pstg) return 0;
  target->pixelSize_ = pixelSize_;
  target->storedExtent_ = storedExtent_;
  target->sourceExtent_ = sourceExtent_;
  target->m_sourcePage = m_sourcePage;
  IStorage* storage = nullptr;
  if (document->CreateTempStorage(&storage) || !storage) ThrowDocumentError(kErrOutOfMemory);
  STGMEDIUM copy{TYMED_ISTORAGE, {}, nullptr};
  copy.pstg = storage;
  // The target takes the storage before it is filled, so the guard below can release it through
  // the target on a failed copy or an exception.
  target->SetStorageMedium(copy);
  MediumGuard guard(target);
  if (FAILED(medium_.pstg->CopyTo(0, nullptr, nullptr, storage)) || FAILED(storage->Commit(0))) {
    return 0;
  }
  document->GetApp()->RegisterClipboardFormats();
  const auto format = static_cast<CLIPFORMAT>(
      document->GetApp()->GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent));
  FORMATETC offered{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  // The cache holds a reference of its own beside the target's medium.
  storage->AddRef();
  STGMEDIUM cached = copy;
  target->CacheData(format, &cached, &offered);
  document->OfferSelectionData(target, sourceExtent_, 0);
  // Must come last, as any earlier exit has to leave the target without a medium.
  guard.Keep();
  return 1;
}
