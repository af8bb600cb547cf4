// The self-pipe: a non-blocking pipe written from the signal handler (write is async-signal-safe).
#include "SignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace xs::x11 {
namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previousInt{}, g_previousTerm{}, g_previousPipe{};

void OnSignal(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // A full pipe drops the byte: a stop is already waiting there.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe() {
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (g_pipe[1] >= 0) {
    sigaction(SIGINT, &sa, &g_previousInt);
    sigaction(SIGTERM, &sa, &g_previousTerm);
  }
  // Started with them blocked (or ignored, as a shell starts background jobs), the handlers
  // would never run.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &g_previousPipe);
}

SignalPipe::~SignalPipe() {
  if (g_pipe[1] >= 0) {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
  }
  sigaction(SIGPIPE, &g_previousPipe, nullptr);
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SignalPipe::ReadFd() const { return g_pipe[0]; }

int SignalPipe::Take() {
  unsigned char byte = 0;
  if (g_pipe[0] < 0 || read(g_pipe[0], &byte, 1) != 1) return 0;
  return byte;
}

}  // namespace xs::x11
