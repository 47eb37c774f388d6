#pragma once
// The stop request of a validation run as the tests see it. One glyph can
// hold thousands of contours (a traced scan), and the pairwise loops of the
// tests then run for many seconds: they read the request as they go and
// leave by EValidationStopped, so a cancel is answered inside a glyph.
#include <atomic>
#include <stdexcept>

namespace tsy {

class EValidationStopped : public std::runtime_error {
public:
  EValidationStopped() : std::runtime_error("The validation was stopped.") {}
};

// While alive, Flag is the stop request of the tests run on this thread.
class TStopRequestScope {
public:
  explicit TStopRequestScope(const std::atomic<bool>* Flag);
  ~TStopRequestScope();
  TStopRequestScope(const TStopRequestScope&) = delete;
  TStopRequestScope& operator=(const TStopRequestScope&) = delete;

private:
  const std::atomic<bool>* FPrevious;
};

// Raises EValidationStopped when this thread's run was asked to stop.
void CheckStopRequest();

}  // namespace tsy
