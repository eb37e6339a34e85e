// The pointer to the current run context: the program's one mutable global.
#include <cstdlib>

#include "platform/RunContext.h"

namespace run_context_detail {
RunContext* current = nullptr;

void NoCurrentRun() { std::abort(); }
}  // namespace run_context_detail
