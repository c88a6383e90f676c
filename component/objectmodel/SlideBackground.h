// CSlideBackground: what the slide show draws behind every page: nothing
// (kind 1), a colour (2), a gradation (3, the background's own CGradation)
// or a picture file, tiled or stretched (4, arrangement 1 or 2).
//
// Drawing goes through the effects library: for the current kind a
// background record is built (bweffect::record gives its layout) and made
// into a library object, which is kept together with its record and used
// again while the record stays byte for byte the same. The library objects
// live from a draw or save to the next Release.
//
// In documents the background is the library's saved record as it is, or a
// 32-bit zero for kind 1. Reading takes every count in the record only as
// far as the record's own length and the bytes at hand reach, and keeps at
// most 102 transition colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/attributes/HeldObject.h"
#include "shared/DocumentErrorCode.h"
#include "win/Gdi.h"
#include "win/Geometry.h"

class CDravDoc;
class CGradation;

inline constexpr shared::DocumentErrorCode kErrSlideOutOfMemory = 0x20209BD;

class CSlideBackground : public CCmdTarget {
  DECLARE_DYNCREATE(CSlideBackground)

 public:
  static constexpr int32_t kNone = 1;
  static constexpr int32_t kColour = 2;
  static constexpr int32_t kGradation = 3;
  static constexpr int32_t kBitmap = 4;
  static constexpr int32_t kTiled = 1;
  static constexpr int32_t kStretched = 2;
  static constexpr size_t kMaxTransitionColours = 102;
  // The older form's tag.
  static constexpr uint16_t kOldFormTag = 11;
  // The document's question when an older background cannot be read.
  static constexpr int32_t kUnreadableOldBackgroundMessage = 0x2020D4B;

  CSlideBackground();
  ~CSlideBackground() override;

  // Releases everything held, takes the initial values, binds document and
  // makes the background's gradation (0x20209BD when it cannot be made).
  void Attach(CDravDoc* document);
  // The document goes while a macro may still hold the background's
  // gradation: both forget it, and the gradation refuses its members from
  // then on.
  void LetGoOfDocument();
  CDravDoc* GetDocument() const { return document_; }

  // False, nothing changed, outside 1..4.
  bool SetKind(int32_t kind);
  void SetColour(uint32_t colour) { colour_ = colour; }
  // False, nothing changed, outside 1..2.
  bool SetArrangement(int32_t arrangement);
  // Copies the text and answers its length; null or empty leaves no path.
  // 0x20209BD when memory runs out.
  int32_t SetPath(const char16_t* path);
  void SetRects(const RECT& page, const RECT& drawing);
  void SetContext(HDC context) { context_ = context; }
  int32_t GetKind() const { return kind_; }
  uint32_t GetColour() const { return colour_; }
  int32_t GetArrangement() const { return arrangement_; }
  const std::u16string& GetPath() const { return path_; }
  CGradation* GetGradation() const { return gradation_.get(); }
  const RECT& GetPageRect() const { return pageRect_; }
  const RECT& GetDrawingRect() const { return drawingRect_; }

  // The record of the current values for a kind 2 to 4 (0x20209BD when
  // memory runs out).
  std::vector<uint8_t> BuildRecord(int32_t kind) const;
  // Kind 1: 1, nothing drawn. Without a context: 0. Otherwise the library's
  // display result for the current kind's object.
  int32_t Draw();
  // Deletes the library objects and forgets their records.
  void Release();

  // The document form.
  std::vector<uint8_t> Write();
  // The bytes taken: 4 for a length of 0 (kind 1); the record's length
  // when it was taken over; 0 when the bytes at hand are shorter than the
  // length or too short for what the record says it holds (nothing
  // changed). An unknown record kind leaves the kind and answers the kind
  // less 3.
  int32_t Read(const uint8_t* bytes, size_t available);
  // The older form: tag 11 and length (bytes + 6), least significant byte
  // first, then the library's older bytes; kind 1 writes the tag and 6.
  std::vector<uint8_t> WriteOld();
  // The older form's bytes after tag and length. False when the library
  // cannot read them: the kind becomes 1 and the document file asks its
  // container (FireInquire with message 0x2020D4B and button set 1).
  bool ReadOld(const uint8_t* bytes, size_t length);

 private:
  struct LibraryObject {
    void* object = nullptr;
    std::vector<uint8_t> record;
  };
  LibraryObject& ObjectOf(int32_t kind) { return objects_[static_cast<size_t>(kind - kColour)]; }
  // The current kind's library object, made anew when its record changed;
  // null when the library refuses the record.
  void* PrepareObject();
  // Takes over a record of at most length bytes.
  int32_t TakeOver(const uint8_t* record, uint32_t length);
  void ReleaseAll();

  CDravDoc* document_ = nullptr;
  int32_t kind_ = kNone;
  uint32_t colour_ = 0;
  int32_t arrangement_ = kTiled;
  std::u16string path_;
  HeldObject<CGradation> gradation_;
  RECT pageRect_{0, 0, 10, 10};
  RECT drawingRect_{0, 0, 10, 10};
  HDC context_ = nullptr;
  std::array<LibraryObject, 3> objects_;
};
