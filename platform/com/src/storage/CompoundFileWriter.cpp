/*
 * Writes a tree of Elements as a compound file in one forward pass. The sink can only append, so
 * PlanDirectory and PlanSectors first settle the entries, sector numbers and tables, and only then
 * does the output start. entries_ ties the stages together: its index is the directory id, and its
 * order decides where stream data goes, so planning and writing must walk it the same way. Stream
 * sizes must not change between the two.
 */
#include "storage/CompoundFileWriter.h"

#include <algorithm>
#include <cstring>

#include "storage/CompoundFileFormat.h"

namespace com::storage {

namespace {

constexpr char16_t kRootEntryName[] = u"Root Entry";
constexpr size_t kCopyChunk = 64 * 1024;
// Version 3 keeps stream sizes in 32 bits.
constexpr uint64_t kMaxVersion3StreamSize = 0xFFFFFFFFull;

struct DirectoryPlan {
  const Element* element = nullptr;
  uint32_t left = kNoStream;
  uint32_t right = kNoStream;
  uint32_t child = kNoStream;
  uint8_t color = kColorBlack;
  int depth = 0;
  // A mini sector number for streams below the cutoff, a regular sector number for larger ones.
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};

class CompoundFileWriter {
 public:
  CompoundFileWriter(const Element& root, uint16_t version, ImageSink& sink)
      : root_(root),
        version_(version),
        sectorSize_(1u << (version == kVersion4 ? kSectorShiftVersion4 : kSectorShiftVersion3)),
        entriesPerSector_(sectorSize_ / 4),
        sink_(sink) {}

  // The calls follow the order in which BuildTables hands out sector numbers; swapping two of them
  // would make those numbers point at the wrong data. Errors found while planning leave the sink
  // untouched, later ones can leave a partial image in it.
  HRESULT Write() {
    PlanDirectory();
    if (HRESULT hr = PlanSectors(); FAILED(hr)) return hr;
    if (HRESULT hr = WriteHeader(); FAILED(hr)) return hr;
    if (HRESULT hr = WriteTable(fat_); FAILED(hr)) return hr;
    if (HRESULT hr = WriteDifatSectors(); FAILED(hr)) return hr;
    if (HRESULT hr = WriteDirectory(); FAILED(hr)) return hr;
    if (HRESULT hr = WriteTable(miniFat_); FAILED(hr)) return hr;
    if (HRESULT hr = WriteMiniStream(); FAILED(hr)) return hr;
    return WriteLargeStreams();
  }

 private:
  // Numbers every element (the root is 0) and links each storage's
  // children into a balanced tree.
  void PlanDirectory() {
    entries_.push_back({&root_});
    // entries_ grows while it is walked, so this goes by index and ends when the last storage has
    // added its children. Children of one storage get consecutive ids in name order: a root
    // holding storages A and B, with C inside A, gives root 0, A 1, B 2, C 3.
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Element* storage = entries_[i].element;
      if (storage->type != ElementType::kStorage || storage->children.empty()) continue;
      auto first = static_cast<uint32_t>(entries_.size());
      for (const auto& [name, child] : storage->children) entries_.push_back({child.get()});
      auto last = static_cast<uint32_t>(entries_.size()) - 1;
      int deepest = 0;
      entries_[i].child = LinkSiblings(first, last, 0, &deepest);
      for (uint32_t id = first; id <= last; ++id) {
        // Halving fills every level except perhaps the deepest, so making just that level red
        // leaves equal numbers of black nodes on each path. With four children, only the one at
        // depth 2 is red. A lone child is the top of its tree and stays black.
        bool bottom = deepest > 0 && entries_[id].depth == deepest;
        entries_[id].color = bottom ? kColorRed : kColorBlack;
      }
    }
  }

  // Returns the top of a balanced tree over ids low to high, a range that must not be empty. Ids 1
  // to 5 give 3 at the top, with 1 and 4 below it and 2 and 5 as their right children. entries_
  // must not grow here, as node refers into it.
  uint32_t LinkSiblings(uint32_t low, uint32_t high, int depth, int* deepest) {
    uint32_t middle = low + (high - low) / 2;
    DirectoryPlan& node = entries_[middle];
    node.depth = depth;
    *deepest = std::max(*deepest, depth);
    if (middle > low) entries_[middle].left = LinkSiblings(low, middle - 1, depth + 1, deepest);
    if (middle < high) entries_[middle].right = LinkSiblings(middle + 1, high, depth + 1, deepest);
    return middle;
  }

  HRESULT PlanSectors() {
    uint64_t miniUnits = 0;
    uint64_t largeSectors = 0;
    for (DirectoryPlan& plan : entries_) {
      const Element& e = *plan.element;
      if (e.type != ElementType::kStream) continue;
      if (e.damaged) return STG_E_DOCFILECORRUPT;
      plan.size = e.Size();
      if (version_ == kVersion3 && plan.size > kMaxVersion3StreamSize) return STG_E_DOCFILETOOLARGE;
      if (plan.size == 0) continue;
      if (plan.size < kMiniStreamCutoff) {
        // Small streams are packed into the mini stream in entry order: with 64-byte mini sectors,
        // a stream of 100 bytes takes mini sectors 0 and 1, and a following one of 10 bytes takes
        // 2.
        plan.start = static_cast<uint32_t>(miniUnits);
        miniUnits += UnitsFor(plan.size, kMiniSectorSize);
      } else {
        largeSectors += UnitsFor(plan.size, sectorSize_);
      }
    }
    miniStreamBytes_ = miniUnits * kMiniSectorSize;
    directorySectors_ = UnitsFor(entries_.size() * kDirectoryEntrySize, sectorSize_);
    miniFatSectors_ = UnitsFor(miniUnits, entriesPerSector_);
    miniStreamSectors_ = UnitsFor(miniStreamBytes_, sectorSize_);
    uint64_t data = directorySectors_ + miniFatSectors_ + miniStreamSectors_ + largeSectors;
    // The allocation table covers itself and its index sectors too.
    fatSectors_ = UnitsFor(data, entriesPerSector_);
    // Adding table sectors can itself call for more, so the count is raised until it covers
    // everything. With 512-byte sectors, 128 data sectors start at 1 table sector, but 129 entries
    // need 2, and 130 still fit in 2.
    for (;;) {
      difatSectors_ = fatSectors_ > kHeaderDifatEntries
                          ? UnitsFor(fatSectors_ - kHeaderDifatEntries, entriesPerSector_ - 1)
                          : 0;
      uint64_t needed = UnitsFor(data + fatSectors_ + difatSectors_, entriesPerSector_);
      if (needed <= fatSectors_) break;
      fatSectors_ = needed;
    }
    uint64_t total = fatSectors_ + difatSectors_ + data;
    if (total > uint64_t{kMaxRegularSector} + 1) return STG_E_DOCFILETOOLARGE;
    try {
      BuildTables();
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }

  // Marks count consecutive entries from first as one chain.
  static void Chain(std::vector<uint32_t>& table, uint64_t first, uint64_t count) {
    // With first 5 and count 3, entry 5 holds 6, entry 6 holds 7 and entry 7 the end mark.
    for (uint64_t i = 0; i < count; ++i) {
      table[first + i] = i + 1 < count ? static_cast<uint32_t>(first + i + 1) : kEndOfChain;
    }
  }

  void BuildTables() {
    fat_.assign(fatSectors_ * entriesPerSector_, kFreeSector);
    uint64_t next = 0;
    // Table sectors come first, so table sector i is also sector i of the file. WriteHeader and
    // WriteDifatSectors write plain counters as sector numbers because of this.
    for (uint64_t i = 0; i < fatSectors_; ++i) fat_[next++] = kFatSector;
    difatStart_ = next;
    for (uint64_t i = 0; i < difatSectors_; ++i) fat_[next++] = kDifatSector;
    // Hands out the next run of sectors as one chain; a count of 0 takes nothing and gives the end
    // mark.
    auto take = [&](uint64_t count) {
      uint64_t first = next;
      Chain(fat_, first, count);
      next += count;
      return count ? static_cast<uint32_t>(first) : kEndOfChain;
    };
    directoryStart_ = take(directorySectors_);
    miniFatStart_ = take(miniFatSectors_);
    miniStreamStart_ = take(miniStreamSectors_);
    miniFat_.assign(miniFatSectors_ * entriesPerSector_, kFreeSector);
    for (DirectoryPlan& plan : entries_) {
      if (plan.element->type != ElementType::kStream || plan.size == 0) continue;
      if (plan.size < kMiniStreamCutoff) {
        Chain(miniFat_, plan.start, UnitsFor(plan.size, kMiniSectorSize));
      } else {
        plan.start = take(UnitsFor(plan.size, sectorSize_));
      }
    }
    // The root entry describes the mini stream, which is where ReadMiniStreamLayout looks for it.
    entries_[0].start = miniStreamSectors_ ? miniStreamStart_ : kEndOfChain;
    entries_[0].size = miniStreamBytes_;
  }

  HRESULT WriteHeader() {
    std::vector<uint8_t> h(sectorSize_, 0);
    std::memcpy(h.data(), kSignature, sizeof kSignature);
    PutU16LE(&h[header::kMinorVersion], kMinorVersion);
    PutU16LE(&h[header::kMajorVersion], version_);
    PutU16LE(&h[header::kByteOrder], kByteOrderMark);
    PutU16LE(&h[header::kSectorShift],
             version_ == kVersion4 ? kSectorShiftVersion4 : kSectorShiftVersion3);
    PutU16LE(&h[header::kMiniSectorShift], kMiniSectorShift);
    // Version 3 leaves the directory sector count 0.
    PutU32LE(&h[header::kDirectorySectorCount],
             version_ == kVersion4 ? static_cast<uint32_t>(directorySectors_) : 0);
    PutU32LE(&h[header::kFatSectorCount], static_cast<uint32_t>(fatSectors_));
    PutU32LE(&h[header::kFirstDirectorySector], directoryStart_);
    PutU32LE(&h[header::kMiniStreamCutoff], kMiniStreamCutoff);
    PutU32LE(&h[header::kFirstMiniFatSector], miniFatStart_);
    PutU32LE(&h[header::kMiniFatSectorCount], static_cast<uint32_t>(miniFatSectors_));
    PutU32LE(&h[header::kFirstDifatSector],
             difatSectors_ ? static_cast<uint32_t>(difatStart_) : kEndOfChain);
    PutU32LE(&h[header::kDifatSectorCount], static_cast<uint32_t>(difatSectors_));
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i) {
      PutU32LE(&h[header::kDifat + 4 * i], i < fatSectors_ ? i : kFreeSector);
    }
    return sink_.Write(h.data(), h.size());
  }

  HRESULT WriteTable(const std::vector<uint32_t>& table) {
    std::vector<uint8_t> sector(sectorSize_);
    for (size_t i = 0; i < table.size(); i += entriesPerSector_) {
      for (uint32_t j = 0; j < entriesPerSector_; ++j) PutU32LE(&sector[4 * j], table[i + j]);
      if (HRESULT hr = sink_.Write(sector.data(), sector.size()); FAILED(hr)) return hr;
    }
    return S_OK;
  }

  // The allocation table sectors beyond the header's 109, each index
  // sector ending with the number of the next one.
  HRESULT WriteDifatSectors() {
    std::vector<uint8_t> sector(sectorSize_);
    uint64_t fatSector = kHeaderDifatEntries;
    uint32_t perSector = entriesPerSector_ - 1;
    for (uint64_t i = 0; i < difatSectors_; ++i) {
      for (uint32_t j = 0; j < perSector; ++j, ++fatSector) {
        PutU32LE(&sector[4 * j],
                 fatSector < fatSectors_ ? static_cast<uint32_t>(fatSector) : kFreeSector);
      }
      uint32_t next =
          i + 1 < difatSectors_ ? static_cast<uint32_t>(difatStart_ + i + 1) : kEndOfChain;
      PutU32LE(&sector[4 * perSector], next);
      if (HRESULT hr = sink_.Write(sector.data(), sector.size()); FAILED(hr)) return hr;
    }
    return S_OK;
  }

  // out must be zeroed, since the unused part of the name and a stream's class id and times are
  // not written. A name may have at most 31 units, or it would run over the fields behind it.
  void PutEntry(uint8_t* out, size_t id) {
    const DirectoryPlan& plan = entries_[id];
    const Element& e = *plan.element;
    std::u16string_view name = id == 0 ? std::u16string_view(kRootEntryName) : e.name;
    for (size_t i = 0; i < name.size(); ++i) PutU16LE(out + entry::kName + 2 * i, name[i]);
    PutU16LE(out + entry::kNameLength, static_cast<uint16_t>((name.size() + 1) * 2));
    out[entry::kType] =
        id == 0 ? kTypeRoot : (e.type == ElementType::kStream ? kTypeStream : kTypeStorage);
    out[entry::kColor] = plan.color;
    PutU32LE(out + entry::kLeft, plan.left);
    PutU32LE(out + entry::kRight, plan.right);
    PutU32LE(out + entry::kChild, plan.child);
    if (e.type == ElementType::kStorage) {
      PutGuid(out + entry::kClsid, e.clsid);
      PutU32LE(out + entry::kStateBits, e.stateBits);
      PutU32LE(out + entry::kCreationTime, e.ctime.dwLowDateTime);
      PutU32LE(out + entry::kCreationTime + 4, e.ctime.dwHighDateTime);
      PutU32LE(out + entry::kModifiedTime, e.mtime.dwLowDateTime);
      PutU32LE(out + entry::kModifiedTime + 4, e.mtime.dwHighDateTime);
    }
    // A storage below the root has no data, so 0 replaces the planned start, which is still the
    // end mark.
    bool hasData = id == 0 || e.type == ElementType::kStream;
    PutU32LE(out + entry::kStartSector, hasData ? plan.start : 0);
    PutU64LE(out + entry::kSize, hasData ? plan.size : 0);
  }

  HRESULT WriteDirectory() {
    std::vector<uint8_t> directory(directorySectors_ * sectorSize_, 0);
    size_t slots = directory.size() / kDirectoryEntrySize;
    for (size_t id = 0; id < slots; ++id) {
      uint8_t* out = directory.data() + id * kDirectoryEntrySize;
      if (id < entries_.size()) {
        PutEntry(out, id);
      } else {
        // Unused slots fill the last sector: 5 entries of 128 bytes need two 512-byte sectors,
        // which leaves 3 of 8 slots. Their links must be set, because 0 would name the root.
        out[entry::kType] = kTypeUnused;
        PutU32LE(out + entry::kLeft, kNoStream);
        PutU32LE(out + entry::kRight, kNoStream);
        PutU32LE(out + entry::kChild, kNoStream);
      }
    }
    return sink_.Write(directory.data(), directory.size());
  }

  // Writes one stream padded to whole units: 100 bytes in 64-byte units are followed by 28 zeros,
  // so the next stream starts where its planned number says.
  HRESULT WriteContent(const Content& content, uint64_t unitSize) {
    uint64_t size = content.Size();
    // Bytes in memory go to the sink as they lie; bytes still in a file are
    // read a piece at a time.
    if (const uint8_t* bytes = content.InMemory()) {
      if (HRESULT hr = sink_.Write(bytes, static_cast<size_t>(size)); FAILED(hr)) return hr;
      return Pad(UnitsFor(size, unitSize) * unitSize - size);
    }
    std::vector<uint8_t> chunk;
    for (uint64_t offset = 0; offset < size; offset += chunk.size()) {
      chunk.resize(static_cast<size_t>(std::min<uint64_t>(kCopyChunk, size - offset)));
      if (HRESULT hr = content.Read(offset, chunk.data(), chunk.size()); FAILED(hr)) return hr;
      if (HRESULT hr = sink_.Write(chunk.data(), chunk.size()); FAILED(hr)) return hr;
    }
    return Pad(UnitsFor(size, unitSize) * unitSize - size);
  }

  HRESULT Pad(uint64_t bytes) {
    static const uint8_t kZeros[4096] = {};
    while (bytes > 0) {
      size_t piece = static_cast<size_t>(std::min<uint64_t>(bytes, sizeof kZeros));
      if (HRESULT hr = sink_.Write(kZeros, piece); FAILED(hr)) return hr;
      bytes -= piece;
    }
    return S_OK;
  }

  // Entry order must match PlanSectors, which numbered the mini sectors.
  HRESULT WriteMiniStream() {
    for (const DirectoryPlan& plan : entries_) {
      if (plan.element->type != ElementType::kStream || plan.size == 0 ||
          plan.size >= kMiniStreamCutoff) {
        continue;
      }
      if (HRESULT hr = WriteContent(*plan.element->content, kMiniSectorSize); FAILED(hr)) return hr;
    }
    // Each small stream already ends on a mini sector; this fills the last regular sector, for
    // example 320 zeros after 192 bytes.
    return Pad(miniStreamSectors_ * sectorSize_ - miniStreamBytes_);
  }

  // Runs in the entry order in which BuildTables placed these streams; empty streams fall below
  // the cutoff.
  HRESULT WriteLargeStreams() {
    for (const DirectoryPlan& plan : entries_) {
      if (plan.element->type != ElementType::kStream || plan.size < kMiniStreamCutoff) continue;
      if (HRESULT hr = WriteContent(*plan.element->content, sectorSize_); FAILED(hr)) return hr;
    }
    return S_OK;
  }

  const Element& root_;
  uint16_t version_;
  uint32_t sectorSize_;
  uint32_t entriesPerSector_;
  ImageSink& sink_;
  std::vector<DirectoryPlan> entries_;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> miniFat_;
  uint64_t miniStreamBytes_ = 0;
  uint64_t directorySectors_ = 0;
  uint64_t miniFatSectors_ = 0;
  uint64_t miniStreamSectors_ = 0;
  uint64_t fatSectors_ = 0;
  uint64_t difatSectors_ = 0;
  uint64_t difatStart_ = 0;
  uint32_t directoryStart_ = kEndOfChain;
  uint32_t miniFatStart_ = kEndOfChain;
  uint32_t miniStreamStart_ = kEndOfChain;
};

}  // namespace

HRESULT MemoryImageSink::Write(const void* data, size_t count) {
  try {
    auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
  } catch (const std::bad_alloc&) {
    // Memory is this sink's medium, so running out of it is a full medium, distinct from the
    // planner's STG_E_INSUFFICIENTMEMORY.
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

HRESULT WriteCompoundFile(const Element& root, uint16_t version, ImageSink& sink) {
  try {
    return CompoundFileWriter(root, version, sink).Write();
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

}  // namespace com::storage
