// A stand-in program for the tests of programs the system starts: writes
// its arguments (after its own path), each followed by a 0 byte, to the
// file that the environment variable BW_ARGUMENT_RECORD names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* path = std::getenv("BW_ARGUMENT_RECORD");
  if (!path) return 2;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 3;
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
  return std::fclose(file) == 0 ? 0 : 4;
}
