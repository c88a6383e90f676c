#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "TestSupport.h"

extern char** environ;

namespace testsupport {

namespace {

// Reads everything from fd until its writers are gone, then waits for pid.
void CollectFrom(int fd, pid_t pid, ProgramResult& result) {
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(fd);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv) {
  ProgramResult result;
  int pipeFds[2];
  if (argv.empty() || pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return result;
  }
  CollectFrom(pipeFds[0], pid, result);
  return result;
}

ProgramResult RunForked(const std::function<void()>& body) {
  ProgramResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  // What this program has buffered is written once, by this program.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[1]);
    // An exception must not leave body: the copy would go back into the
    // test that forked it and run the rest of the suite as a second program.
    try {
      body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the forked copy ended with an exception: %s\n", e.what());
      std::_Exit(kForkedCopyThrew);
    } catch (...) {
      std::fprintf(stderr, "the forked copy ended with an exception\n");
      std::_Exit(kForkedCopyThrew);
    }
    std::exit(EXIT_SUCCESS);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return result;
  }
  CollectFrom(pipeFds[0], pid, result);
  return result;
}

}  // namespace testsupport
