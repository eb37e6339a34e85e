// The credits roll from the author's lines: parsing, fonts, wrapping, and the even spread over
// the roll's fixed slots.
#include "tools/content/kit/AuthorCredits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "farewell/FarewellScene.h"
#include "platform/files/CodePage1251.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

constexpr int kSlots = kCreditCount;
constexpr int kLastSlot = kSlots - 1;
// The roll moves 0.2 pixels a frame; a credit shows while its top edge is between -58 and 481, so
// a credit at most this far behind the one before it enters as that one leaves.
constexpr float kRollStep = 0.2f;
constexpr float kLongestGap = 540.0f;
// Ornaments are added until the even gap is at most this: the slots' own spacing (up to 440
// pixels between two of them) needs the slack for the gaps to stay within kLongestGap.
constexpr float kPlannedGap = 460.0f;
// A pixel of gap past the longest allowed costs as much as a hundred pixels off the even place
// (squared), so an empty roll is the last resort.
constexpr double kOverrunWeight = 10000.0;
// The gap under a heading, in parts of the gap between other lines.
constexpr float kHeadingGap = 0.4f;
// Ornaments between the author's lines, in turn: all drawn in the headings' gold.
constexpr const char* kOrnaments[] = {"\xE2\x9D\xA6", "\xE2\x9C\xBF  \xE2\x9C\xBF  \xE2\x9C\xBF", "\xE2\x9D\xA7"};

enum class UnitKind { line, blank, ornament };

// One step of the roll: a line of the author's, a blank line, or an ornament.
struct Unit {
  UnitKind kind = UnitKind::line;
  CreditStyle style = CreditStyle::Line;
  std::string text;
  int line = 0;  // the author's line number, from 1
  Artwork picture;
};

std::vector<std::string> SplitLines(const std::string& utf8) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; i <= utf8.size(); ++i) {
    if (i == utf8.size() || utf8[i] == '\n') {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
      size_t start = 0;
      while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
      lines.push_back(line.substr(start));
      line.clear();
    } else {
      line += utf8[i];
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

const char* FaceOf(CreditStyle style) { return style == CreditStyle::Line ? kRegularFace : kBoldFace; }

// Characters that neither the font in use nor DejaVu draws, each with its line and column.
void RefuseUndrawable(const Unit& unit, MakeOutcome& outcome) {
  int column = 0;
  for (const uint32_t cp : DecodeUtf8(unit.text)) {
    ++column;
    if (cp == ' ' || CanDrawCharacter(FaceOf(unit.style), cp)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    outcome.errors.push_back("credits line " + std::to_string(unit.line) + ", column " + std::to_string(column) +
                             ": \"" + Utf8Of(cp) + "\" (" + code + ") is drawn by no font here: leave it out");
  }
}

// Ornaments into the gaps between units, so that no two neighbours stand further apart than
// kLongestGap when the units are spread evenly over the roll.
std::vector<Unit> WithOrnaments(const std::vector<Unit>& units) {
  const float span = creditPositions[kLastSlot] - creditPositions[0];
  const int needed = static_cast<int>(std::ceil(span / kPlannedGap)) + 1;
  const int count = static_cast<int>(units.size());
  if (count >= needed) return units;
  const int ornaments = needed - count;
  std::vector<Unit> out;
  int made = 0;
  auto ornament = [&] {
    Unit u;
    u.kind = UnitKind::ornament;
    u.style = CreditStyle::Heading;
    u.text = kOrnaments[made++ % 3];
    out.push_back(u);
  };
  if (count == 1) {  // a lone closing line: the ornaments roll in before it
    for (int i = 0; i < ornaments; ++i) ornament();
    out.push_back(units.front());
    return out;
  }
  const int gaps = count - 1;
  for (int g = 0; g < count; ++g) {
    out.push_back(units[static_cast<size_t>(g)]);
    if (g == gaps) break;
    const int here = ornaments / gaps + (g < ornaments % gaps ? 1 : 0);
    for (int i = 0; i < here; ++i) ornament();
  }
  return out;
}

// Tallest picture a credit at slot k may be: 58 rows, 80 for the last, which stops on screen.
int TallestAt(int slot) { return slot == kLastSlot ? kClosingCreditMaxHeight : kCreditMaxHeight; }

int FirstInkRow(const Artwork& art) {
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x)
      if ((art.pixels[static_cast<size_t>(y) * art.width + x] & 0xFFFFFF) != 0) return y;
  return 0;
}

Artwork MovedDown(const Artwork& art, int rows) {
  if (rows <= 0) return art;
  Artwork out = MakeArtwork(art.width, art.height + rows, {});
  std::copy(art.pixels.begin(), art.pixels.end(), out.pixels.begin() + static_cast<long>(rows) * art.width);
  return out;
}

// Where a picture goes: its slot, and how far down inside itself it is moved.
struct Place {
  int slot = 0;
  int shift = 0;  // rows
};

// Places the pictures in roll order, the last one in the last slot (the closing credit), each
// with its ink as near its target position as the slots allow. A picture may move down inside
// itself as far as its height allows; the gap from the ink before (from the roll's start for the
// first) may run past `allowed` only at a price far above any distance from the targets. Empty
// when they do not fit.
std::vector<Place> PlaceInRoll(const std::vector<const Artwork*>& pictures, const std::vector<double>& targets,
                               const std::vector<double>& allowed) {
  constexpr int kShifts = 3;  // towards the target, none, all the room there is
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const int m = static_cast<int>(pictures.size());
  struct State {
    double cost = kNone;
    int from = -1;  // state index of the picture before
    double ink = 0;
    int shift = 0;
  };
  std::vector<std::vector<State>> states(static_cast<size_t>(m), std::vector<State>(kSlots * kShifts));
  for (int k = 0; k < m; ++k) {
    const Artwork& picture = *pictures[static_cast<size_t>(k)];
    const int inkTop = FirstInkRow(picture);
    const double want = targets[static_cast<size_t>(k)];
    for (int slot = 0; slot < kSlots; ++slot) {
      if ((k == m - 1) != (slot == kLastSlot) || picture.height > TallestAt(slot)) continue;
      const int room = slot == kLastSlot ? 0 : TallestAt(slot) - picture.height;
      const int toward = std::clamp(static_cast<int>(std::lround(want - creditPositions[slot] - inkTop)), 0, room);
      const int shifts[kShifts] = {toward, 0, room};
      for (int option = 0; option < kShifts; ++option) {
        State& s = states[static_cast<size_t>(k)][static_cast<size_t>(slot * kShifts + option)];
        s.shift = shifts[option];
        s.ink = creditPositions[slot] + s.shift + inkTop;
        const double miss = (s.ink - want) * (s.ink - want);
        auto overrun = [&](double gap) {
          const double over = std::max(0.0, gap - allowed[static_cast<size_t>(k)]);
          return kOverrunWeight * over * over;
        };
        if (k == 0) {
          s.cost = miss + overrun(s.ink);
          continue;
        }
        for (int before = 0; before < slot * kShifts; ++before) {
          const State& b = states[static_cast<size_t>(k - 1)][static_cast<size_t>(before)];
          if (b.cost == kNone) continue;
          const double total = b.cost + miss + overrun(s.ink - b.ink);
          if (total < s.cost) {
            s.cost = total;
            s.from = before;
          }
        }
      }
    }
  }
  if (m == 0) return {};
  const std::vector<State>& last = states.back();
  int at = static_cast<int>(std::min_element(last.begin(), last.end(), [](const State& a, const State& b) {
                              return a.cost < b.cost;
                            }) - last.begin());
  if (last[static_cast<size_t>(at)].cost == kNone) return {};
  std::vector<Place> places(static_cast<size_t>(m));
  for (int k = m - 1; k >= 0; --k) {
    const State& s = states[static_cast<size_t>(k)][static_cast<size_t>(at)];
    places[static_cast<size_t>(k)] = {at / kShifts, s.shift};
    at = s.from;
  }
  return places;
}

}  // namespace

bool MakeAuthorCredits(const std::string& utf8, std::vector<Artwork>& credits, MakeOutcome& outcome) {
  const std::vector<std::string> lines = SplitLines(utf8);
  if (lines.empty()) {
    outcome.errors.push_back("the credits are empty");
    return false;
  }
  if (lines.size() > static_cast<size_t>(kCreditCount)) {
    outcome.errors.push_back("the credits have " + std::to_string(lines.size()) + " lines; the roll holds 24");
    return false;
  }
  std::vector<Unit> units;
  const size_t last = lines.size() - 1;
  for (size_t n = 0; n < lines.size(); ++n) {
    Unit u;
    u.line = static_cast<int>(n) + 1;
    u.text = lines[n];
    for (uint32_t cp : DecodeUtf8(u.text)) {
      if (cp == 0xFFFD) {
        outcome.errors.push_back("credits line " + std::to_string(n + 1) + ": not UTF-8");
        return false;
      }
    }
    if (u.text.empty()) {
      u.kind = UnitKind::blank;
    } else if (n == last) {
      u.style = CreditStyle::Closing;
    } else if (n == 0) {
      u.style = CreditStyle::Title;
    } else if (u.text.back() == ':') {
      u.style = CreditStyle::Heading;
    }
    if (u.kind == UnitKind::line) RefuseUndrawable(u, outcome);
    units.push_back(std::move(u));
  }
  if (!outcome.errors.empty()) return false;
  const size_t authorUnits = units.size();
  units = WithOrnaments(units);
  const int ornaments = static_cast<int>(units.size() - authorUnits);

  std::vector<int> pictured;  // indices of the units with a picture, in order
  for (size_t i = 0; i < units.size(); ++i) {
    Unit& u = units[i];
    if (u.kind == UnitKind::blank) continue;
    u.picture = MakeCreditPictureOf(u.style, u.text);
    if (u.picture.width == 0) {
      outcome.errors.push_back("credits line " + std::to_string(u.line) + " cannot be set in the font");
      return false;
    }
    pictured.push_back(static_cast<int>(i));
  }

  // Where each unit's ink would stand if the roll's slots were free: evenly from the first slot's
  // place to the last's, a heading nearer the line under it than the one before.
  const int count = static_cast<int>(units.size());
  const float first = creditPositions[0], end = creditPositions[kLastSlot];
  std::vector<float> share(static_cast<size_t>(count), 0.0f);  // of the roll, before each unit
  for (int i = 1; i < count; ++i) {
    const Unit& before = units[static_cast<size_t>(i - 1)];
    const bool heading = before.kind == UnitKind::line && before.style == CreditStyle::Heading;
    share[static_cast<size_t>(i)] = share[static_cast<size_t>(i - 1)] + (heading ? kHeadingGap : 1.0f);
  }
  auto target = [&](int unit) {
    return count == 1 ? end : first + (end - first) * share[static_cast<size_t>(unit)] / share.back();
  };
  std::vector<const Artwork*> pictures;
  std::vector<double> targets, allowed;
  for (size_t k = 0; k < pictured.size(); ++k) {
    pictures.push_back(&units[static_cast<size_t>(pictured[k])].picture);
    targets.push_back(target(pictured[k]));
    // Blank lines the author left between two credits widen the gap allowed.
    allowed.push_back(k == 0 ? creditPositions[0] + kCreditMaxHeight
                             : std::max<double>(kLongestGap, targets[k] - targets[k - 1] + 100.0));
  }
  const std::vector<Place> places = PlaceInRoll(pictures, targets, allowed);
  if (places.empty()) {
    outcome.errors.push_back("the credits do not fit into the roll's 24 places");
    return false;
  }
  credits.assign(kCreditCount, MakeArtwork(1, 1, {}));  // blank: keyed black, draws nothing
  for (size_t k = 0; k < places.size(); ++k)
    credits[static_cast<size_t>(places[k].slot)] = MovedDown(*pictures[k], places[k].shift);

  const int lineCount = static_cast<int>(std::count_if(units.begin(), units.end(), [](const Unit& u) {
    return u.kind == UnitKind::line;
  }));
  const float spacing = count > 1 ? (end - first) / share.back() : 0.0f;
  std::string note = "credits: " + std::to_string(lineCount) + (lineCount == 1 ? " line" : " lines");
  if (count > 1) {
    char every[64];
    std::snprintf(every, sizeof every, " spread evenly over the roll, a credit every %.0f s at 60 Hz",
                  spacing / kRollStep / 60.0f);
    note += every;
  }
  if (ornaments > 0)
    note += std::string(count > 1 ? "," : "") + " with " + std::to_string(ornaments) +
            (ornaments == 1 ? " ornament" : " ornaments") + " so the roll is never empty for long";
  outcome.notes.push_back(note);
  return true;
}

std::string NeutralCredits(const std::string& language) {
  if (language == "Ukrainian") return "З любов'ю — для тебе\nКінець\n";
  if (language == "Russian") return "С любовью — для тебя\nКонец\n";
  return "With love, for you\nThe End\n";
}
