// The current run's greeting records.
#include "greeting/GreetingRecords.h"

#include <cstdlib>

#include "platform/RunContext.h"

GreetingRecords& Greeting() {
  GreetingRecords* records = CurrentRun().greeting;
  // A run that plays the greeting carries its records (ShowRun); anything else is a programming error.
  if (records == nullptr) std::abort();
  return *records;
}
