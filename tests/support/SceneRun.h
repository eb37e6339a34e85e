// A run for tests of the scenes' steps without a realisation: a context carrying the test's own
// scene records, current while the SceneRun lives. Fresh() starts a new run (a program-start
// canvas, no pictures or quads) that keeps the records.
#pragma once
#include <optional>

#include "farewell/FarewellRecords.h"
#include "greeting/GreetingRecords.h"
#include "platform/RunContext.h"

namespace testsupport {

class SceneRun {
 public:
  SceneRun() { Fresh(); }
  void Fresh() {
    context_.reset();
    context_.emplace();
    context_->greeting = &greeting;
    context_->farewell = &farewell;
  }

  GreetingRecords greeting;  // zero-filled, as at a run's start
  FarewellRecords farewell;

 private:
  std::optional<RunContext> context_;
};

}  // namespace testsupport
