#pragma once
// SIGINT and SIGTERM as bytes in a pipe: the handler only writes the signal's number, and the
// event loop reads it between its other events, so a stop by signal runs as ordinary code (it
// releases keys and buttons through the same X connection) instead of inside a handler.
namespace xs::x11 {

class SignalPipe {
 public:
  // Installs the handlers (one pipe per process). SIGPIPE is ignored: a closed standard output
  // must not end a run that holds a button.
  SignalPipe();
  // Puts the previous handlers back.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int ReadFd() const;
  // The next signal number waiting in the pipe, or 0 when none.
  int Take();
};

}  // namespace xs::x11
