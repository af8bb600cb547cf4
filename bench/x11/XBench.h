#pragma once
// Pieces the native benches share: the monotonic clock in ms, a program started with its output
// in files, and the target's record (xs_xtarget) read and waited on.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "X11EventLoop.h"

extern char** environ;

namespace xs::bench {

inline double NowMs() { return xs::x11::MonotonicNs() / 1e6; }

// Starts argv[0] with standard output in `out` and standard error in `out`.err; -1 on failure.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& out) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The target's record: (monotonic ms, event text) per line.
inline std::vector<std::pair<double, std::string>> Record(const std::string& path) {
  std::vector<std::pair<double, std::string>> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    double t = 0;
    unsigned long server = 0;
    std::string rest;
    s >> t >> server;
    std::getline(s, rest);
    out.emplace_back(t, rest.empty() ? rest : rest.substr(1));
  }
  return out;
}

// Waits (at most 10 s) until the file has a line holding `text`, past the first `skip` of them;
// the time of the record's line (or 0 for another file), or -1.
inline double WaitFor(const std::string& path, const std::string& prefix, size_t skip = 0) {
  for (int i = 0; i < 20000; ++i) {
    size_t seen = 0;
    for (const auto& [t, e] : Record(path))
      if (e.rfind(prefix, 0) == 0 && seen++ >= skip) return t;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

// xs_xtarget at 100,100, 400 by 300, writing into `record` (emptied first), mapped and focused;
// its process id, or -1 (said on standard error).
inline pid_t StartTarget(const std::string& target, const std::string& record, const std::string& work) {
  std::ofstream(record).close();
  const pid_t pid = Spawn({target, record, "100", "100", "400", "300"}, work + "/target.out");
  if (pid < 0 || WaitFor(record, "ready") < 0) {
    std::fprintf(stderr, "the target did not start\n");
    return -1;
  }
  return pid;
}

}  // namespace xs::bench
