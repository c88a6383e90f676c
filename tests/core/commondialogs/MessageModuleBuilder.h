// Message modules built by the tests: resources in the compiled resource
// (.res) form, wrapped in a 64-bit ELF file whose ".bwres" section holds
// them, as the build embeds them in a module. Loaded as a data file like
// any module.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class ResourceBlockBuilder {
 public:
  // Raw data of an integer type and name.
  void Add(uint16_t type, uint16_t name, std::vector<uint8_t> data) {
    entries_.push_back({type, name, std::move(data)});
  }
  void AddWords(uint16_t type, uint16_t name, const std::vector<uint16_t>& words) {
    std::vector<uint8_t> data;
    for (uint16_t w : words) {
      data.push_back(static_cast<uint8_t>(w));
      data.push_back(static_cast<uint8_t>(w >> 8));
    }
    Add(type, name, std::move(data));
  }
  void AddString(uint16_t id, const std::u16string& text) { strings_[id] = text; }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out;
    Entry(out, 0, 0, {}, true);  // the empty first entry of every .res
    for (const auto& e : entries_) Entry(out, e.type, e.name, e.data, false);
    std::map<uint16_t, std::vector<uint8_t>> blocks;
    for (const auto& [id, text] : strings_) blocks[static_cast<uint16_t>((id >> 4) + 1)];
    for (auto& [block, data] : blocks) {
      for (int i = 0; i < 16; ++i) {
        const uint16_t id = static_cast<uint16_t>((block - 1) * 16 + i);
        auto found = strings_.find(id);
        const std::u16string text = found == strings_.end() ? u"" : found->second;
        Word(data, static_cast<uint16_t>(text.size()));
        for (char16_t c : text) Word(data, c);
      }
      Entry(out, 6, block, data, false);
    }
    return out;
  }

 private:
  struct Raw {
    uint16_t type;
    uint16_t name;
    std::vector<uint8_t> data;
  };
  static void Word(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
  static void Dword(std::vector<uint8_t>& out, uint32_t d) {
    Word(out, static_cast<uint16_t>(d));
    Word(out, static_cast<uint16_t>(d >> 16));
  }
  static void Entry(std::vector<uint8_t>& out, uint16_t type, uint16_t name,
                    const std::vector<uint8_t>& data, bool empty) {
    Dword(out, static_cast<uint32_t>(data.size()));
    Dword(out, 32);
    if (empty) {
      Dword(out, 0xFFFF);
      Dword(out, 0xFFFF);
    } else {
      Word(out, 0xFFFF);
      Word(out, type);
      Word(out, 0xFFFF);
      Word(out, name);
    }
    Dword(out, 0);                 // data version
    Word(out, 0x1030);             // memory flags
    Word(out, empty ? 0 : 0x411);  // language
    Dword(out, 0);
    Dword(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4) out.push_back(0);
  }
  std::vector<Raw> entries_;
  std::map<uint16_t, std::u16string> strings_;
};

// Writes resources as a module file at a Linux path.
inline bool WriteDataModule(const std::string& path, const std::vector<uint8_t>& resources) {
  const char names[] = "\0.bwres\0.shstrtab\0";
  const size_t namesSize = sizeof names;
  const size_t dataOffset = 64;
  const size_t namesOffset = dataOffset + resources.size();
  size_t sectionsOffset = namesOffset + namesSize;
  sectionsOffset = (sectionsOffset + 7) & ~size_t{7};
  std::vector<uint8_t> file(sectionsOffset + 3 * 64, 0);
  auto put = [&](size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  std::memcpy(file.data(), ident, sizeof ident);
  put(16, 3, 2);   // ET_DYN
  put(18, 62, 2);  // x86-64
  put(20, 1, 4);
  put(40, sectionsOffset, 8);
  put(52, 64, 2);  // header size
  put(58, 64, 2);  // section header size
  put(60, 3, 2);   // sections
  put(62, 2, 2);   // names section
  std::memcpy(file.data() + dataOffset, resources.data(), resources.size());
  std::memcpy(file.data() + namesOffset, names, namesSize);
  auto section = [&](int index, uint32_t name, uint32_t type, size_t offset, size_t size) {
    const size_t at = sectionsOffset + 64 * static_cast<size_t>(index);
    put(at, name, 4);
    put(at + 4, type, 4);
    put(at + 24, offset, 8);
    put(at + 32, size, 8);
    put(at + 48, 1, 8);
  };
  section(1, 1, 1, dataOffset, resources.size());  // .bwres, PROGBITS
  section(2, 8, 3, namesOffset, namesSize);        // .shstrtab, STRTAB
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
