#include "common/stderrfilter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace tsy {

namespace {

std::mutex& CaptureMutex() {
  static std::mutex m;
  return m;
}

void WriteAll(int Fd, const char* P, size_t N) {
  while (N > 0) {
    const ssize_t w = ::write(Fd, P, N);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    P += w;
    N -= size_t(w);
  }
}

std::string ReadAll(int Fd) {
  std::string text;
  if (::lseek(Fd, 0, SEEK_SET) < 0) return text;
  char buf[4096];
  for (;;) {
    const ssize_t r = ::read(Fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    text.append(buf, size_t(r));
  }
  return text;
}

bool AllDigits(std::string_view S) {
  if (S.empty()) return false;
  for (char c : S)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool IsWoff2CompressedLine(std::string_view Line) {
  constexpr std::string_view head = "Compressed ", mid = " to ";
  if (!Line.starts_with(head) || !Line.ends_with('.')) return false;
  Line = Line.substr(head.size(), Line.size() - head.size() - 1);
  const size_t at = Line.find(mid);
  return at != std::string_view::npos && AllDigits(Line.substr(0, at)) && AllDigits(Line.substr(at + mid.size()));
}

void RunWithStderrFiltered(const std::function<void()>& Body, const std::function<bool(std::string_view)>& Drop) {
  std::lock_guard lock(CaptureMutex());
  std::fflush(stderr);
  const int capture = ::memfd_create("tsy-stderr", MFD_CLOEXEC);
  const int saved = capture >= 0 ? ::fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
  if (capture < 0 || saved < 0 || ::dup2(capture, 2) < 0) {
    if (saved >= 0) ::close(saved);
    if (capture >= 0) ::close(capture);
    Body();
    return;
  }
  // Put fd 2 back and pass on what was not chatter, also when Body throws.
  struct TRestore {
    int Capture, Saved;
    const std::function<bool(std::string_view)>& Drop;
    ~TRestore() {
      std::fflush(stderr);
      ::dup2(Saved, 2);
      ::close(Saved);
      const std::string text = ReadAll(Capture);
      ::close(Capture);
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (!Drop(std::string_view(text).substr(start, end - start))) WriteAll(2, text.data() + start, next - start);
        start = next;
      }
    }
  } restore{capture, saved, Drop};
  Body();
}

}  // namespace tsy
