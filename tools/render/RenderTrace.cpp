// Trace lines as key=value words: "frame=F scene=S sceneframe=N pos=P row=R" and the event.
#include "tools/render/RenderTrace.h"

#include "farewell/FarewellRecords.h"
#include "greeting/GreetingRecords.h"

namespace {

// One watched value. The reader is a plain function pointer, so the table's lambdas must capture
// nothing and fetch the record anew at each call.
struct Field {
  const char* name;
  ShowScene scene;  // the scene whose changes of this field are reported
  int32_t (*read)();  // the field's value in the current run
};

// An entry's index here is also its index in TracedFields::values. sceneState stands twice, once
// per scene, and the two are told apart by the scene column.
const Field kFields[] = {
    {"sceneState", ShowScene::greeting, [] { return Greeting().state.sceneState; }},
    {"roseFreed", ShowScene::greeting, [] { return Greeting().state.roseFreed; }},
    {"burstsOn", ShowScene::greeting, [] { return Greeting().state.burstsOn; }},
    {"scrollerOn", ShowScene::greeting, [] { return Greeting().state.scrollerOn; }},
    {"swingOn", ShowScene::greeting, [] { return Greeting().state.swingOn; }},
    {"pulseOn", ShowScene::greeting, [] { return Greeting().state.pulseOn; }},
    {"swingAwayOn", ShowScene::greeting, [] { return Greeting().state.swingAwayOn; }},
    {"slideOutOn", ShowScene::greeting, [] { return Greeting().state.slideOutOn; }},
    {"wipeOn", ShowScene::greeting, [] { return Greeting().state.wipeOn; }},
    {"wipeMode", ShowScene::greeting, [] { return Greeting().state.wipeMode; }},
    {"backgroundPicture", ShowScene::greeting, [] { return Greeting().state.backgroundPicture; }},
    {"sceneState", ShowScene::farewell, [] { return Farewell().state.sceneState; }},
    {"fadingIn", ShowScene::farewell, [] { return Farewell().state.fadingIn; }},
};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];
// A field added to or taken from the table needs the same change to the array size in
// RenderTrace.h, or the build stops here.
static_assert(kFieldCount == sizeof(TracedFields::values) / sizeof(int32_t));

const char* SceneName(ShowScene scene) {
  switch (scene) {
    case ShowScene::greeting: return "greeting";
    case ShowScene::farewell: return "farewell";
    default: return "none";
  }
}

// Writes the start of a line without a newline; the caller adds the event, beginning with a space,
// and ends the line. trace.out must not be null, which the callers check first.
void Prefix(const RenderTrace& trace) {
  const int pos = trace.platform ? trace.platform->GetMusicPosition() : 0;
  const int row = trace.platform ? trace.platform->GetMusicRow() : 0;
  std::fprintf(trace.out, "frame=%ld scene=%s sceneframe=%ld pos=%d row=%d", trace.lastFrame,
               SceneName(trace.scene), trace.sceneFrames, pos, row);
}

// Takes the current values as the baseline without reporting them, so what a scene starts with
// does not appear as a change.
void Remember(RenderTrace& trace) {
  for (int i = 0; i < kFieldCount; ++i) trace.seen.values[i] = kFields[i].read();
}

// One line per field of the running scene that changed since the last check.
void ReportChanges(RenderTrace& trace) {
  for (int i = 0; i < kFieldCount; ++i) {
    const int32_t now = kFields[i].read();
    if (kFields[i].scene == trace.scene && now != trace.seen.values[i] && trace.out != nullptr) {
      Prefix(trace);
      std::fprintf(trace.out, " %s %d->%d\n", kFields[i].name, trace.seen.values[i], now);
    }
    // Updated for the other scene's fields too, and when nothing is printed, so a later line
    // compares with the last check: values 1, 2, 2 over three checks give one line, 1->2.
    trace.seen.values[i] = now;
  }
}

}  // namespace

void TraceSceneStart(RenderTrace& trace, ShowScene scene) {
  trace.scene = scene;
  trace.sceneFrames = 0;
  Remember(trace);
  if (trace.out == nullptr) return;
  Prefix(trace);
  std::fputs(" start\n", trace.out);
}

// Counters move before the changes are reported, so a change seen after a scene's first frame
// carries sceneframe=1. Frames outside a scene update lastFrame alone.
void TraceFrame(RenderTrace& trace, long frame) {
  trace.lastFrame = frame;
  if (trace.scene == ShowScene::none) return;
  ++trace.sceneFrames;
  if (trace.scene == ShowScene::greeting) ++trace.greetingFrames;
  if (trace.scene == ShowScene::farewell) ++trace.farewellFrames;
  ReportChanges(trace);
}

void TraceSceneEnd(RenderTrace& trace, ShowScene scene, bool finished) {
  // Set again so that the last changes and the end line are matched to and named after the scene
  // that ended.
  trace.scene = scene;
  // Whatever the loop changed after its last frame was shown.
  ReportChanges(trace);
  if (trace.out != nullptr) {
    Prefix(trace);
    std::fprintf(trace.out, " end result=%s\n", finished ? "true" : "false");
  }
  // Frames shown from here until the next TraceSceneStart count for neither scene.
  trace.scene = ShowScene::none;
  trace.sceneFrames = 0;
}

void TraceMusic(RenderTrace& trace, const char* file, bool loaded, const char* tracker) {
  if (trace.out == nullptr) return;
  std::fprintf(trace.out, "frame=%ld file=%s loaded=%s", trace.lastFrame, file,
               loaded ? "true" : "false");
  // Last on the line: the tracker's name may hold spaces.
  if (loaded) std::fprintf(trace.out, " tracker=%s", tracker);
  std::fputc('\n', trace.out);
}

// The total is the last frame's number, not a sum, so it exceeds greeting plus farewell when
// frames were shown outside both scenes.
void TraceTotals(const RenderTrace& trace) {
  if (trace.out == nullptr) return;
  std::fprintf(trace.out, "frames=%ld greeting=%ld farewell=%ld\n", trace.lastFrame,
               trace.greetingFrames, trace.farewellFrames);
}
