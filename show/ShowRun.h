// One run of the show: the run context and the records of both scenes and of the sequence, made
// together and dropped together. While a ShowRun lives its context is the current one, so a
// program, a test or a tool makes one, calls RunShow (or single scenes, effects, operations) and
// drops it; the next run starts from scratch, in the same process.
#pragma once
#include "farewell/FarewellRecords.h"
#include "greeting/GreetingRecords.h"
#include "platform/RunContext.h"
#include "show/ShowSequence.h"

// What the show's sequence keeps for a run: the scene playing and who watches.
struct ShowRecords {
  ShowScene scene = ShowScene::none;      // the scene whose loop runs now
  const ShowObserver* observer = nullptr;  // told of scene starts and ends and music loads; may be null
};

class ShowRun {
 public:
  // device: the realisation the run plays on; null for runs that only draw (no Start operations).
  explicit ShowRun(Platform* device);
  ShowRun(const ShowRun&) = delete;
  ShowRun& operator=(const ShowRun&) = delete;

  RunContext& Context() { return context_; }

 private:
  RunContext context_;  // first made, last dropped: current for the whole life of the records
  GreetingRecords greeting_;
  FarewellRecords farewell_;
  ShowRecords show_;
};
