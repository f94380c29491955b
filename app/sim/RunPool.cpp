/*
 * Plays tasks as child processes from one polling loop. Run starts children until the job limit is
 * reached, collects ended ones with wait4, passes their outcomes to `done` on the calling thread,
 * and redraws the progress when nothing has ended. What it knows of a live child sits in a
 * Running, found again by its pid. The signal handler only sets a process-wide flag; the loop sees
 * it, ends the children and reports them as interrupted. The flag keeps its value after Run, so
 * Interrupted can be asked until the next Run clears it.
 */
#include "app/sim/RunPool.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <thread>

namespace app {

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t interruptSignal = 0;
void OnInterrupt(int signal) { interruptSignal = signal; }

/// Ctrl+C and SIGTERM set a flag the pool looks at; the previous handlers come back afterwards.
class InterruptGuard {
 public:
  InterruptGuard() {
    // Cleared before the handlers go in: clearing it later could lose a signal that had just come.
    interruptSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
};

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Rounds to whole seconds first, then picks the unit: 42 gives "42s", 59.6 gives "1m00s", 3725
// gives "1h02m". Negative times count as 0.
std::string Duration(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof(text), "%ldh%02ldm", total / 3600, total / 60 % 60);
  } else if (total >= 60) {
    std::snprintf(text, sizeof(text), "%ldm%02lds", total / 60, total % 60);
  } else {
    std::snprintf(text, sizeof(text), "%lds", total);
  }
  return text;
}

// Turns a wait status into words. Status 127 is also what a child gives when it could not become
// the program.
std::string Describe(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("ended by signal ") + strsignal(WTERMSIG(status));
  return "ended";
}

}  // namespace

struct RunPool::Running {
  std::size_t task = 0;
  pid_t pid = -1;
  Clock::time_point started;
  std::streamoff seriesRead = 0;  // bytes of the series file counted so far
  long rows = 0;                  // rows in it (the header included)

  /// Simulated seconds the run has played, from the rows of its series.
  double Played(const RunTask& of) {
    // Each call opens the file afresh and reads on from seriesRead, so a long series is not
    // counted again at every redraw. The last, partly filled buffer still counts through gcount.
    std::ifstream series(of.series, std::ios::binary);
    if (series && series.seekg(seriesRead)) {
      char buffer[4096];
      while (series.read(buffer, sizeof(buffer)) || series.gcount() > 0) {
        rows += std::count(buffer, buffer + series.gcount(), '\n');
        seriesRead += series.gcount();
      }
    }
    // The header and the first row add no time: 8 rows at 10 s each make 60 s. A file with no rows
    // yet would give a negative time, hence the lower bound.
    return std::clamp(static_cast<double>(rows - 2) * of.sampleEvery, 0.0, of.simSeconds);
  }
};

// The /proc link names the running binary whatever argv0 or the working folder says; argv0 is the
// fallback.
fs::path ThisProgram(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return fs::absolute(argv0 ? argv0 : "critlets", ec);
}

// At least one job, since with none Run would wait forever for tasks it never starts.
RunPool::RunPool(fs::path programPath, int jobCount, std::ostream& progressOut, bool isTerminal)
    : program(std::move(programPath)), jobs(std::max(1, jobCount)), progress(progressOut), terminal(isTerminal) {}

bool RunPool::Interrupted() const { return interruptSignal != 0; }

void RunPool::Run(const std::vector<RunTask>& tasks, const std::function<void(const RunTask&, const RunOutcome&)>& done) {
  InterruptGuard guard;
  const Clock::time_point start = Clock::now();
  const pid_t parent = ::getpid();
  std::vector<Running> running;
  std::size_t next = 0;
  std::size_t finished = 0;
  double finishedSeconds = 0;  // simulated seconds of the runs that ended
  double lastDraw = -1;

  const auto launch = [&](std::size_t index) {
    const RunTask& task = tasks[index];
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), task.arguments.begin(), task.arguments.end());
    // execv wants a null-ended array of char pointers. They point into `words`, which must not
    // change from here on, and all of it is built before fork because the child may not allocate.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::error_code ec;
    fs::create_directories(task.folder, ec);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open((task.folder / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((task.folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = -1;
    // When an open failed, pid stays -1 and the task ends the same way as after a failed fork.
    if (in >= 0 && out >= 0 && err >= 0) pid = ::fork();
    if (pid == 0) {
      // Only async-signal-safe calls from here to exec.
      ::setpgid(0, 0);  // the terminal's Ctrl+C reaches the simulator, which stops its runs itself
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a simulator killed outright takes its runs with it
      // If the parent died before prctl took effect, its death signal will never come, so the
      // child leaves by itself.
      if (::getppid() != parent) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    // Taken before the closes below, which may change errno.
    const std::string why = pid < 0 ? std::strerror(errno) : std::string();
    for (int fd : {in, out, err}) {
      if (fd >= 0) ::close(fd);
    }
    if (pid < 0) {
      RunOutcome outcome;
      outcome.problem = "could not be started: " + why;
      // A task that never started still counts as ended, with its seconds, so the progress can
      // reach the total.
      ++finished;
      finishedSeconds += task.simSeconds;
      done(task, outcome);
      return;
    }
    running.push_back(Running{index, pid, Clock::now()});
  };

  while ((next < tasks.size() || !running.empty()) && interruptSignal == 0) {
    while (running.size() < static_cast<std::size_t>(jobs) && next < tasks.size() && interruptSignal == 0) launch(next++);
    int status = 0;
    rusage usage{};
    // Does not block: 0 means that no child has ended. wait4 also gives the resource usage of that
    // one child.
    const pid_t ended = ::wait4(-1, &status, WNOHANG, &usage);
    if (ended > 0) {
      const auto it = std::find_if(running.begin(), running.end(), [&](const Running& r) { return r.pid == ended; });
      if (it == running.end()) continue;
      RunOutcome outcome;
      outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!outcome.finished) outcome.problem = Describe(status);
      outcome.maxRssKb = usage.ru_maxrss;
      outcome.wallSeconds = Since(it->started);
      const std::size_t index = it->task;
      running.erase(it);
      ++finished;
      finishedSeconds += tasks[index].simSeconds;
      done(tasks[index], outcome);
      // Looks again without sleeping, so the free slot is filled and other ended children are
      // collected at once.
      continue;
    }
    // ECHILD only means that no child is alive, as when launches failed; the loop condition
    // decides what follows.
    if (ended < 0 && errno != EINTR && errno != ECHILD) break;
    const double elapsed = Since(start);
    // With lastDraw at -1, a terminal gets its first bar at once and a log its first line after 9
    // s, then one each 10 s.
    if (elapsed - lastDraw >= (terminal ? 0.25 : 10.0)) {
      lastDraw = elapsed;
      DrawProgress(tasks, finished, finishedSeconds, running, elapsed, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  if (interruptSignal != 0) {
    progress << (terminal ? "\n" : "") << "simulate: interrupted; stopping " << running.size()
             << " unfinished run(s), keeping the " << finished << " that finished\n";
    // All are signalled before any is waited for, so they wind down at the same time.
    for (const Running& r : running) ::kill(r.pid, SIGTERM);
    for (const Running& r : running) {
      int status = 0;
      while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
      }
      RunOutcome outcome;
      outcome.interrupted = true;
      outcome.problem = "stopped by the interrupt";
      done(tasks[r.task], outcome);
    }
    running.clear();
  }
  wallSeconds = Since(start);
  if (interruptSignal == 0) DrawProgress(tasks, finished, finishedSeconds, running, wallSeconds, true);
}

void RunPool::DrawProgress(const std::vector<RunTask>& tasks, std::size_t finished, double finishedSeconds,
                           std::vector<Running>& running, double elapsed, bool last) {
  double total = 0;
  for (const RunTask& task : tasks) total += task.simSeconds;
  // Ended runs count whole, running ones by the rows they wrote.
  double played = finishedSeconds;
  for (Running& r : running) played += r.Played(tasks[r.task]);
  const double share = total > 0 ? std::min(1.0, played / total) : 1.0;
  std::string left = "estimating";
  if (last) {
    left = "took " + Duration(elapsed);
  } else if (played > 0) {
    // Assumes the pace so far holds: 1800 of 7200 simulated seconds played in 60 s leave 5400 * 60
    // / 1800 = 180 s, "3m00s left".
    left = Duration((total - played) * elapsed / played) + " left";
  }
  char line[256];
  std::snprintf(line, sizeof(line), "%zu/%zu runs, %.1f of %.1f simulated hours, %zu running, %s", finished, tasks.size(),
                played / 3600, total / 3600, running.size(), left.c_str());
  constexpr int kBar = 24;
  // Rounds down, so the bar is full only at a share of 1; 0.5 fills 12 of 24. The share never
  // exceeds 1, which keeps kBar - filled from going below zero.
  const auto filled = static_cast<std::size_t>(share * kBar);
  const std::string bar = "[" + std::string(filled, '#') + std::string(kBar - filled, '-') + "] ";
  if (terminal) {
    // Returns to the start of the line, and the escape code erases what a longer earlier line left
    // behind.
    progress << '\r' << bar << line << "\x1b[K" << (last ? "\n" : "") << std::flush;
  } else {
    progress << "simulate: " << line << '\n' << std::flush;
  }
}

}  // namespace app
