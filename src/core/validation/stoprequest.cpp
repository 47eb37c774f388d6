#include "validation/stoprequest.h"

namespace tsy {

namespace {
thread_local const std::atomic<bool>* tStopRequest = nullptr;
}

TStopRequestScope::TStopRequestScope(const std::atomic<bool>* Flag) : FPrevious(tStopRequest) {
  // An outer scope's request stays in force when this one has none.
  if (Flag) tStopRequest = Flag;
}

TStopRequestScope::~TStopRequestScope() { tStopRequest = FPrevious; }

void CheckStopRequest() {
  if (tStopRequest && tStopRequest->load(std::memory_order_relaxed)) throw EValidationStopped();
}

}  // namespace tsy
