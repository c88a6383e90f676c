/*
 * Checks a compound file image and turns its directory into a tree of Elements, recording where
 * each stream's bytes lie instead of loading them. The header gives the sector size, the
 * allocation table then lets chains be followed, the directory is found through such a chain, and
 * its entry 0 locates the mini stream, so the steps must run in that order. They share one record
 * of taken sectors. Damage to the tables or the directory fails the whole read, while a damaged
 * stream chain marks only its own element.
 */
#include "storage/CompoundFileReader.h"

#include <cstring>
#include <vector>

#include "storage/CompoundFileFormat.h"

namespace com::storage {

namespace {

// One pass over one file: header, allocation tables, directory, tree.
class CompoundFileReader {
 public:
  explicit CompoundFileReader(std::shared_ptr<const ByteSource> source)
      : source_(std::move(source)) {}

  HRESULT Read(CompoundFile* file) {
    if (HRESULT hr = ReadHeader(); FAILED(hr)) return hr;
    if (HRESULT hr = ReadFat(); FAILED(hr)) return hr;
    if (HRESULT hr = ReadDirectory(); FAILED(hr)) return hr;
    if (HRESULT hr = ReadMiniStreamLayout(); FAILED(hr)) return hr;
    auto root = std::make_shared<Element>();
    if (HRESULT hr = BuildTree(*root); FAILED(hr)) return hr;
    // The caller's struct is written only here, so a failed read leaves it as it was.
    file->version = version_;
    file->root = root;
    return S_OK;
  }

 private:
  HRESULT ReadHeader() {
    if (source_->Size() < kHeaderSize) return STG_E_FILEALREADYEXISTS;
    if (HRESULT hr = source_->ReadAt(0, header_, kHeaderSize); FAILED(hr)) return hr;
    if (std::memcmp(header_, kSignature, sizeof kSignature) != 0) return STG_E_FILEALREADYEXISTS;
    version_ = ReadU16LE(header_ + header::kMajorVersion);
    uint16_t shift = ReadU16LE(header_ + header::kSectorShift);
    bool geometryMatches = (version_ == kVersion3 && shift == kSectorShiftVersion3) ||
                           (version_ == kVersion4 && shift == kSectorShiftVersion4);
    if (!geometryMatches || ReadU16LE(header_ + header::kByteOrder) != kByteOrderMark ||
        ReadU16LE(header_ + header::kMiniSectorShift) != kMiniSectorShift ||
        ReadU32LE(header_ + header::kMiniStreamCutoff) != kMiniStreamCutoff) {
      return STG_E_INVALIDHEADER;
    }
    sectorSize_ = 1u << shift;
    uint64_t size = source_->Size();
    // The header fills the first sector, and a partial last sector counts as one: a 2000-byte file
    // with 512-byte sectors leaves 1488 bytes, so 3 sectors.
    sectorCount_ = size <= sectorSize_ ? 0 : UnitsFor(size - sectorSize_, sectorSize_);
    // Numbers above kMaxRegularSector are marks such as the end of a chain. With the cap, Claim
    // refuses them as out of range.
    if (sectorCount_ > uint64_t{kMaxRegularSector} + 1)
      sectorCount_ = uint64_t{kMaxRegularSector} + 1;
    claimed_.assign(sectorCount_, false);
    return S_OK;
  }

  uint32_t EntriesPerSector() const { return sectorSize_ / 4; }
  // Sector 0 follows the header's sector, hence the + 1: with 512-byte sectors, sector 2 starts at
  // byte 1536. Widening first keeps the product from wrapping at 32 bits.
  uint64_t SectorOffset(uint32_t sector) const { return (uint64_t{sector} + 1) * sectorSize_; }

  // Takes a sector for one structure or chain; false when it is out of range
  // or already taken.
  bool Claim(uint32_t sector) {
    if (sector >= sectorCount_ || claimed_[sector]) return false;
    claimed_[sector] = true;
    return true;
  }

  HRESULT ReadSector(uint32_t sector, std::vector<uint8_t>* out) {
    out->resize(sectorSize_);
    return source_->ReadAt(SectorOffset(sector), out->data(), sectorSize_);
  }

  HRESULT ReadFat() {
    uint32_t fatSectors = ReadU32LE(header_ + header::kFatSectorCount);
    if (fatSectors > sectorCount_) return STG_E_DOCFILECORRUPT;
    std::vector<uint32_t> fatSectorList;
    for (uint32_t i = 0; i < fatSectors && i < kHeaderDifatEntries; ++i) {
      fatSectorList.push_back(ReadU32LE(header_ + header::kDifat + 4 * i));
    }
    uint32_t next = ReadU32LE(header_ + header::kFirstDifatSector);
    std::vector<uint8_t> sector;
    // Table sectors that the header has no room for are listed in a chain of index sectors. Claim
    // ends the loop if that chain runs back into itself or leaves the file.
    while (fatSectorList.size() < fatSectors) {
      if (!Claim(next)) return STG_E_DOCFILECORRUPT;
      if (HRESULT hr = ReadSector(next, &sector); FAILED(hr)) return hr;
      // The last entry of an index sector is the link to the next one, so a 512-byte sector lists
      // 127 table sectors.
      uint32_t perSector = EntriesPerSector() - 1;
      for (uint32_t i = 0; i < perSector && fatSectorList.size() < fatSectors; ++i) {
        fatSectorList.push_back(ReadU32LE(sector.data() + 4 * i));
      }
      next = ReadU32LE(sector.data() + 4 * perSector);
    }
    fat_.reserve(uint64_t{fatSectors} * EntriesPerSector());
    for (uint32_t fatSector : fatSectorList) {
      if (!Claim(fatSector)) return STG_E_DOCFILECORRUPT;
      if (HRESULT hr = ReadSector(fatSector, &sector); FAILED(hr)) return hr;
      for (uint32_t i = 0; i < EntriesPerSector(); ++i)
        fat_.push_back(ReadU32LE(sector.data() + 4 * i));
    }
    return S_OK;
  }

  // Follows a chain of regular sectors from start: `units` sectors, or up to
  // its end mark with kToEndOfChain (an empty chain is then allowed).
  static constexpr uint64_t kToEndOfChain = UINT64_MAX;
  // Each sector is claimed as it is reached, and the claims stay even if the chain fails later.
  // With a fixed count, the link after the last sector is not checked, so a longer chain passes.
  // With kToEndOfChain the chain must reach its end mark.
  HRESULT FollowChain(uint32_t start, uint64_t units, std::vector<uint32_t>* chain) {
    chain->clear();
    bool toEnd = units == kToEndOfChain;
    if (!toEnd && units > sectorCount_) return STG_E_DOCFILECORRUPT;
    uint32_t sector = start;
    while (toEnd ? sector != kEndOfChain : chain->size() < units) {
      if (!Claim(sector) || sector >= fat_.size()) return STG_E_DOCFILECORRUPT;
      chain->push_back(sector);
      sector = fat_[sector];
    }
    return S_OK;
  }

  HRESULT ReadDirectory() {
    std::vector<uint32_t> chain;
    uint32_t first = ReadU32LE(header_ + header::kFirstDirectorySector);
    if (HRESULT hr = FollowChain(first, kToEndOfChain, &chain); FAILED(hr)) return hr;
    if (chain.empty()) return STG_E_DOCFILECORRUPT;
    directory_.resize(chain.size() * uint64_t{sectorSize_});
    for (size_t i = 0; i < chain.size(); ++i) {
      HRESULT hr =
          source_->ReadAt(SectorOffset(chain[i]), directory_.data() + i * sectorSize_, sectorSize_);
      if (FAILED(hr)) return hr;
    }
    entryCount_ = directory_.size() / kDirectoryEntrySize;
    if (Entry(0)[entry::kType] != kTypeRoot) return STG_E_DOCFILECORRUPT;
    return S_OK;
  }

  const uint8_t* Entry(uint64_t id) const { return directory_.data() + id * kDirectoryEntrySize; }

  uint64_t EntrySize(const uint8_t* e) const {
    // Version 3 writers may leave the high half unset; it is not part of
    // the size there.
    return version_ == kVersion3 ? ReadU32LE(e + entry::kSize) : ReadU64LE(e + entry::kSize);
  }

  // The root entry's start and size describe the mini stream, which is kept in regular sectors and
  // holds the small streams. Without one, miniSectorCount_ stays 0 and StreamUnits reports a
  // non-empty small stream as damaged.
  HRESULT ReadMiniStreamLayout() {
    const uint8_t* root = Entry(0);
    uint64_t miniStreamSize = EntrySize(root);
    if (miniStreamSize == 0) return S_OK;
    HRESULT hr = FollowChain(ReadU32LE(root + entry::kStartSector),
                             UnitsFor(miniStreamSize, sectorSize_), &miniStreamSectors_);
    if (FAILED(hr)) return hr;
    // Rounding down counts whole mini sectors only, so a number below miniSectorCount_ lies within
    // miniStreamSectors_.
    miniSectorCount_ = miniStreamSize / kMiniSectorSize;
    std::vector<uint32_t> miniFatChain;
    hr =
        FollowChain(ReadU32LE(header_ + header::kFirstMiniFatSector), kToEndOfChain, &miniFatChain);
    if (FAILED(hr)) return hr;
    std::vector<uint8_t> sector;
    for (uint32_t s : miniFatChain) {
      if (HRESULT r = ReadSector(s, &sector); FAILED(r)) return r;
      for (uint32_t i = 0; i < EntriesPerSector(); ++i)
        miniFat_.push_back(ReadU32LE(sector.data() + 4 * i));
    }
    miniClaimed_.assign(miniSectorCount_, false);
    return S_OK;
  }

  // The stream's units (file offsets of its sectors or mini sectors), or
  // false when its chain is damaged.
  bool StreamUnits(const uint8_t* e, uint64_t size, std::vector<uint64_t>* offsets,
                   uint32_t* unitSize) {
    uint32_t start = ReadU32LE(e + entry::kStartSector);
    if (size >= kMiniStreamCutoff) {
      std::vector<uint32_t> chain;
      if (FAILED(FollowChain(start, UnitsFor(size, sectorSize_), &chain))) return false;
      for (uint32_t s : chain) offsets->push_back(SectorOffset(s));
      *unitSize = sectorSize_;
      return true;
    }
    uint64_t units = UnitsFor(size, kMiniSectorSize);
    if (units > miniSectorCount_) return false;
    uint32_t mini = start;
    for (uint64_t i = 0; i < units; ++i) {
      if (mini >= miniSectorCount_ || mini >= miniFat_.size() || miniClaimed_[mini]) return false;
      miniClaimed_[mini] = true;
      // Turns a mini sector number into a file offset through the mini stream's chain. With
      // 64-byte mini and 512-byte regular sectors, mini sector 9 is at byte 576 of the mini
      // stream, so it lies 64 bytes into miniStreamSectors_[1].
      uint64_t inStream = uint64_t{mini} * kMiniSectorSize;
      offsets->push_back(SectorOffset(miniStreamSectors_[inStream / sectorSize_]) +
                         inStream % sectorSize_);
      mini = miniFat_[mini];
    }
    *unitSize = kMiniSectorSize;
    return true;
  }

  static std::u16string EntryName(const uint8_t* e) {
    uint16_t bytes = ReadU16LE(e + entry::kNameLength);
    std::u16string name;
    // The stored length is in bytes and includes the ending zero: 10 bytes are 5 units, of which 4
    // are copied. MakeElement checks the length against kMaxNameBytes first, which keeps this loop
    // inside the name field.
    for (uint32_t i = 0; i + 1 < bytes / 2u; ++i) {
      char16_t unit = static_cast<char16_t>(ReadU16LE(e + entry::kName + 2 * i));
      if (unit == 0) break;
      name.push_back(unit);
    }
    return name;
  }

  void ReadCommonFields(const uint8_t* e, Element* element) {
    element->clsid = ReadGuid(e + entry::kClsid);
    element->stateBits = ReadU32LE(e + entry::kStateBits);
    element->ctime = {ReadU32LE(e + entry::kCreationTime), ReadU32LE(e + entry::kCreationTime + 4)};
    element->mtime = {ReadU32LE(e + entry::kModifiedTime), ReadU32LE(e + entry::kModifiedTime + 4)};
  }

  HRESULT MakeElement(const uint8_t* e, std::shared_ptr<Element>* out) {
    uint8_t type = e[entry::kType];
    uint16_t nameBytes = ReadU16LE(e + entry::kNameLength);
    // Anything but a storage or stream reached through a link, such as a second root or an unused
    // slot, fails the file.
    if ((type != kTypeStorage && type != kTypeStream) || nameBytes < 2 ||
        nameBytes > kMaxNameBytes || nameBytes % 2 != 0) {
      return STG_E_DOCFILECORRUPT;
    }
    auto element = std::make_shared<Element>();
    element->name = EntryName(e);
    if (element->name.empty()) return STG_E_DOCFILECORRUPT;
    ReadCommonFields(e, element.get());
    if (type == kTypeStream) {
      element->type = ElementType::kStream;
      uint64_t size = EntrySize(e);
      std::vector<uint64_t> offsets;
      uint32_t unitSize = 0;
      if (size == 0) {
        // An empty stream has no sectors.
      } else if (StreamUnits(e, size, &offsets, &unitSize)) {
        element->content =
            std::make_shared<ChainContent>(source_, std::move(offsets), unitSize, size);
      } else {
        // The element stays in the tree so the rest of the file can be opened; writing a tree that
        // contains it fails with STG_E_DOCFILECORRUPT.
        element->damaged = true;
      }
    }
    *out = element;
    return S_OK;
  }

  // Walks the sibling tree of every storage, depth first, without recursion.
  HRESULT BuildTree(Element& root) {
    ReadCommonFields(Entry(0), &root);
    std::vector<bool> visited(entryCount_, false);
    // The root is already taken, so a link back to entry 0 counts as corruption.
    visited[0] = true;
    struct PendingStorage {
      uint32_t childTree;
      Element* element;
      int depth;
    };
    std::vector<PendingStorage> storages{{ReadU32LE(Entry(0) + entry::kChild), &root, 0}};
    std::vector<uint32_t> siblings;
    while (!storages.empty()) {
      PendingStorage pending = storages.back();
      storages.pop_back();
      if (pending.childTree != kNoStream) siblings.push_back(pending.childTree);
      // The siblings of one storage are drained before the next storage is taken, so an entry
      // handled in this loop belongs to pending.element.
      while (!siblings.empty()) {
        uint32_t id = siblings.back();
        siblings.pop_back();
        if (id >= entryCount_ || visited[id]) return STG_E_DOCFILECORRUPT;
        visited[id] = true;
        const uint8_t* e = Entry(id);
        std::shared_ptr<Element> element;
        if (HRESULT hr = MakeElement(e, &element); FAILED(hr)) return hr;
        // Two siblings with names the container treats as equal fail the whole file.
        if (!pending.element->children.emplace(element->name, element).second) {
          return STG_E_DOCFILECORRUPT;
        }
        for (uint32_t link : {ReadU32LE(e + entry::kLeft), ReadU32LE(e + entry::kRight)}) {
          if (link != kNoStream) siblings.push_back(link);
        }
        if (element->type == ElementType::kStorage) {
          // The root has depth 0, so a storage at depth 256 is accepted and one at 257 fails.
          if (pending.depth + 1 > kMaxStorageDepth) return STG_E_DOCFILECORRUPT;
          storages.push_back({ReadU32LE(e + entry::kChild), element.get(), pending.depth + 1});
        }
      }
    }
    return S_OK;
  }

  std::shared_ptr<const ByteSource> source_;
  uint8_t header_[kHeaderSize] = {};
  uint16_t version_ = 0;
  uint32_t sectorSize_ = 0;
  uint64_t sectorCount_ = 0;
  // One flag for each regular sector, shared by tables, directory, mini stream and large streams.
  std::vector<bool> claimed_;
  std::vector<uint32_t> fat_;
  std::vector<uint8_t> directory_;
  uint64_t entryCount_ = 0;
  std::vector<uint32_t> miniStreamSectors_;
  std::vector<uint32_t> miniFat_;
  uint64_t miniSectorCount_ = 0;
  std::vector<bool> miniClaimed_;
};

}  // namespace

bool HasCompoundFileSignature(const ByteSource& source) {
  uint8_t start[sizeof kSignature] = {};
  if (source.Size() < kHeaderSize || FAILED(source.ReadAt(0, start, sizeof start))) return false;
  return std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

// The reader object is gone when this returns; stream contents hold their own share of the source.
// Table and directory sizes come from the file, so running out of memory is turned into a result
// code here.
HRESULT ReadCompoundFile(std::shared_ptr<const ByteSource> source, CompoundFile* file) {
  try {
    return CompoundFileReader(std::move(source)).Read(file);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

}  // namespace com::storage
