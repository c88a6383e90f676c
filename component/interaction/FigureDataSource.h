// CFigureDataSource: the data object through which figures leave the
// component, dragged out of a view or put on the clipboard. The drag and
// copy commands build one: they keep the figures in a compound-file storage
// that the data source holds (its storage medium), with the figures' size
// in pixels at 100 percent, their extent as stored (moved so that its upper
// left corner lies at the page origin), their extent on the page they came
// from and that page. A render callback of the command renders the formats
// the data source does not hold itself.
//
// While a drag that started in a document runs, the program remembers its
// data source (GetActiveDrag), so that closing the last view of the source
// document can copy it into a data source of its own (CopyTo).
//
// Rule of ours: a storage handed over with SetStorageMedium belongs to the
// data source, which releases it when it is destroyed; one put in with
// ReplaceStorageMedium stays its giver's.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "bwoleutl/OleUtlDataSource.h"

class CDravDoc;

class CFigureDataSource : public COleUtlDataSource {
  DECLARE_DYNAMIC(CFigureDataSource)

 public:
  // Renders a format from the cached medium into the out medium; nonzero
  // when rendered.
  using RenderCallback = BOOL (*)(LPSTGMEDIUM cached, LPFORMATETC request, LPSTGMEDIUM out);
  using DestroyCallback = void (*)();

  // The out-of-memory error of a copy whose storage cannot be made.
  static constexpr shared::DocumentErrorCode kErrOutOfMemory = 0x20209BD;

  // No storage yet (the medium is TYMED_ISTORAGE without one), no callbacks.
  CFigureDataSource();
  // Calls the destroy callback, then releases a storage the data source
  // owns.
  ~CFigureDataSource() override;

  void SetRenderCallback(RenderCallback callback) { render_ = callback; }
  void SetDestroyCallback(DestroyCallback callback) { destroy_ = callback; }
  // Releases the storage held before, keeps the medium and owns it.
  void SetStorageMedium(const STGMEDIUM& medium);
  // The same without taking ownership.
  void ReplaceStorageMedium(const STGMEDIUM& medium);
  const STGMEDIUM& GetStorageMedium() const { return medium_; }
  bool OwnsStorageMedium() const { return ownsMedium_ != 0; }

  void SetPixelSize(SIZE size) { pixelSize_ = size; }
  SIZE GetPixelSize() const { return pixelSize_; }
  void SetStoredExtent(const FDMRECT& extent) { storedExtent_ = extent; }
  FDMRECT GetStoredExtent() const { return storedExtent_; }
  void SetSourceExtent(const FDMRECT& extent) { sourceExtent_ = extent; }
  FDMRECT GetSourceExtent() const { return sourceExtent_; }

  // What the data source has cached for the request first, then the
  // render callback's answer; FALSE without callback and for missing
  // arguments.
  BOOL RenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override;

  // Copies this data source into target: its sizes, extents and page, and
  // an independent copy of its storage in a new temporary compound file,
  // cached under the native document format; then the document offers its
  // further formats for the source extent. 1 on success; 0 for a null
  // target or when the storage cannot be copied or committed (the target's
  // medium then released). A temporary file that cannot be made raises
  // kErrOutOfMemory.
  int CopyTo(CDravDoc* document, CFigureDataSource* target);

  // The data source of the drag in progress; null when none runs.
  static CFigureDataSource* GetActiveDrag();
  static void SetActiveDrag(CFigureDataSource* source);

  // The page the figures came from.
  int16_t m_sourcePage = 0;

 private:
  void ReleaseStorage();

  STGMEDIUM medium_;
  SIZE pixelSize_{};
  FDMRECT storedExtent_{};
  FDMRECT sourceExtent_{};
  int32_t ownsMedium_ = 0;
  RenderCallback render_ = nullptr;
  DestroyCallback destroy_ = nullptr;
};
