// The in-memory form of a compound file: a tree of elements whose stream
// bytes are either still in the file they were read from or held in memory.
//
// Stream contents are shared between copies of a tree (a transacted
// storage's working copy and what it was copied from) and copied on the first
// write, so copying a tree costs nothing per byte.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/Storage.h"
#include "storage/ElementName.h"

namespace com::storage {

// Read-only bytes of one version of a medium (a file or a memory image).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads bytes at offset; bytes past the end read as zeros (the last sector
  // of some files is short). STG_E_READFAULT when the medium fails.
  virtual HRESULT ReadAt(uint64_t offset, void* out, size_t bytes) const = 0;
};

// Bytes held in memory.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  HRESULT ReadAt(uint64_t offset, void* out, size_t bytes) const override;

 private:
  std::vector<uint8_t> bytes_;
};

// The bytes of one stream.
class Content {
 public:
  virtual ~Content() = default;
  virtual uint64_t Size() const = 0;
  // Reads bytes that lie within Size().
  virtual HRESULT Read(uint64_t offset, void* out, size_t bytes) const = 0;
  // The bytes when they lie in memory in one piece, else null.
  virtual const uint8_t* InMemory() const { return nullptr; }
};

class MemoryContent : public Content {
 public:
  MemoryContent() = default;
  explicit MemoryContent(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  uint64_t Size() const override { return bytes.size(); }
  HRESULT Read(uint64_t offset, void* out, size_t bytes) const override;
  const uint8_t* InMemory() const override { return bytes.data(); }

  std::vector<uint8_t> bytes;
};

// A stream still in its file: the file offsets of its sectors (or mini
// sectors) in order, each unitSize long.
class ChainContent : public Content {
 public:
  ChainContent(std::shared_ptr<const ByteSource> source, std::vector<uint64_t> unitOffsets,
               uint32_t unitSize, uint64_t size)
      : source_(std::move(source)),
        unitOffsets_(std::move(unitOffsets)),
        unitSize_(unitSize),
        size_(size) {}
  uint64_t Size() const override { return size_; }
  HRESULT Read(uint64_t offset, void* out, size_t bytes) const override;

 private:
  std::shared_ptr<const ByteSource> source_;
  std::vector<uint64_t> unitOffsets_;
  uint32_t unitSize_;
  uint64_t size_;
};

enum class ElementType { kStorage, kStream };

struct Element {
  ElementType type = ElementType::kStorage;
  std::u16string name;
  CLSID clsid{};
  DWORD stateBits = 0;
  FILETIME ctime{};
  FILETIME mtime{};
  // Storages: the elements inside, in the format's order.
  std::map<std::u16string, std::shared_ptr<Element>, ElementNameLess> children;
  // Streams: the bytes (null when empty).
  std::shared_ptr<Content> content;
  // A stream whose sectors could not be followed in the file it came from.
  bool damaged = false;
  // Set when the element was destroyed or its transacted owner reverted.
  bool reverted = false;
  // Set while an object has the element open.
  bool open = false;

  uint64_t Size() const { return content ? content->Size() : 0; }
  // The stream's bytes in memory, copied there first when they are shared or
  // still in a file.
  HRESULT MutableBytes(std::vector<uint8_t>** bytes);
};

// A copy of the tree below element, sharing stream contents, with no element
// open or reverted.
std::shared_ptr<Element> CopyTree(const Element& element);
// Marks element and everything below it reverted.
void MarkReverted(Element& element);

// The current time as a FILETIME.
FILETIME CurrentFileTime();

}  // namespace com::storage
