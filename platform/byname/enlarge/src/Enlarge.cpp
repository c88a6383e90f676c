// The stand-in of the extension library "ENLARGE.DLL", which lies outside
// the system: its entry "Extension" receives the four words of a
// document's page-set record. The stand-in only keeps what it received,
// which its probe entry "BwEnlargeProbe" reports, so that the caller's side
// can be checked.
#include <array>
#include <cstddef>
#include <cstdint>

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct EnlargeCalls {
  int count = 0;
  std::array<uint32_t, 4> words{};
};

EnlargeCalls enlargeCalls;

}  // namespace

BW_EXPORT void Extension(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  ++enlargeCalls.count;
  enlargeCalls.words = {a, b, c, d};
}

// The number of Extension calls since the library was loaded; the last
// call's four words go to words (four elements) when it is not null.
BW_EXPORT int BwEnlargeProbe(uint32_t* words) {
  if (words) {
    for (std::size_t i = 0; i < enlargeCalls.words.size(); ++i) words[i] = enlargeCalls.words[i];
  }
  return enlargeCalls.count;
}
