// The stand-in of the maker's dictionary utility "Dared2ez.exe": it edits
// nothing. BW_DARED2EZ_RUNS_FILE, when set, gets one line for each run,
// the arguments it got separated by blanks (none for a start without
// arguments), so that a test sees that it ran and with what; then it
// ends.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  const char* file = std::getenv("BW_DARED2EZ_RUNS_FILE");
  if (!file || !*file) return 0;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  for (int i = 1; i < argc; ++i) out << (i > 1 ? " " : "") << argv[i];
  out << '\n';
  return out ? 0 : 1;
}
