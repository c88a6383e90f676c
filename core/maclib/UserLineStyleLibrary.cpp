/*
 * Offers the user line patterns of one file to automation callers. Creating the library object
 * loads the file into a list; the collection searches and extends that list in memory, and nothing
 * reaches the file until Save is called. The dispatch maps at the end tie the member names to the
 * methods.
 */
#include "UserLineStyleLibrary.h"

#include <algorithm>
#include <memory>

#include "com/DispatchMap.h"

namespace core {

namespace {

// The library object and its collection share the list and the path.
struct LibraryData {
  // Set once at creation; Save writes back to the same path.
  std::u16string path;
  LinePatternList list;
};

constexpr DISPID kUserLineStylesId = 1;
constexpr DISPID kSaveId = 2;
constexpr DISPID kFindId = 3;
constexpr DISPID kAddId = 4;
constexpr DISPID kCountId = 5;

class UserLineStylesCollection final : public com::DispatchObject {
 public:
  explicit UserLineStylesCollection(std::shared_ptr<LibraryData> data) : data_(std::move(data)) {}
  LONG Find(std::u16string_view text) const {
    const std::optional<LinePattern> pattern = LinePatternFromText(text);
    // Clamped at 0, so a negative answer from the list also reads as not found.
    return pattern ? std::max(0, data_->list.Find(*pattern)) : 0;
  }
  bool Add(std::u16string_view text) {
    const std::optional<LinePattern> pattern = LinePatternFromText(text);
    // A text without a pattern stops here and leaves the list untouched.
    return pattern && data_->list.Add(*pattern);
  }
  LONG Count() const { return static_cast<LONG>(data_->list.Patterns().size()); }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::shared_ptr<LibraryData> data_;
};

class UserLineStyleLibrary final : public com::DispatchObject {
 public:
  explicit UserLineStyleLibrary(std::shared_ptr<LibraryData> data) : data_(std::move(data)) {}
  // Every read makes a new collection over the same data, so patterns added through one are seen
  // by the others and by Save. The shared pointer keeps the data alive if the collection outlasts
  // the library object.
  IDispatch* UserLineStyles() const { return new UserLineStylesCollection(data_); }
  bool Save() const { return data_->list.Save(data_->path); }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::shared_ptr<LibraryData> data_;
};

using Obj = com::DispatchObject;
// Count has a null setter, which makes it read-only.
constexpr com::DispatchEntry kCollectionEntries[] = {
    Obj::Method<&UserLineStylesCollection::Find>(u"Find", kFindId),
    Obj::Method<&UserLineStylesCollection::Add>(u"Add", kAddId),
    Obj::Property<&UserLineStylesCollection::Count, nullptr>(u"Count", kCountId),
};
constexpr com::DispatchMap kCollectionMap{nullptr, kCollectionEntries};
constexpr com::DispatchEntry kLibraryEntries[] = {
    Obj::Property<&UserLineStyleLibrary::UserLineStyles, nullptr>(u"UserLineStyles",
                                                                  kUserLineStylesId),
    Obj::Method<&UserLineStyleLibrary::Save>(u"Save", kSaveId),
};
constexpr com::DispatchMap kLibraryMap{nullptr, kLibraryEntries};

const com::DispatchMap& UserLineStylesCollection::GetDispatchMap() const { return kCollectionMap; }
const com::DispatchMap& UserLineStyleLibrary::GetDispatchMap() const { return kLibraryMap; }

}  // namespace

IDispatch* GetUserLineStyleLibrary(const std::u16string& path) {
  auto data = std::make_shared<LibraryData>();
  data->path = path;
  data->list.Load(path);
  return new UserLineStyleLibrary(std::move(data));
}

}  // namespace core
