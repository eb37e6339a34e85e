// The current run's farewell records.
#include "farewell/FarewellRecords.h"

#include <cstdlib>

#include "platform/RunContext.h"

FarewellRecords& Farewell() {
  FarewellRecords* records = CurrentRun().farewell;
  // A run that plays the farewell carries its records (ShowRun); anything else is a programming error.
  if (records == nullptr) std::abort();
  return *records;
}
