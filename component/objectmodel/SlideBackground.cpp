/*
 * Keeps the settings of the slide show's background and turns them into effects library objects
 * for drawing and saving. The setters only store values; Draw, Write and WriteOld go through
 * PrepareObject, which has BuildRecord lay the values out as a record and loads or reuses the
 * matching library object. Read and ReadOld go the other way, with TakeOver copying a record's
 * fields back into the settings. Attach has to run before gradation values can be kept, since it
 * makes the gradation object.
 */
#include "objectmodel/SlideBackground.h"

#include <algorithm>
#include <new>

#include "objectmodel/EffectLibrary.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/SlideDocument.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

IMPLEMENT_DYNCREATE(CSlideBackground, CCmdTarget)

namespace {

namespace rec = bweffect::record;

constexpr uint32_t kCentreStopPosition = 100;
constexpr uint32_t kDocumentLengthBytes = 4;
// The 16-bit tag and the 32-bit length that WriteOld puts before the library's bytes.
constexpr uint32_t kOldHeaderBytes = 6;

// Turns a failed allocation into the document's error. The zeros matter: BuildRecord leaves fields
// it has no value for untouched, and equal settings must give equal bytes for PrepareObject's
// comparison.
std::vector<uint8_t> ZeroedRecord(uint32_t length) {
  try {
    return std::vector<uint8_t>(length);
  } catch (const std::bad_alloc&) {
    ThrowDocumentError(kErrSlideOutOfMemory);
  }
}

void PutRect(uint8_t* at, const RECT& rect) {
  shared::PutI32LE(at, rect.left);
  shared::PutI32LE(at + 4, rect.top);
  shared::PutI32LE(at + 8, rect.right);
  shared::PutI32LE(at + 12, rect.bottom);
}

RECT ReadRect(const uint8_t* at) {
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
          shared::ReadI32LE(at + 12)};
}

}  // namespace

CSlideBackground::CSlideBackground() = default;

CSlideBackground::~CSlideBackground() { ReleaseAll(); }

// Goes further than Release, which keeps the path and the gradation so that library objects can be
// rebuilt from them.
void CSlideBackground::ReleaseAll() {
  // A missing library leaves nothing to delete: objects only exist once it
  // was loaded.
  for (LibraryObject& held : objects_) {
    if (held.object) EffectEntry<bweffect::DeleteObjectEntry>(bweffect::kDeleteObject)(held.object);
    held.object = nullptr;
    held.record.clear();
  }
  path_.clear();
  gradation_.reset();
}

void CSlideBackground::Attach(CDravDoc* document) {
  // Library objects and the gradation of an earlier document go first, so attaching again starts
  // from the same state as a new object.
  ReleaseAll();
  kind_ = kNone;
  colour_ = 0;
  arrangement_ = kTiled;
  pageRect_ = drawingRect_ = RECT{0, 0, 10, 10};
  context_ = nullptr;
  document_ = document;
  try {
    gradation_.reset(CreateGradationObject(AttributeInterfaceOf(document)));
  } catch (const std::bad_alloc&) {
    ThrowDocumentError(kErrSlideOutOfMemory);
  }
}

void CSlideBackground::LetGoOfDocument() {
  document_ = nullptr;
  if (gradation_) gradation_->SetDocument(nullptr);
}

bool CSlideBackground::SetKind(int32_t kind) {
  if (kind < kNone || kind > kBitmap) return false;
  kind_ = kind;
  return true;
}

bool CSlideBackground::SetArrangement(int32_t arrangement) {
  if (arrangement != kTiled && arrangement != kStretched) return false;
  arrangement_ = arrangement;
  return true;
}

int32_t CSlideBackground::SetPath(const char16_t* path) {
  // Clearing before the copy means that running out of memory leaves no path instead of the
  // previous one.
  path_.clear();
  if (!path || !*path) return 0;
  try {
    path_ = path;
  } catch (const std::bad_alloc&) {
    ThrowDocumentError(kErrSlideOutOfMemory);
  }
  return static_cast<int32_t>(path_.size());
}

void CSlideBackground::SetRects(const RECT& page, const RECT& drawing) {
  pageRect_ = page;
  drawingRect_ = drawing;
}

// Takes the kind as an argument instead of using kind_. Every kind other than colour and gradation
// gets the bitmap layout, so callers must not pass kNone.
std::vector<uint8_t> CSlideBackground::BuildRecord(int32_t kind) const {
  const uint32_t units = static_cast<uint32_t>(path_.size());
  // Only the bitmap record varies in length, by two bytes for each unit of the path: 10 units add
  // 20 bytes.
  const uint32_t length = kind == kColour      ? rec::kColourBytes
                          : kind == kGradation ? rec::kGradationBytes
                                               : rec::kBitmapFixedBytes + 2 * units;
  std::vector<uint8_t> record = ZeroedRecord(length);
  uint8_t* r = record.data();
  shared::PutU32LE(r + rec::kLength, length);
  shared::PutU32LE(r + rec::kHeaderLength, rec::kHeaderBytes);
  // Record kinds are one lower than the class's own: colour 2 is stored as 1, gradation 3 as 2 and
  // bitmap 4 as 3.
  shared::PutU32LE(r + rec::kKind, static_cast<uint32_t>(kind - 1));
  PutRect(r + rec::kPageRect, pageRect_);
  PutRect(r + rec::kDrawRect, drawingRect_);
  shared::PutU32LE(r + rec::kDataLength, length - rec::kHeaderBytes);
  if (kind == kColour) {
    shared::PutU32LE(r + rec::kFirstValue, colour_);
  } else if (kind == kGradation) {
    shared::PutU32LE(r + rec::kFirstValue, 1);
    const CGradation* g = gradation_.get();
    // Before Attach there is no gradation, and the fields below then stay zero.
    if (g) {
      const size_t kept = std::min(g->m_colorList.size(), kMaxTransitionColours);
      // The gradation counts its types from 1, the record from 0; TakeOver adds the 1 back.
      shared::PutU16LE(r + rec::kGradationType, static_cast<uint16_t>(g->m_gradationType - 1));
      shared::PutI16LE(r + rec::kSlantAngle, g->m_slantAngle);
      shared::PutI32LE(r + rec::kCenterX, g->m_centerX);
      shared::PutI32LE(r + rec::kCenterY, g->m_centerY);
      // The centre and border colours count as stops too, so 3 transition colours are stored as 5.
      // A list of 150 is cut to 102 and stored as 104.
      shared::PutU16LE(r + rec::kStopCount, static_cast<uint16_t>(kept + 2));
      shared::PutU32LE(r + rec::kCenterColor, g->m_centerColor);
      shared::PutU16LE(r + rec::kCenterPosition, kCentreStopPosition);
      shared::PutU32LE(r + rec::kBorderColor, g->m_borderColor);
      for (size_t i = 0; i < kept; ++i) {
        uint8_t* entry = r + rec::kTransitions + i * rec::kTransitionBytes;
        // An entry has its position in bytes 0 and 1 and its colour from byte 4; bytes 2 and 3
        // stay zero.
        shared::PutI16LE(entry, g->m_colorList[i].position);
        shared::PutU32LE(entry + 4, g->m_colorList[i].color);
      }
    }
  } else {
    shared::PutU32LE(r + rec::kFirstValue, units);
    // Tiled is stored as 1 and stretched as 0, unlike the class's own 1 and 2. TakeOver reads 1 as
    // tiled and any other value as stretched.
    shared::PutU32LE(r + rec::kArrangement, arrangement_ == kTiled ? 1 : 0);
    for (uint32_t i = 0; i < units; ++i) shared::PutU16LE(r + rec::kPath + 2 * i, path_[i]);
  }
  return record;
}

// Must not be called for kNone: ObjectOf subtracts kColour, so kinds 2, 3 and 4 use slots 0, 1 and
// 2, and kind 1 would fall before the array. Draw, Write and WriteOld test for kNone first.
void* CSlideBackground::PrepareObject() {
  LibraryObject& held = ObjectOf(kind_);
  std::vector<uint8_t> record = BuildRecord(kind_);
  // Comparing whole records spares the setters any bookkeeping, and it also notices changes made
  // directly to the gradation object.
  if (held.object && held.record == record) return held.object;
  // Looked up before the old object is deleted, so an error thrown here leaves that object and its
  // record together.
  auto load = EffectEntry<bweffect::LoadObjectEntry>(bweffect::kLoadObject);
  if (held.object) EffectEntry<bweffect::DeleteObjectEntry>(bweffect::kDeleteObject)(held.object);
  // The slot is emptied before loading, so a refused record cannot leave a pointer to the deleted
  // object behind.
  held.object = nullptr;
  held.record.clear();
  void* object = load(record.data());
  if (!object) return nullptr;
  held.object = object;
  held.record = std::move(record);
  return object;
}

int32_t CSlideBackground::Draw() {
  // Tested before the context, so a background of kind 1 succeeds even when no context was set.
  if (kind_ == kNone) return 1;
  if (!context_) return 0;
  void* object = PrepareObject();
  // A record the library refuses answers 0, just as a missing context does.
  if (!object) return 0;
  return EffectEntry<bweffect::DisplayEntry>(bweffect::kDisplay)(object, context_);
}

void CSlideBackground::Release() {
  for (LibraryObject& held : objects_) {
    if (held.object) EffectEntry<bweffect::DeleteObjectEntry>(bweffect::kDeleteObject)(held.object);
    held.object = nullptr;
    held.record.clear();
  }
}

std::vector<uint8_t> CSlideBackground::Write() {
  std::vector<uint8_t> bytes;
  if (kind_ != kNone) {
    if (void* object = PrepareObject()) {
      auto save = EffectEntry<bweffect::SaveObjectEntry>(bweffect::kSaveObject);
      // The first call passes no buffer and only asks for the size; the second fills a buffer of
      // that size.
      const LONG size = save(object, nullptr, 0);
      if (size > 0) {
        bytes = ZeroedRecord(static_cast<uint32_t>(size));
        save(object, bytes.data(), size);
      }
    }
  }
  // Kind 1, a refused record and a size of 0 or less all end up here. Read takes the four zero
  // bytes as kind 1.
  if (bytes.empty()) bytes.assign(kDocumentLengthBytes, 0);
  Release();
  return bytes;
}

int32_t CSlideBackground::Read(const uint8_t* bytes, size_t available) {
  if (available < kDocumentLengthBytes) return 0;
  const uint32_t length = shared::ReadU32LE(bytes);
  // Only the kind changes here; colour, path, gradation and rectangles keep their values.
  if (length == 0) {
    kind_ = kNone;
    return static_cast<int32_t>(kDocumentLengthBytes);
  }
  // The length covers the whole record, its own four bytes included, so it is compared with
  // everything at hand: a length of 60 with 59 bytes available is refused.
  if (length > available) return 0;
  return TakeOver(bytes, length);
}

int32_t CSlideBackground::TakeOver(const uint8_t* r, uint32_t length) {
  // The 4 covers the 32-bit first value, which is all the colour kind reads. The other kinds need
  // more and check the length again before they change a setting.
  if (length < rec::kFirstValue + 4) return 0;
  const uint32_t recordKind = shared::ReadU32LE(r + rec::kKind);
  switch (recordKind) {
    case rec::kColourKind:
      kind_ = kColour;
      colour_ = shared::ReadU32LE(r + rec::kFirstValue);
      break;
    case rec::kGradationKind: {
      if (length < rec::kTransitions) return 0;
      kind_ = kGradation;
      if (CGradation* g = gradation_.get()) {
        g->m_gradationType = static_cast<int16_t>(shared::ReadU16LE(r + rec::kGradationType) + 1);
        g->m_slantAngle = shared::ReadI16LE(r + rec::kSlantAngle);
        g->m_centerX = shared::ReadI16LE(r + rec::kCenterX);
        g->m_centerY = shared::ReadI16LE(r + rec::kCenterY);
        g->m_centerColor = shared::ReadU32LE(r + rec::kCenterColor);
        g->m_borderColor = shared::ReadU32LE(r + rec::kBorderColor);
        const uint32_t stops = shared::ReadU16LE(r + rec::kStopCount);
        // Only entries lying whole within the record count. With 5 stops stored, 3 are
        // transitions, but if the record has room for 2 entries, 2 are read. A stop count below 2
        // gives 0 instead of wrapping round to a huge number.
        const uint32_t fit = (length - rec::kTransitions) / rec::kTransitionBytes;
        const uint32_t count = std::min(
            {stops > 2 ? stops - 2 : 0u, fit, static_cast<uint32_t>(kMaxTransitionColours)});
        g->m_colorList.clear();
        for (uint32_t i = 0; i < count; ++i) {
          const uint8_t* entry = r + rec::kTransitions + i * rec::kTransitionBytes;
          g->m_colorList.push_back({shared::ReadI16LE(entry), shared::ReadU32LE(entry + 4)});
        }
      }
      break;
    }
    case rec::kBitmapKind: {
      if (length < rec::kPath) return 0;
      // The stored unit count is limited to what the record can hold: 9 bytes after the start of
      // the path give at most 4 units, and the odd byte is ignored.
      const uint32_t units =
          std::min(shared::ReadU32LE(r + rec::kFirstValue), (length - rec::kPath) / 2);
      kind_ = kBitmap;
      arrangement_ = shared::ReadU32LE(r + rec::kArrangement) == 1 ? kTiled : kStretched;
      std::u16string path(units, u'\0');
      for (uint32_t i = 0; i < units; ++i) path[i] = shared::ReadU16LE(r + rec::kPath + 2 * i);
      path_ = std::move(path);
      break;
    }
    default:
      // Returns before the rectangles are read, so an unknown kind changes no setting.
      return static_cast<int32_t>(recordKind) - 3;
  }
  pageRect_ = ReadRect(r + rec::kPageRect);
  drawingRect_ = ReadRect(r + rec::kDrawRect);
  return static_cast<int32_t>(length);
}

std::vector<uint8_t> CSlideBackground::WriteOld() {
  std::vector<uint8_t> saved;
  if (kind_ != kNone) {
    if (void* object = PrepareObject()) {
      auto save = EffectEntry<bweffect::SaveObject16Entry>(bweffect::kSaveObject16);
      const LONG size = save(object, nullptr, 0);
      if (size > 0) {
        saved = ZeroedRecord(static_cast<uint32_t>(size));
        save(object, saved.data(), size);
      }
    }
  }
  // The header is written even when the library saved nothing, so the result has at least 6 bytes.
  // With 40 saved bytes the stored length is 46.
  std::vector<uint8_t> bytes = ZeroedRecord(kOldHeaderBytes + static_cast<uint32_t>(saved.size()));
  shared::PutU16LE(bytes.data(), kOldFormTag);
  shared::PutU32LE(bytes.data() + 2, static_cast<uint32_t>(bytes.size()));
  std::copy(saved.begin(), saved.end(), bytes.begin() + kOldHeaderBytes);
  Release();
  return bytes;
}

bool CSlideBackground::ReadOld(const uint8_t* bytes, size_t length) {
  // The library reads the record its mark is followed by: the record's
  // length must lie within the bytes at hand.
  constexpr size_t kMarkBytes = 4;
  // The size test has to come first: it makes the length readable and keeps the subtraction from
  // wrapping. With 50 bytes at hand the record may be up to 46 long.
  const bool whole = length >= kMarkBytes + kDocumentLengthBytes &&
                     shared::ReadU32LE(bytes + kMarkBytes) <= length - kMarkBytes;
  void* object =
      whole ? EffectEntry<bweffect::LoadObject16Entry>(bweffect::kLoadObject16)(bytes) : nullptr;
  if (!object) {
    kind_ = kNone;
    return false;
  }
  // Saving the loaded object again yields the present record form, so TakeOver serves both
  // document forms.
  auto save = EffectEntry<bweffect::SaveObjectEntry>(bweffect::kSaveObject);
  const LONG size = save(object, nullptr, 0);
  std::vector<uint8_t> record = ZeroedRecord(static_cast<uint32_t>(std::max<LONG>(size, 0)));
  if (size > 0) save(object, record.data(), size);
  // This object never enters objects_, so Release would not find it and it has to be deleted here.
  EffectEntry<bweffect::DeleteObjectEntry>(bweffect::kDeleteObject)(object);
  if (size > 0) TakeOver(record.data(), static_cast<uint32_t>(size));
  return true;
}
