// Making and dropping a run context: current from its start, the previous one back at its end.
#include "platform/RunContext.h"

RunContext::RunContext(Platform* device) : device(device), previous_(run_context_detail::current) {
  run_context_detail::current = this;
}

RunContext::~RunContext() { run_context_detail::current = previous_; }
