// The catalog stand-in over a real folder: the script a source plays when
// it lists the folder's entries (VdaCatalogScript.h).
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaContainer.h"
#include "win/Paths.h"

namespace {

// Turns one real folder into a catalog script and loads it. The Windows path is mapped to a host
// path, its direct entries are collected and sorted, and that order then drives the item rows,
// their texts and the child nodes. Records built on the stack borrow text pointers just long
// enough for the VdaCreate calls to copy them, and the objects made are tracked so they can be
// released after the load.
struct Entry {
  std::u16string name;
  bool folder;
  uintmax_t size;
};

std::u16string Utf16(const std::string& utf8) { return std::filesystem::path(utf8).u16string(); }

}  // namespace

bool BwVdaCatalogLoadFolder(std::u16string_view folder) {
  const std::optional<std::string> host = win::LinuxPathFromWindows(folder);
  std::error_code error;
  // The optional is tested first, so an unmapped path is never dereferenced. A path that is no
  // directory also returns here, before any object exists.
  if (!host || !std::filesystem::is_directory(*host, error)) return false;
  std::vector<Entry> entries;
  for (const auto& item : std::filesystem::directory_iterator(*host, error)) {
    const bool isFolder = item.is_directory(error);
    entries.push_back(
        {Utf16(item.path().filename().string()), isFolder, isFolder ? 0 : item.file_size(error)});
  }
  if (error) return false;
  // Folders first, each group by name, as a file manager lists them.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Names compare by UTF-16 code unit, so "B" sorts before "a".
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });

  BwCatalogScript script;
  std::vector<VdaObject> made;
  // Collects what must be released at the end; a null from a failed creation is passed back and
  // left out of the script.
  auto keep = [&made](VdaObject object) {
    if (object) made.push_back(object);
    return object;
  };
  const VdaCatalogColumn columns[] = {{120, 0, u"名前", 1, 0}, {60, 1, u"サイズ", 2, 1}};
  for (const VdaCatalogColumn& fields : columns) {
    VdaObject column = nullptr;
    VdaCreateCatalogColumn(&fields, &column);
    if (keep(column)) script.columns.push_back(column);
  }
  // The view need not end in a null, while the records take c_str() pointers.
  const std::u16string path(folder);
  VdaCatalogNode top{nullptr, 0, 0, 0, 0, 0, 0, path.c_str()};
  // Counts folders only: two folders and three files give 2 here, yet five items below.
  for (const Entry& entry : entries) top.childCount += entry.folder ? 1 : 0;
  VdaObject topNode = nullptr;
  VdaCreateCatalogNode(&top, &topNode);
  if (keep(topNode)) script.nodes.push_back({-1, topNode});
  // Starts at 1 because the top node was given 0.
  int nodeIndex = 1;
  for (const Entry& entry : entries) {
    const std::u16string size = entry.folder ? u"" : Utf16(std::to_string(entry.size));
    VdaCatalogItem item{};
    item.sizeLow = static_cast<uint32_t>(entry.size);
    // A size of 5368709120 splits into high 1 and low 1073741824.
    item.sizeHigh = static_cast<uint32_t>(entry.size >> 32);
    item.icon = entry.folder ? 1 : 0;
    item.columns[1] = entry.name.c_str();
    // Slot 0 stays null from the zeroed item; a folder leaves this one null too.
    item.columns[2] = entry.folder ? nullptr : size.c_str();
    VdaObject object = nullptr;
    VdaCreateCatalogItem(&item, &object);
    if (keep(object)) script.items.push_back(object);
    script.rowTexts.push_back(entry.name);
    if (!entry.folder) continue;
    VdaCatalogNode child{nullptr, nodeIndex++, -1, 1, 1, 0, 0, entry.name.c_str()};
    VdaObject node = nullptr;
    VdaCreateCatalogNode(&child, &node);
    if (keep(node)) script.nodes.push_back({0, node});
  }
  VdaCatalogLocation here{0, 0, 0, 0, path.c_str()};
  VdaObject location = nullptr;
  VdaCreateCatalogLocation(&here, &location);
  if (keep(location)) script.locations.push_back(location);
  script.selectedNode = 0;
  script.currentFolder = path;
  // Loading takes its own references: the ones made here go back.
  BwVdaCatalogLoad(std::move(script));
  for (VdaObject object : made) VdaFreeObject(object);
  return true;
}
