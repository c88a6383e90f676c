// The fuzz target of the initialisation-file reader: the input's first two
// bytes give the lengths of a section name and a key taken from its start,
// the rest is a file's text. Every read stays inside its buffer (the
// sanitizers watch the copies), a found value holds no line end, and the
// file read through GetPrivateProfileStringA answers what the text reader
// answers, cut to the buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "win/Paths.h"
#include "win/Profile.h"
#include "win/Text.h"

namespace {

const std::string& FilePath() {
  static const std::string path = "/tmp/profile-fuzz-" + std::to_string(::getpid()) + ".ini";
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t sectionLength = data[0] % 16;
  const size_t keyLength = data[1] % 16;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (rest.size() < sectionLength + keyLength) return 0;
  // Names end at a NUL as the C strings of the call do.
  std::string section(rest.substr(0, sectionLength));
  section = section.substr(0, section.find('\0'));
  std::string key(rest.substr(sectionLength, keyLength));
  key = key.substr(0, key.find('\0'));
  const std::string_view text = rest.substr(sectionLength + keyLength);

  const BwProfileLookup lookup = BwProfileValue(text, section, key);
  if (lookup.found) {
    Check(lookup.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
  }
  BwProfileKeyNames(text, section);
  BwProfileSectionNames(text);

  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << text;
  const std::string windowsPath = win::WideToUtf8(win::WindowsPathFromLinux(FilePath()));
  for (const DWORD bufferSize : {1u, 2u, 7u, 300u}) {
    std::vector<char> buffer(bufferSize, '\x55');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "Index.htm",
                                             buffer.data(), bufferSize, windowsPath.c_str());
    Check(n < bufferSize && buffer[n] == 0);
    const std::string expected = lookup.found ? lookup.value : "Index.htm";
    Check(std::string_view(buffer.data(), n) == std::string_view(expected).substr(0, n));
    const DWORD listed = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                                  bufferSize, windowsPath.c_str());
    Check(listed < bufferSize);
  }
  return 0;
}
