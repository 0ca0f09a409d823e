/*
 * Runs a private X server and the built game as child processes, drives the game's window from
 * outside and reads back what it did. The game is observed through two files: its log, polled for
 * lines, and the raw sound recording, measured with sox. The server has to be up before a game is
 * started on it and has to outlive that game, which keeps a reference to it. Both children are
 * stopped by their owners' destructors.
 */
#include "tests/window/x_session.h"

// The game's headers before Xlib's, whose macros (None, Status...) would
// rename their enumerators.
#include "tests/support/game_boot.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace window_test {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and opened again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Spawns `argv` with `env`, standard output and error to `log`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
            int keepFd = -1, int asFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: the log has to be open as 1 before 2 is made a
  // copy of it. Sharing one open file also shares the write position, so output and errors do not
  // overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, asFd);
  // These arrays only point into the strings of argv and env, which must stay unchanged until the
  // spawn call returns. Both lists end with a null pointer.
  std::vector<char*> a, e;
  for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (const std::string& s : env) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

// This process's environment without the given names.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (char** p = environ; *p; ++p) {
    std::string entry = *p;
    bool drop = false;
    // The equals sign is part of the match, so dropping DISPLAY keeps a variable whose name merely
    // begins with it.
    for (const std::string& n : names) drop = drop || entry.rfind(n + "=", 0) == 0;
    if (!drop) out.push_back(entry);
  }
  return out;
}

// Asks the child to end, gives it about 5 seconds (50 waits of 100 ms), then kills it. The pid is
// set to -1 once the child is reaped, so a second call does nothing and a number the system may
// have reused is not signalled. The check for pid <= 0 matters too, as kill(-1) would reach every
// process it may signal.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

std::string Missing(const std::string& tool) {
  if (std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0) return {};
  return tool + " is not installed (./dev setup installs it); the real-window tests need it";
}

// Returns standard output only and drops the exit status, so a command whose error text matters
// adds 2>&1 itself. A command that cannot be started gives an empty string.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

XServer::XServer(const fs::path& dir, glm::ivec2 size) {
  if (std::string why = Missing("Xvfb"); !why.empty()) {
    error_ = why;
    return;
  }
  // Xvfb picks a free display itself and writes its number once it is ready.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y) + "x24";
  // The pipe's write end becomes descriptor 3 in the child, the number that -displayfd names.
  pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
               EnvironmentWithout({}), dir / "xvfb.log", pipeFds[1], 3);
  // This copy has to be closed: while it is open, the read below would not see the end of the pipe
  // if Xvfb died, and the loop would wait out its whole minute.
  close(pipeFds[1]);
  if (pid_ <= 0) {
    close(pipeFds[0]);
    error_ = "Xvfb did not start";
    return;
  }
  std::string number;
  const auto start = Clock::now();
  pollfd p{pipeFds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && Since(start) < 60) {
    // Waking every half second lets the loop look at its deadline. The number may come in pieces,
    // so only the newline shows that it is complete.
    if (poll(&p, 1, 500) <= 0) continue;
    char buf[16];
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, size_t(n));
  }
  close(pipeFds[0]);
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb gave no display number within a minute (see " + (dir / "xvfb.log").string() + ")";
    return;
  }
  number_ = std::atoi(number.c_str());
  if (std::string why = Missing("xdotool"); !why.empty()) error_ = why;
}

XServer::~XServer() { Stop(pid_); }

// The arguments reach the shell as they are, so callers quote what needs it. Error text comes back
// mixed with the output, and a hanging xdotool is ended after 60 seconds.
std::string XServer::Xdo(const std::string& args) const {
  return Output("DISPLAY=" + display() + " timeout 60 xdotool " + args + " 2>&1");
}

// Sends the message a window manager sends when the close button is pressed, so the program can
// shut down by itself. True means only that the message was sent; WaitForExit tells whether the
// game ended. The window id is read as decimal, as xdotool prints it.
bool XServer::Close(const std::string& window) const {
  Display* d = XOpenDisplay(display().c_str());
  if (!d) return false;
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = Window(std::strtoul(window.c_str(), nullptr, 10));
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(d, ev.xclient.window, False, NoEventMask, &ev) != 0;
  XFlush(d);
  XCloseDisplay(d);
  return sent;
}

// A size that xdotool does not report stays zero.
glm::ivec2 WindowSize(const XServer& x, const std::string& window) {
  glm::ivec2 size{0};
  std::istringstream in(x.Xdo("getwindowgeometry --shell " + window));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("WIDTH=", 0) == 0) size.x = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) size.y = std::atoi(line.c_str() + 7);
  }
  return size;
}

GameRun::GameRun(const XServer& x, const fs::path& log, const std::vector<std::string>& args,
                 const std::vector<std::string>& env)
    : x_(x), log_(log) {
  // The inherited values are removed first, so that the ones added below are the only entries of
  // their names.
  std::vector<std::string> e =
      EnvironmentWithout({"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "DISPLAY"});
  e.push_back("DISPLAY=" + x.display());
  bool audio = false;
  for (const std::string& v : env) {
    e.push_back(v);
    audio = audio || v.rfind("SDL_AUDIODRIVER=", 0) == 0;
  }
  if (!audio) e.push_back("SDL_AUDIODRIVER=dummy");  // no speakers unless asked
  // In a sanitizer build the windowed program is not leak-checked: the
  // display and D-Bus libraries SDL loads keep allocations to the end, some
  // from libraries already unloaded that no suppression can name. The game's
  // own code is leak-checked by the headless tests; every other check stays.
  bool asan = false;
  for (std::string& v : e)
    if (v.rfind("ASAN_OPTIONS=", 0) == 0) {
      v += ":detect_leaks=0";
      asan = true;
    }
  if (!asan) e.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<std::string> argv = {std::string(DENTIST_BINARY_DIR) + "/app/dentist"};
  argv.insert(argv.end(), args.begin(), args.end());
  // A grown-up passed the first start of this data folder earlier.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--data-dir") test_support::ReturningPlayer(args[i + 1]);
  pid_ = Spawn(argv, e, log_);
}

GameRun::~GameRun() { Stop(pid_); }

// Reads the whole log anew on each call. The game may still be writing, so the last line can be
// unfinished. The log only grows, so the index of a line stays valid between calls.
std::vector<std::string> GameRun::Lines() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string GameRun::log() const {
  std::string all;
  for (const std::string& l : Lines()) all += l + "\n";
  return all;
}

// Both from and the result count from the start of the log. Taking Lines().size() before an action
// and passing it as from finds only what the action caused. The log is read at least once, even
// with 0 seconds.
int GameRun::WaitForLine(const std::string& text, double seconds, size_t from) const {
  const auto start = Clock::now();
  do {
    std::vector<std::string> lines = Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return int(i);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Since(start) < seconds);
  return -1;
}

// Gives the exit code, or 128 plus the signal number, so an end by SIGTERM (15) is 143. A game
// still running at the deadline is stopped and gives -1, as does one that never started.
int GameRun::WaitForExit(double seconds) {
  const auto start = Clock::now();
  while (pid_ > 0 && Since(start) < seconds) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Stop(pid_);
  return -1;
}

std::string GameRun::FindWindow(double seconds) const {
  const auto start = Clock::now();
  do {
    std::istringstream in(x_.Xdo("search --onlyvisible --name '^Dentist$'"));
    std::string id;
    // An error message from xdotool would arrive here as well, so only a word that begins with a
    // digit is taken as an id.
    if (in >> id && std::isdigit(static_cast<unsigned char>(id[0]))) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  } while (Since(start) < seconds);
  return {};
}

// Scales by the tighter side, centres the 1920x1080 picture and turns y over, since the game
// counts from the bottom and the window from the top. In a 1440x810 window the scale is 0.75 with
// no bars, so (960, 1000) becomes (720, 60).
glm::vec2 WindowPointOf(glm::vec2 game, glm::ivec2 window) {
  const float s = std::min(window.x / 1920.f, window.y / 1080.f);
  const glm::vec2 offset = (glm::vec2(window) - glm::vec2(1920, 1080) * s) / 2.f;
  return offset + glm::vec2(game.x, 1080.f - game.y) * s;
}

// The raw file has no header, so rate, sample type and channels must be given just as they were
// recorded. The effects run after the trim and before stat, which prints to standard error. A
// figure not found is -1, which tells a failed measurement from silence at 0.
Level Measure(const fs::path& raw, double start, double seconds, const std::string& effects) {
  char range[64];
  std::snprintf(range, sizeof range, "trim %.3f %.3f", start, seconds);
  const std::string out = Output("sox -t raw -r 44100 -e floating-point -b 32 -c 2 " + Quote(raw.string()) + " -n " +
                                 range + " " + effects + " stat 2>&1");
  Level level;
  auto number = [&](const char* label) {
    const size_t at = out.find(label);
    if (at == std::string::npos) return -1.0;
    const size_t colon = out.find(':', at);
    return colon == std::string::npos ? -1.0 : std::atof(out.c_str() + colon + 1);
  };
  level.rms = number("RMS     amplitude");
  level.peak = number("Maximum amplitude");
  return level;
}

double SecondsIn(const fs::path& raw) {
  std::error_code ec;
  const auto bytes = fs::file_size(raw, ec);
  // Two channels of 4-byte samples at 44100 Hz make 352800 bytes a second, so 705600 bytes are 2
  // seconds. A file that does not exist yet counts as 0, and the wait goes on.
  return ec ? 0 : double(bytes) / (44100.0 * 2 * 4);
}

// Here seconds is a position in the recording, while timeout is real time. Waiting past the end of
// a range before calling Measure keeps it from reading a stretch not yet written.
bool WaitForSound(const fs::path& raw, double seconds, double timeout) {
  const auto start = Clock::now();
  while (SecondsIn(raw) < seconds) {
    if (Since(start) > timeout) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

}  // namespace window_test
