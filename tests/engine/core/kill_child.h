#pragma once
// Kills a writer at a random moment: `writer(n)` runs in a child process for
// n = first, first + 1, ... and the child reports each finished write's
// number through a pipe. Once the first write is finished (so that however
// slow the machine, each kill lands among writes), and a random delay of up
// to `maxDelayMicros` later, the child is killed (SIGKILL, as a dying phone
// would); the last number it reported as finished is returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace killtest {

inline int WriteAndKill(int first, std::mt19937& random, int maxDelayMicros, const std::function<bool(int)>& writer) {
  int fds[2];
  if (::pipe(fds) != 0) return first - 1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    for (int n = first;; ++n) {
      if (!writer(n)) ::_exit(3);
      if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(4);
    }
  }
  ::close(fds[1]);
  int last = first - 1, n = 0;
  if (::read(fds[0], &n, sizeof n) == sizeof n) last = n;
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayMicros)(random)));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (status " << status << ")";
  while (::read(fds[0], &n, sizeof n) == sizeof n) last = n;
  ::close(fds[0]);
  return last;
}

}  // namespace killtest
