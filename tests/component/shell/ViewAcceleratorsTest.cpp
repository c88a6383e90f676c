// The view's accelerator tables as the component's resources hold them:
// entries of {flags, key, command, padding}, the last flagged 0x80.
#include <gtest/gtest.h>

#include <vector>

#include "AppFixture.h"
#include "shell/resources/resource.h"
#include "win/Resources.h"

namespace {

struct AcceleratorEntry {
  uint16_t flags;
  uint16_t key;
  uint16_t command;
  bool operator==(const AcceleratorEntry&) const = default;
};

constexpr uint16_t kVirtKey = 0x01;
constexpr uint16_t kLastEntry = 0x80;
constexpr size_t kEntryBytes = 8;

// Reads the table straight from the resource bytes. A missing resource gives an empty list, which
// fails the comparison with a filled table.
std::vector<AcceleratorEntry> ReadAccelerators(HINSTANCE module, int id) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ACCELERATOR);
  if (!found) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  std::vector<AcceleratorEntry> entries;
  // The resource's size ends the walk, not the 0x80 flag, so entries behind a flagged one would
  // show up as a difference. A tail shorter than 8 bytes is left out.
  for (size_t at = 0; at + kEntryBytes <= size; at += kEntryBytes) {
    auto word = [&](size_t offset) {
      // Low byte first: the bytes 0x02 0x80 make 0x8002, command 32770.
      return static_cast<uint16_t>(bytes[at + offset] | bytes[at + offset + 1] << 8);
    };
    entries.push_back({word(0), word(2), word(4)});
  }
  return entries;
}

using ViewAcceleratorsTest = AppTest;

// The comparison covers order and flags too, so the end flag has to sit on the Space entry of both
// tables.
TEST_F(ViewAcceleratorsTest, PointInputAndModeTablesHoldTheirVirtualKeys) {
  const std::vector<AcceleratorEntry> pointInput = {
      {kVirtKey, 0x08, 58114},
      {kVirtKey, 0x1B, 32768},
      {kVirtKey, 0x0D, 32769},
      {kVirtKey | kLastEntry, 0x20, 32770},
  };
  const std::vector<AcceleratorEntry> modes = {
      {kVirtKey, 0x0D, 32769},
      {kVirtKey | kLastEntry, 0x20, 32770},
  };
  EXPECT_EQ(ReadAccelerators(app.m_hInstance, 202), pointInput);
  EXPECT_EQ(ReadAccelerators(app.m_hInstance, 203), modes);
}

}  // namespace
