// The stand-in of the maker's find utility "ZOZIZO.EXE": it searches
// nothing. BW_ZOZIZO_ARGS_FILE, when set, receives the arguments it got,
// one a line, so that a test sees how the command line was split; then it
// ends. The found files the real utility sends back (WM_COPYDATA) are
// delivered by the tests themselves.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  const char* file = std::getenv("BW_ZOZIZO_ARGS_FILE");
  if (!file || !*file) return 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  return out ? 0 : 1;
}
