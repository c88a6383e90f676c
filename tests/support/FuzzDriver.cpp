// The main of a fuzz target built without libFuzzer (the build's compiler is
// not clang): it runs every file of the corpus folders it is given, then a
// bounded number of inputs made from them by seeded mutations, so that a
// run is repeated exactly by its seed, which it prints. It takes the flags
// of a libFuzzer run that matter here (-runs, -seed, -max_len,
// -max_total_time, -timeout, -artifact_prefix; any other flag is ignored),
// so both builds run a target with one command line.
//
// A mutated input that ends the run (a sanitizer's report, a signal, an
// uncaught exception, a timeout) is left in <artifact prefix>crash-<seed>-<n>
// or timeout-<seed>-<n>, to be replayed by giving that file alone; the
// inputs among which the leak checker finds a leak in leak-<seed>-<n>.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define BW_FUZZ_LEAK_CHECK 1
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

struct Options {
  uint64_t runs = 1000;
  uint64_t seed = 0;
  bool seedGiven = false;
  size_t maxLength = 4096;
  double maxSeconds = 0;  // 0: no bound
  unsigned timeout = 0;   // seconds per input, 0: none
  std::string artifactPrefix = "./";
  std::vector<std::string> corpora;
  // Only files were given: they are replayed and nothing else runs, as a
  // libFuzzer run replays a crash input.
  bool filesOnly = false;
};

// The file the running mutated input is kept in while it runs, and the one
// it becomes when it runs past the timeout. Kept before it runs and removed
// after, it is left behind by every way a run can end in it: a sanitizer's
// report, a signal, an uncaught exception, an exit from inside.
char runningName[512] = "";
char timeoutName[512] = "";

void OnTimeout(int) {
  static const char kSlow[] = "fuzz driver: an input ran past the timeout\n";
  (void)!::write(STDERR_FILENO, kSlow, sizeof(kSlow) - 1);
  if (*runningName) ::rename(runningName, timeoutName);
  ::_exit(1);
}

bool ReadNumber(std::string_view text, uint64_t* out) {
  if (text.empty()) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  *out = value;
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.empty() || arg[0] != '-') {
      options->corpora.emplace_back(arg);
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string_view name =
        arg.substr(1, equals == std::string_view::npos ? arg.size() : equals - 1);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : arg.substr(equals + 1);
    uint64_t number = 0;
    if (name == "artifact_prefix") {
      options->artifactPrefix = std::string(value);
    } else if (name == "runs" || name == "seed" || name == "max_len" || name == "max_total_time" ||
               name == "timeout") {
      if (!ReadNumber(value, &number)) {
        std::fprintf(stderr, "fuzz driver: %s needs a number\n", argv[i]);
        return false;
      }
      if (name == "runs") options->runs = number;
      if (name == "seed") {
        options->seed = number;
        options->seedGiven = true;
      }
      if (name == "max_len") options->maxLength = std::max<uint64_t>(number, 1);
      if (name == "max_total_time") options->maxSeconds = static_cast<double>(number);
      if (name == "timeout") options->timeout = static_cast<unsigned>(number);
    }
  }
  return true;
}

Input ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), {});
}

// Every regular file of the folders (or the files themselves), in name
// order so that the replay order does not depend on the file system.
std::vector<std::filesystem::path> CorpusFiles(const std::vector<std::string>& corpora) {
  std::vector<std::filesystem::path> files;
  for (const std::string& corpus : corpora) {
    std::error_code ec;
    if (!std::filesystem::exists(corpus, ec)) {
      std::fprintf(stderr, "fuzz driver: no such file or folder: %s\n", corpus.c_str());
      std::exit(2);
    }
    if (std::filesystem::is_regular_file(corpus, ec)) {
      files.emplace_back(corpus);
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(corpus, ec)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Bytes that often sit on a boundary of a decoder's choices.
constexpr uint8_t kInterestingBytes[] = {0, 1, 2, 0x7F, 0x80, 0x81, 0xC0, 0xFE, 0xFF};

// One to eight random edits of the base: bits flipped, bytes set, runs
// inserted, erased or repeated, and pieces of another input spliced in.
Input Mutate(const Input& base, const std::vector<Input>& corpus, size_t maxLength,
             std::mt19937_64& random) {
  Input out = base;
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  const size_t edits = 1 + below(8);
  for (size_t e = 0; e < edits; ++e) {
    switch (below(7)) {
      case 0:
        if (!out.empty()) out[below(out.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
      case 1:
        if (!out.empty()) out[below(out.size())] = static_cast<uint8_t>(random());
        break;
      case 2:
        if (!out.empty()) {
          out[below(out.size())] = kInterestingBytes[below(std::size(kInterestingBytes))];
        }
        break;
      case 3: {
        const size_t at = below(out.size() + 1);
        Input run(1 + below(16));
        for (uint8_t& b : run) b = static_cast<uint8_t>(random());
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      case 4:
        if (!out.empty()) {
          const size_t at = below(out.size());
          const size_t count = 1 + below(std::min<size_t>(16, out.size() - at));
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                    out.begin() + static_cast<std::ptrdiff_t>(at + count));
        }
        break;
      case 5:
        if (!out.empty()) {
          const size_t from = below(out.size());
          const size_t count = 1 + below(std::min<size_t>(32, out.size() - from));
          const Input piece(out.begin() + static_cast<std::ptrdiff_t>(from),
                            out.begin() + static_cast<std::ptrdiff_t>(from + count));
          const size_t at = below(out.size() + 1);
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
        }
        break;
      default:
        if (!corpus.empty()) {
          const Input& other = corpus[below(corpus.size())];
          if (other.empty()) break;
          const size_t from = below(other.size());
          const size_t count = 1 + below(other.size() - from);
          const size_t at = below(out.size() + 1);
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                     other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + count));
        }
        break;
    }
  }
  if (out.size() > maxLength) out.resize(maxLength);
  return out;
}

void Keep(const Input& input, const char* name) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()),
             static_cast<std::streamsize>(input.size()));
}

// Runs one input; a mutated one (named) is kept in its file while it runs.
void RunOne(const Input& input, const Options& options, const char* name) {
  std::snprintf(runningName, sizeof runningName, "%s", name);
  if (*name) Keep(input, name);
  if (options.timeout) ::alarm(options.timeout);
  LLVMFuzzerTestOneInput(input.data(), input.size());
  if (options.timeout) ::alarm(0);
  if (*name) std::remove(name);
  runningName[0] = '\0';
}

// The leak checker looks for unreachable blocks after every few inputs (a
// look at the whole heap after each one would double the run): the inputs
// since the last look are the ones a leak it finds came from, and are
// kept in leak-<seed>-<n> (replayed ones are named) before the run ends.
constexpr size_t kInputsPerLeakCheck = 32;

struct RanInput {
  std::string corpusFile;  // empty for a mutated input
  uint64_t number;
  Input input;
};

void CheckLeaks(std::vector<RanInput>& unchecked, const Options& options) {
#ifdef BW_FUZZ_LEAK_CHECK
  if (__lsan_do_recoverable_leak_check()) {
    std::fprintf(stderr, "fuzz driver: one of these inputs leaks:\n");
    for (const RanInput& ran : unchecked) {
      if (!ran.corpusFile.empty()) {
        std::fprintf(stderr, "  %s\n", ran.corpusFile.c_str());
        continue;
      }
      const std::string name = options.artifactPrefix + "leak-" + std::to_string(options.seed) +
                               "-" + std::to_string(ran.number);
      Keep(ran.input, name.c_str());
      std::fprintf(stderr, "  %s\n", name.c_str());
    }
    std::exit(1);
  }
#endif
  unchecked.clear();
}

}  // namespace

#ifdef BW_FUZZ_LEAK_CHECK
// The checks between inputs would each list the suppressions used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  if (!options.seedGiven) {
    options.seed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
  }
  // The prefix is taken as given before the target may change the working
  // folder.
  if (options.artifactPrefix.empty() || options.artifactPrefix[0] != '/') {
    options.artifactPrefix =
        (std::filesystem::current_path() / options.artifactPrefix).lexically_normal().string();
  }
  std::printf(
      "fuzz driver: seed %llu (repeat with -seed=%llu); a mutated input that ends the run is left "
      "in %scrash-%llu-<n>\n",
      static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.seed),
      options.artifactPrefix.c_str(), static_cast<unsigned long long>(options.seed));
  std::fflush(stdout);
  ::signal(SIGALRM, OnTimeout);
  options.filesOnly = !options.corpora.empty();
  for (const std::string& corpus : options.corpora) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(corpus, ec)) options.filesOnly = false;
  }
  if (options.filesOnly) options.runs = 0;

  std::vector<Input> corpus;
  std::vector<RanInput> unchecked;
  const std::vector<std::filesystem::path> files = CorpusFiles(options.corpora);
  for (size_t i = 0; i < files.size(); ++i) {
    Input input = ReadFile(files[i]);
    if (input.size() > options.maxLength) input.resize(options.maxLength);
    std::printf("fuzz driver: replaying %s\n", files[i].c_str());
    std::fflush(stdout);
    RunOne(input, options, "");
    unchecked.push_back({files[i].string(), i, {}});
    corpus.push_back(std::move(input));
  }
  CheckLeaks(unchecked, options);

  const auto start = std::chrono::steady_clock::now();
  std::mt19937_64 random(options.seed);
  Input previous;
  uint64_t ran = 0;
  for (; ran < options.runs; ++ran) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) break;
    // Half the inputs grow from the one before, so that edits pile up.
    const Input& base = corpus.empty() || (!previous.empty() && random() % 2 == 0)
                            ? previous
                            : corpus[random() % corpus.size()];
    Input input = Mutate(base, corpus, options.maxLength, random);
    const std::string name = options.artifactPrefix + "crash-" + std::to_string(options.seed) +
                             "-" + std::to_string(ran);
    std::snprintf(timeoutName, sizeof timeoutName, "%stimeout-%llu-%llu",
                  options.artifactPrefix.c_str(), static_cast<unsigned long long>(options.seed),
                  static_cast<unsigned long long>(ran));
    RunOne(input, options, name.c_str());
    unchecked.push_back({"", ran, input});
    if (unchecked.size() == kInputsPerLeakCheck) CheckLeaks(unchecked, options);
    previous = std::move(input);
  }
  CheckLeaks(unchecked, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz driver: %zu corpus inputs and %llu mutated inputs ran clean (%.1f s)\n",
              corpus.size(), static_cast<unsigned long long>(ran), seconds);
  return 0;
}
