/*
 * Keeps the stored gradation list filled and up to date for its users. LoadGradationTable is the
 * main path: it loads the list, writes the defaults if the table is empty, then adds the version 2
 * shapes once and records the version. The helpers that change the table also save it, so the
 * table and the store move together.
 */
#include "SharedAttributeSettings.h"

#include <cstdint>

#include "../app/RegistryKeys.h"

namespace core {

namespace {

constexpr char16_t kGradationSubPath[] = u"Gradation";
constexpr char16_t kGradationKey[] = u"Common\\Gradation";
constexpr char16_t kGradationVersionValue[] = u"Version";
constexpr LONG kGradationVersion = 2;
// The version a store without "Version" has.
constexpr LONG kFirstGradationVersion = 1;

// A gradation shape: type, centre X, centre Y (percent) and angle.
struct Shape {
  int16_t type;
  int16_t centerX;
  int16_t centerY;
  int16_t angle;
};
constexpr Shape kDefaultGradations[] = {
    {1, 0, 0, 0},    {2, 0, 0, 0},    {3, 0, 0, 0},    {4, 0, 0, 0},
    {5, 0, 0, 0},    {1, 0, 0, 90},   {2, 50, 50, 90}, {3, 0, 0, 45},
    {4, 50, 50, 90}, {5, 50, 50, 90}, {3, 50, 50, 45}, {1, 50, 50, 45},
};
constexpr Shape kVersion2Gradations[] = {
    {1, 100, 100, 100}, {2, 70, 30, 100}, {3, 50, 100, 135}, {3, 50, 0, 135},
    {3, 70, 70, 125},   {3, 50, 50, 75},  {4, 10, 90, 75},   {4, 50, 100, 75},
    {1, 35, 50, 0},     {5, 50, 100, 0},  {5, 100, 100, 0},  {4, 100, 100, 0},
};
}  // namespace

void LoadGradationList(CxbwGradationTable& list) { list.Load(kGradationSubPath); }

int SaveGradationTable(const CxbwGradationTable* table) {
  // The null test comes first, so a missing table gives 0 without a save.
  return table && table->Save(kGradationSubPath) ? 1 : 0;
}

void WriteDefaultGradations(CxbwGradationTable& table) {
  table.RemoveAll();
  for (const Shape& shape : kDefaultGradations) {
    table.Add(shape.type, shape.centerX, shape.centerY, shape.angle);
  }
  SaveGradationTable(&table);
}

void AddVersion2Gradations(CxbwGradationTable& table) {
  for (const Shape& shape : kVersion2Gradations) {
    // The check for an equal shape lets this run again on a table that already holds some of the
    // shapes without doubling them.
    if (table.IndexOf(shape.type, shape.centerX, shape.centerY, shape.angle) == -1) {
      table.Add(shape.type, shape.centerX, shape.centerY, shape.angle);
    }
  }
  SaveGradationTable(&table);
}

void LoadGradationTable(CxbwGradationTable* table) {
  if (!table) return;
  LoadGradationList(*table);
  if (table->GetCount() == 0) WriteDefaultGradations(*table);
  CBxCommonKey key;
  if (!key.Open(kGradationKey, kKeyWriteCreate)) return;
  LONG version = kFirstGradationVersion;
  if (key.QueryValue(nullptr, kGradationVersionValue, &version) != ERROR_SUCCESS) {
    // Sets the value again so that nothing a failed query may have left in it counts.
    version = kFirstGradationVersion;
  }
  // A store without the value reads as 1, gets the shapes and is marked 2; the next load finds 2
  // and stops here.
  if (version >= kGradationVersion) return;
  AddVersion2Gradations(*table);
  key.SetValue(nullptr, kGradationVersionValue, kGradationVersion);
}

}  // namespace core
