// The bytes the clipboard's OLE formats carry, read with their bounds
// checked: object descriptors ("Object Descriptor", "Link Source
// Descriptor"), the link texts of "OwnerLink" and "ObjectLink", and the
// comments by which an icon metafile names its icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "com/DataObject.h"
#include "win/Metafile.h"

namespace core {

// The fixed part of a descriptor; false when the block is shorter.
bool ReadDescriptorHeader(const void* block, size_t size, OBJECTDESCRIPTOR* header);
// The NUL-ended UTF-16 name at offset; false when the offset is 0 (absent),
// lies in the fixed part or past the block, or the name has no NUL inside
// the block.
bool ReadDescriptorName(const void* block, size_t size, DWORD offset, std::u16string* name);

// A descriptor as the core builds one: class id, aspect DVASPECT_CONTENT,
// status 8, the user type at 52 (offset 0 when it is empty; its NUL is
// counted in any case) and the source after it when there is one.
std::vector<uint8_t> BuildObjectDescriptor(const CLSID& clsid, std::u16string_view userType,
                                           const std::u16string* source);

// "OwnerLink" and "ObjectLink": the class name, the document and the item,
// each ending with a NUL, in the ANSI code page.
struct LinkText {
  std::string className;
  std::string document;
  std::string item;
};
// False when one of the three texts has no NUL inside size bytes.
bool ParseLinkText(const void* data, size_t size, LinkText* text);

// The icon a pasted object is shown under, from its icon metafile's
// comments: after "アイコンで貼り付け" the file, the index as a 16-bit
// number and the label; after "Icononly" the file, the index as decimal
// text of at most 8 bytes and the label. Texts are ANSI.
struct PasteIconComments {
  std::string file;
  std::string label;
  int index = 0;
  // Which of them the comments gave.
  bool hasFile = false;
  bool hasIndex = false;
  bool hasLabel = false;
};
class IconCommentReader {
 public:
  // Takes one record; false when the walk may stop (the label was taken,
  // or the comment's count passes its record, which makes the read void).
  bool Take(const METARECORD* record);
  bool Damaged() const { return damaged_; }
  const PasteIconComments& Result() const { return result_; }

 private:
  void TakeComment(const uint8_t* bytes, size_t count);

  int state_ = 0;
  bool done_ = false;
  bool damaged_ = false;
  PasteIconComments result_;
};
// Walks the metafile's records; false when it could not be walked or a
// comment was damaged (the caller keeps its defaults then).
bool ReadPasteIconComments(HMETAFILE metafile, PasteIconComments* comments);

}  // namespace core
