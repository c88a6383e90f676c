#include "GradationTable.h"

#include <cstdint>
#include <new>
#include <string>

#include "../app/RegistryKeys.h"
#include "shared/ByteOrder.h"

namespace core {

IMPLEMENT_DYNCREATE(CxbwGradationTable, CObject)

namespace {

constexpr char16_t kGradationCommonRoot[] = u"COMMON\\";
constexpr size_t kStopBytes = 8;
// The store starts with 24 shapes and users add them one at a time, so no
// real table comes near this many. A larger stored "Count" (other programs
// share the key) is not trusted: the shapes are then taken from Gradation1
// up to the first sub-key that holds none of the values, which keeps every
// shape really stored and bounds the work by what the key holds.
constexpr LONG kMostTrustedCount = 1024;

std::u16string GradationSubKey(LONG n) {
  const std::string digits = std::to_string(n);
  return u"Gradation" + std::u16string(digits.begin(), digits.end());
}

CxbwGradation ValuesOf(const Gradation& g) {
  return CxbwGradation(g.type, g.centerX, g.centerY, g.slantAngle);
}

}  // namespace

Gradation& CxbwGradationTable::Add(int32_t type, int32_t centerX, int32_t centerY,
                                   int32_t slantAngle) {
  const CxbwGradation made(type, centerX, centerY, slantAngle);
  entries_.push_back({static_cast<int16_t>(made.Kind()),
                      static_cast<int16_t>(made.FirstPercentage()),
                      static_cast<int16_t>(made.SecondPercentage()),
                      static_cast<int16_t>(made.Angle()),
                      {}});
  return entries_.back();
}

CxbwGradationTable& CxbwGradationTable::Add(const CxbwGradation& gradation) {
  Add(gradation.Kind(), gradation.FirstPercentage(), gradation.SecondPercentage(),
      gradation.Angle());
  return *this;
}

CxbwGradationTable& CxbwGradationTable::Append(const CxbwGradationTable& other) {
  // A copy first: the other table may be this one.
  const std::vector<Gradation> added = other.entries_;
  entries_.insert(entries_.end(), added.begin(), added.end());
  return *this;
}

int32_t CxbwGradationTable::IndexOf(const CxbwGradation& gradation) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (ValuesOf(entries_[i]) == gradation) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CxbwGradationTable::IndexOf(int32_t type, int32_t centerX, int32_t centerY,
                                    int32_t slantAngle) const {
  const bool anyAngle = type == 2 || type == 4 || type == 5;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Gradation& g = entries_[i];
    if (g.type == type && g.centerX == centerX && g.centerY == centerY &&
        (anyAngle || g.slantAngle == slantAngle)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

bool CxbwGradationTable::operator==(const CxbwGradationTable& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!(ValuesOf(entries_[i]) == ValuesOf(other.entries_[i]))) return false;
  }
  return true;
}

const Gradation* CxbwGradationTable::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

int CxbwGradationTable::KindAt(int index) const {
  const Gradation* gradation = GetAt(index);
  return gradation ? gradation->type : 0;
}

bool CxbwGradationTable::SetKindAt(int index, int kind) {
  // The same range as a gradation's own setter keeps.
  CxbwGradation probe;
  if (!GetAt(index) || !probe.SetKind(kind) || KindAt(index) == kind) return false;
  entries_[static_cast<size_t>(index)].type = static_cast<int16_t>(kind);
  return true;
}

void CxbwGradationTable::RemoveAt(int index) {
  if (!GetAt(index)) return;
  entries_.erase(entries_.begin() + index);
}

void CxbwGradationTable::SetAt(int index, const CxbwGradation& gradation) {
  if (!GetAt(index)) return;
  Gradation& g = entries_[static_cast<size_t>(index)];
  g.type = static_cast<int16_t>(gradation.Kind());
  g.centerX = static_cast<int16_t>(gradation.FirstPercentage());
  g.centerY = static_cast<int16_t>(gradation.SecondPercentage());
  g.slantAngle = static_cast<int16_t>(gradation.Angle());
}

bool CxbwGradationTable::Save(const char16_t* subPath) const {
  CBxCommonKey key;
  const std::u16string path = kGradationCommonRoot + std::u16string(subPath ? subPath : u"");
  if (!key.Open(path.c_str(), kKeyWriteCreate)) return false;
  LONG stored = 0;
  if (key.QueryValue(nullptr, u"Count", &stored) != ERROR_SUCCESS) stored = 0;
  for (LONG n = 1; n <= stored; ++n) {
    if (!key.DeleteKey(GradationSubKey(n).c_str()) && stored > kMostTrustedCount) break;
  }
  if (key.SetValue(nullptr, u"Count", static_cast<LONG>(entries_.size())) != ERROR_SUCCESS) {
    return false;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Gradation& g = entries_[i];
    const std::u16string sub = GradationSubKey(static_cast<LONG>(i + 1));
    key.SetValue(sub.c_str(), u"Angle", g.slantAngle);
    key.SetValue(sub.c_str(), u"PointX", g.centerX);
    key.SetValue(sub.c_str(), u"PointY", g.centerY);
    key.SetValue(sub.c_str(), u"Type", g.type - 1);
    if (g.stops.empty()) continue;
    std::vector<uint8_t> stops(g.stops.size() * kStopBytes);
    for (size_t s = 0; s < g.stops.size(); ++s) {
      shared::PutU32LE(stops.data() + kStopBytes * s, static_cast<uint32_t>(g.stops[s].position));
      shared::PutU32LE(stops.data() + kStopBytes * s + 4, static_cast<uint32_t>(g.stops[s].color));
    }
    key.WriteBinary(sub.c_str(), u"Stops", stops.data(), static_cast<DWORD>(stops.size()));
  }
  return true;
}

bool CxbwGradationTable::Load(const char16_t* subPath) {
  CBxCommonKey key;
  const std::u16string path = kGradationCommonRoot + std::u16string(subPath ? subPath : u"");
  if (!key.Open(path.c_str())) return false;
  LONG count = 0;
  if (key.QueryValue(nullptr, u"Count", &count) != ERROR_SUCCESS) count = 0;
  const bool untrustedCount = count > kMostTrustedCount;
  Clear();
  for (LONG n = 1; n <= count; ++n) {
    const std::u16string sub = GradationSubKey(n);
    LONG angle = 0;
    LONG x = 0;
    LONG y = 0;
    LONG type = 1;
    const bool hasAngle = key.QueryValue(sub.c_str(), u"Angle", &angle) == ERROR_SUCCESS;
    const bool hasX = key.QueryValue(sub.c_str(), u"PointX", &x) == ERROR_SUCCESS;
    const bool hasY = key.QueryValue(sub.c_str(), u"PointY", &y) == ERROR_SUCCESS;
    const bool hasType = key.QueryValue(sub.c_str(), u"Type", &type) == ERROR_SUCCESS;
    if (untrustedCount && !hasAngle && !hasX && !hasY && !hasType) break;
    if (!hasAngle) angle = 0;
    if (!hasX) x = 0;
    if (!hasY) y = 0;
    if (!hasType) type = 1;
    // The stored type is one less; one past the 32-bit range is out of
    // range as well (and the type takes its default).
    const int64_t kind = int64_t{type} + 1;
    Gradation& g = Add(kind > INT32_MAX ? 0 : static_cast<int32_t>(kind), x, y, angle);
    std::vector<uint8_t> stops;
    if (key.ReadBinary(sub.c_str(), u"Stops", stops) != ERROR_SUCCESS ||
        stops.size() % kStopBytes != 0) {
      continue;
    }
    for (size_t at = 0; at < stops.size(); at += kStopBytes) {
      g.stops.push_back({static_cast<int32_t>(shared::ReadU32LE(stops.data() + at)),
                         static_cast<int32_t>(shared::ReadU32LE(stops.data() + at + 4))});
    }
  }
  return true;
}

}  // namespace core
