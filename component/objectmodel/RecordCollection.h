// What the document's table collections (pages, assist lines, view
// objects) share: how an index argument is read, the automation error of a
// bad index, the name fields of their records and their enumerator.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "objectmodel/attributes/HeldObject.h"
#include "bwpre/SprEnumBase.h"
#include "shared/Binding.h"
#include "shared/ScriptValue.h"

class CDravDoc;

namespace recordcollection {

// Byte, short, long, single and double values count as numbers.
bool IsIndexNumber(const shared::ScriptValue& value);
// A value as text through the run time's conversion.
std::u16string TextOf(const shared::ScriptValue& value);
// The framework's dispatch exception with DISP_E_BADINDEX.
[[noreturn]] void ThrowBadIndex();
// A NUL-terminated UTF-16 name field of units units (little-endian).
std::u16string ReadName(const uint8_t* field, size_t units);
// Writes name, cut to units - 1 characters, over a cleared field.
void WriteName(uint8_t* field, size_t units, std::u16string_view name);

// The enumerator of a collection over a document's table: a 1-based
// position, which moves while it is at most the count. It holds the
// collection, which tells whether the document still exists (none:
// 0x20209B9 on every step). Make answers the element at a position, with
// one reference, or null.
template <typename Collection, typename Element, uint32_t (*CountOf)(const CDravDoc&),
          Element* (*Make)(Collection*, int32_t position)>
class CTableEnum : public CSprEnumBase {
 public:
  static CTableEnum* Create(Collection* collection, int32_t position) {
    auto* enumerator = new (std::nothrow) CTableEnum;
    if (!enumerator) return nullptr;
    collection->ExternalAddRef();
    enumerator->collection_.reset(collection);
    enumerator->position_ = position;
    return enumerator;
  }

 protected:
  BOOL SkipItems(ULONG n) override {
    const int64_t count = CountOf(Document());
    const int64_t target = position_ + static_cast<int64_t>(n);
    if (position_ < 0 || count < position_ || count < target) return FALSE;
    position_ = static_cast<int32_t>(target);
    return TRUE;
  }
  void ResetItems() override { position_ = 1; }
  CSprEnumBase* CloneItems() override { return Create(collection_.get(), position_); }
  BOOL NextItem(SprValue* item) override {
    if (position_ > static_cast<int64_t>(CountOf(Document()))) return FALSE;
    Element* element = Make(collection_.get(), position_);
    if (!element) return FALSE;
    ++position_;
    static_cast<shared::ScriptValue*>(item)->InitObject(&element->m_xScript,
                                                        shared::kInitObjectOwner);
    return TRUE;
  }

 private:
  const CDravDoc& Document() const {
    shared::DeziHandlerPrologue(collection_->m_pDocument);
    return *collection_->m_pDocument;
  }

  HeldObject<Collection> collection_;
  int32_t position_ = 1;
};

}  // namespace recordcollection
