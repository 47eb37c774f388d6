/*
 * Tests RunWithStderrFiltered, which runs a callable while the lines on file descriptor 2 that a
 * predicate matches are dropped. OuterStderr redirects descriptor 2 into an in-memory file one
 * level further out, so the filtered output can be compared as text. The tests check that stdio
 * output and raw write calls keep their order, that a last line without a newline is passed on,
 * and that descriptor 2 comes back after a throw. They also check the exact line that
 * IsWoff2CompressedLine accepts.
 */
#include "common/stderrfilter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace tsy;

namespace {

// What reaches file descriptor 2 while Body runs, caught one level further
// out than the filter under test.
template <class F>
std::string OuterStderr(F Body) {
  // Flushing first keeps stdio output that was buffered before the capture from landing in the
  // memfd.
  std::fflush(stderr);
  const int capture = ::memfd_create("test-stderr", MFD_CLOEXEC);
  // saved holds the real stderr so that dup2 can put it back after Body.
  const int saved = ::dup(2);
  ::dup2(capture, 2);
  Body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  // Only the first 4096 bytes are read back; pread at offset 0 reads from the start whatever the
  // file position is after the writes.
  std::string text(4096, '\0');
  const ssize_t n = ::pread(capture, text.data(), text.size(), 0);
  ::close(capture);
  // A failed pread returns -1, which gives empty text rather than a negative size.
  text.resize(n > 0 ? size_t(n) : 0);
  return text;
}

}  // namespace

TEST(StderrFilter, DropsOnlyTheMatchedLinesAndKeepsTheRestInOrder) {
  const std::string got = OuterStderr([] {
    RunWithStderrFiltered(
        [] {
          // The "Compressed 756072 to 330440." line is dropped, while "Compressed 1 to 2. and
          // more" below is kept because text follows the period.
          std::fprintf(stderr, "before\nCompressed 756072 to 330440.\n");
          ::write(2, "raw write\n", 10);
          std::fprintf(stderr, "Compressed 1 to 2. and more\nno newline at the end");
        },
        IsWoff2CompressedLine);
    // This is written after the filter returns, so it shows up right behind the unterminated last
    // line, which therefore was passed on when the call ended.
    std::fprintf(stderr, "|after");
  });
  EXPECT_EQ(got, "before\nraw write\nCompressed 1 to 2. and more\nno newline at the end|after");
}

TEST(StderrFilter, AThrowingCallStillRestoresStderrAndPassesItsLinesOn) {
  const std::string got = OuterStderr([] {
    EXPECT_THROW(RunWithStderrFiltered(
                     [] {
                       std::fprintf(stderr, "Compressed 5 to 4.\nwhy it failed\n");
                       // The matched line and the explanation are written before the throw; only
                       // the explanation may come through.
                       throw std::runtime_error("refused");
                     },
                     IsWoff2CompressedLine),
                 std::runtime_error);
    std::fprintf(stderr, "after\n");
  });
  // The matched line is gone and "after" reaches the outer capture, so descriptor 2 was restored
  // even though the callable threw.
  EXPECT_EQ(got, "why it failed\nafter\n");
}

TEST(StderrFilter, RecognisesExactlyTheEncodersLine) {
  // Only "Compressed <digits> to <digits>." with nothing after it matches; lower case, missing
  // digits, a missing period or a trailing blank are refused.
  const std::pair<const char*, bool> cases[] = {
      {"Compressed 756072 to 330440.", true}, {"Compressed 0 to 0.", true},
      {"Compressed 12 to 5", false},          {"Compressed  to 5.", false},
      {"Compressed 12 to .", false},          {"Compressed 1x to 5.", false},
      {"compressed 12 to 5.", false},         {"Compressed 12 to 5. ", false},
      {"Compression of combined table failed.", false},
  };
  for (auto [line, want] : cases) EXPECT_EQ(IsWoff2CompressedLine(line), want) << line;
}
