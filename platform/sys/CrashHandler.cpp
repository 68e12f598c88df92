/*
 * Turns a fatal signal into a small text file and then hands the signal on. InstallCrashHandler
 * does ahead of time what can't be done inside a handler: it fixes folder, name and time offset in
 * global buffers and saves the earlier handlers. In a crash OnCrashSignal asks the filter, takes a
 * number from the shared atomic counter, lets WriteReport build path and text in Line buffers on
 * the stack, and ends in PassOn whether or not a report was written. Installation has to come
 * first, since the handler uses those globals without checking them.
 */
#include "platform/sys/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/sys/ProcessInfo.h"

namespace {

// These signals, their names and g_previous share one index, so an entry added here needs a name
// at the same position.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 64;

// Set once at installation, read by the handler; fixed buffers because the handler may not
// allocate.
char g_folder[PATH_MAX];
char g_program[64];
long g_utcOffsetSeconds = 0;
bool g_installed = false;
struct sigaction g_previous[kSignalCount];
std::atomic<CrashFilter> g_filter{nullptr};
std::atomic<int> g_reportCount{0};
// Lets the handler run when the installing thread has overflowed its stack.
alignas(16) char g_alternateStack[64 * 1024];

int SignalIndex(int signalNumber) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signalNumber) return i;
  }
  return -1;
}

// A fixed buffer that async-signal-safe code fills with text and numbers.
class Line {
 public:
  // Text that doesn't fit is cut, and the buffer stays terminated after every call.
  Line& Text(const char* s) {
    while (*s && m_length < sizeof(m_buffer) - 1) m_buffer[m_length++] = *s++;
    m_buffer[m_length] = '\0';
    return *this;
  }
  // Digits are produced last first, so zero padding and the sign are appended before the reversal:
  // 7 with width 2 gives "07", -5 gives "-05". The width excludes the sign and has to leave room
  // in the 24 bytes.
  Line& Number(long long value, int width = 0) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned also works for the lowest long long, whose positive value doesn't fit
    // the signed type.
    unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n < width) digits[n++] = '0';
    if (negative) digits[n++] = '-';
    char text[24];
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return Text(text);
  }
  Line& Hex(std::uintptr_t value) {
    char text[2 + 2 * sizeof(value) + 1] = "0x";
    int n = 2;
    bool started = false;
    for (int shift = static_cast<int>(sizeof(value) * 8) - 4; shift >= 0; shift -= 4) {
      const unsigned digit = (value >> shift) & 0xF;
      // Leading zeros are skipped, but the last digit is always written, so 0 becomes "0x0".
      if (digit != 0 || started || shift == 0) {
        text[n++] = "0123456789abcdef"[digit];
        started = true;
      }
    }
    text[n] = '\0';
    return Text(text);
  }
  const char* CStr() const { return m_buffer; }
  size_t Length() const { return m_length; }

 private:
  char m_buffer[PATH_MAX + 256] = {};
  size_t m_length = 0;
};

void WriteAll(int fd, const Line& line) {
  const char* p = line.CStr();
  size_t left = line.Length();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

struct CivilTime {
  long long year;
  int month, day, hour, minute, second;
};

// Days since 1970 to a calendar date, without the C library's locks.
CivilTime ToCivil(long long seconds) {
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division rounds towards zero, so a time before 1970 needs correcting: -1 gives day -1 and
  // 86399 seconds, which is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Counts from a 1 March instead, so the leap day falls at the end of a year and month lengths
  // follow one formula. Day 0 becomes 719468: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306
  // and mp 10, hence 1 January, and 369 + 1600 + 1 is 1970.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  CivilTime t{};
  t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

void WriteReport(int signalNumber, const siginfo_t* info, int number) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Local time with the offset known at installation: the time zone can't be read here.
  const CivilTime local = ToCivil(now.tv_sec + g_utcOffsetSeconds);
  const long pid = static_cast<long>(::getpid());

  Line path;
  path.Text(g_folder).Text("/").Text(g_program).Text("-crash-");
  path.Number(local.year, 4).Number(local.month, 2).Number(local.day, 2).Text("-");
  path.Number(local.hour, 2).Number(local.minute, 2).Number(local.second, 2).Text("-");
  path.Number(pid).Text("-").Number(number).Text(".txt");
  const int fd = ::open(path.CStr(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;

  const int index = SignalIndex(signalNumber);
  Line report;
  report.Text(g_program).Text(" crash report ").Number(number).Text("\n");
  report.Text("signal: ")
      .Number(signalNumber)
      .Text(" ")
      .Text(index >= 0 ? kSignalNames[index] : "?");
  if (info) report.Text(" code ").Number(info->si_code);
  report.Text("\n");
  // Only a fault raised by the processor has an address; a signal sent by a process has none.
  if (info && info->si_code > 0 && signalNumber != SIGABRT) {
    report.Text("address: ").Hex(reinterpret_cast<std::uintptr_t>(info->si_addr)).Text("\n");
  }
  const long offsetMinutes = g_utcOffsetSeconds / 60;
  report.Text("time: ").Number(local.year, 4).Text("-").Number(local.month, 2).Text("-");
  report.Number(local.day, 2).Text(" ").Number(local.hour, 2).Text(":").Number(local.minute, 2);
  report.Text(":").Number(local.second, 2).Text(offsetMinutes < 0 ? " UTC-" : " UTC+");
  // The sign is written apart from the hours, since -30 minutes would otherwise lose it: -12600
  // seconds give -210 minutes and "UTC-03:30".
  const long absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  report.Number(absMinutes / 60, 2).Text(":").Number(absMinutes % 60, 2).Text("\n");
  report.Text("process: ").Number(pid).Text(" thread: ").Number(::syscall(SYS_gettid)).Text("\n");
  report.Text("backtrace:\n");
  // The lines so far go out before the stack is walked, so they survive if a damaged stack makes
  // backtrace itself fault.
  WriteAll(fd, report);

  void* frames[kMaxFrames];
  const int frameCount = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, frameCount, fd);
  ::close(fd);
}

// Takes one of the reports still allowed; false when all are used.
bool TakeReportNumber(int& number) {
  // A failed exchange reloads count, so threads crashing together get different numbers: from 2
  // one thread takes number 3, and the others then find 3 and get false.
  int count = g_reportCount.load();
  while (count < kMaxCrashReports) {
    if (g_reportCount.compare_exchange_weak(count, count + 1)) {
      number = count + 1;
      return true;
    }
  }
  return false;
}

void PassOn(int signalNumber, siginfo_t* info, void* context) {
  const int index = SignalIndex(signalNumber);
  if (index >= 0) {
    // The SA_SIGINFO flag tells which of the two handler fields is valid, so each is read only
    // under its own setting. A signal that was ignored before is not ignored here: it falls
    // through to the default action.
    const struct sigaction& previous = g_previous[index];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
      previous.sa_sigaction(signalNumber, info, context);
      return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
      previous.sa_handler(signalNumber);
      return;
    }
  }
  // The default action: a fault repeats when we return, a sent signal is delivered then.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signalNumber, &defaultAction, nullptr);
  ::raise(signalNumber);
}

void OnCrashSignal(int signalNumber, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Checked early so the filter isn't run once the allowance is spent; TakeReportNumber decides
  // again, as other threads may have taken the last one meanwhile.
  if (g_reportCount.load() < kMaxCrashReports) {
    const CrashFilter filter = g_filter.load();
    int number = 0;
    if ((filter == nullptr || filter(signalNumber, info)) && TakeReportNumber(number)) {
      WriteReport(signalNumber, info, number);
    }
  }
  // Restored before passing on, so an earlier handler, or the interrupted code if it resumes,
  // finds the errno from before the crash.
  errno = savedErrno;
  PassOn(signalNumber, info, context);
}

// Maps "my app" to "my_app" and ".hidden" to "_hidden"; null or empty gives "program", and the
// name is cut at 63 characters.
void CopyProgramName(const char* programName) {
  size_t n = 0;
  for (const char* p = programName ? programName : ""; *p && n < sizeof(g_program) - 1; ++p) {
    const char c = *p;
    const bool fit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
    g_program[n++] = fit ? c : '_';
  }
  g_program[n] = '\0';
  // No hidden files, and never a name that is only a dot or two.
  if (n == 0) std::memcpy(g_program, "program", sizeof("program"));
  if (g_program[0] == '.') g_program[0] = '_';
}

}  // namespace

bool InstallCrashHandler(const char* programName, const char* folder, CString* error) {
  const CString folderText = folder && *folder ? CString(folder) : GetCurrentFolder();
  if (folderText.IsEmpty() || folderText.GetLength() >= static_cast<int>(sizeof(g_folder))) {
    if (error) *error = "crash report folder unknown or too long";
    return false;
  }
  std::memcpy(g_folder, folderText.GetString(), static_cast<size_t>(folderText.GetLength()) + 1);
  CopyProgramName(programName);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local)) g_utcOffsetSeconds = local.tm_gmtoff;

  // A second round of sigaction would store OnCrashSignal itself in g_previous, and PassOn would
  // then call it without end.
  if (g_installed) return true;
  // backtrace loads its unwinder on first use, which allocates: do it now, not in a crash.
  void* frames[1];
  ::backtrace(frames, 1);

  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof(g_alternateStack);
    ::sigaltstack(&alternate, nullptr);
  }

  struct sigaction action {};
  action.sa_sigaction = OnCrashSignal;
  // With these flags the signal stays blocked while its handler runs, so the raise in PassOn takes
  // effect only after the return.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
      if (error) *error = "cannot install the crash handler";
      // All or nothing: the handlers replaced before the failure are put back.
      for (int j = 0; j < i; ++j) ::sigaction(kSignals[j], &g_previous[j], nullptr);
      return false;
    }
  }
  g_installed = true;
  return true;
}

void SetCrashFilter(CrashFilter filter) { g_filter.store(filter); }

int GetCrashReportCount() { return g_reportCount.load(); }
