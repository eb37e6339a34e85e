// Writes FastTracker 2 extended modules: the 336-byte header, packed patterns, instruments and samples.
#include "tools/content/writers/XmWriter.h"

#include <cstdio>

#include "tools/content/writers/Utf8File.h"

namespace {

constexpr int kMaxChannels = 32;
constexpr int kMaxOrders = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxInstruments = 128;
constexpr int kMaxSamples = 16;
constexpr int kMaxEnvelopePoints = 12;
constexpr uint8_t kKeyOff = 97;
constexpr uint8_t kMaxEffect = 35;
constexpr uint32_t kHeaderSize = 276;         // bytes from the header-size field to the order table's end
constexpr uint32_t kPatternHeaderSize = 9;
constexpr uint32_t kInstrumentHeaderSize = 263;  // with samples; the tail is reserved and zero
constexpr uint32_t kEmptyInstrumentHeaderSize = 29;
constexpr uint32_t kSampleHeaderSize = 40;

void Put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
void Put16(std::vector<uint8_t>& out, unsigned v) {
  Put8(out, v & 0xFF);
  Put8(out, (v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// A fixed-width text field: cut to width, padded with zeros.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) Put8(out, i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

bool ValidEnvelope(const XmEnvelope& e) {
  const size_t n = e.points.size();
  if (n > kMaxEnvelopePoints) return false;
  if (e.on && n == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (e.points[i][1] > 64) return false;
    if (i > 0 && e.points[i][0] <= e.points[i - 1][0]) return false;  // ticks must rise
  }
  if (e.sustain && e.sustainPoint >= n) return false;
  if (e.loop && (e.loopStart > e.loopEnd || e.loopEnd >= n)) return false;
  return true;
}

bool ValidSample(const XmSample& s) {
  if (s.volume > 64 || s.loopType > 2) return false;
  if (!s.sixteenBit) {
    for (int16_t v : s.data)
      if (v < -128 || v > 127) return false;
  }
  const uint64_t frames = s.data.size();
  if (frames > (s.sixteenBit ? 0x7FFFFFFFull : 0xFFFFFFFFull)) return false;
  if (s.loopType != 0 && s.loopLength > 0 &&
      static_cast<uint64_t>(s.loopStart) + s.loopLength > frames)
    return false;
  return true;
}

bool ValidInstrument(const XmInstrument& ins) {
  if (ins.samples.size() > kMaxSamples) return false;
  for (const XmSample& s : ins.samples)
    if (!ValidSample(s)) return false;
  if (!ins.samples.empty()) {
    for (uint8_t m : ins.noteSample)
      if (m >= ins.samples.size()) return false;
  }
  return ValidEnvelope(ins.volumeEnvelope) && ValidEnvelope(ins.panningEnvelope) &&
         ins.fadeout <= 0xFFF;
}

bool ValidModule(const XmModule& m) {
  if (m.channels < 2 || m.channels > kMaxChannels || m.channels % 2 != 0) return false;
  if (m.speed < 1 || m.speed > 31 || m.bpm < 32 || m.bpm > 255) return false;
  if (m.orders.empty() || m.orders.size() > kMaxOrders) return false;
  if (m.patterns.empty() || m.patterns.size() > kMaxPatterns) return false;
  if (m.instruments.size() > kMaxInstruments) return false;
  if (m.restartPosition < 0 || static_cast<size_t>(m.restartPosition) >= m.orders.size()) return false;
  for (uint8_t o : m.orders)
    if (o >= m.patterns.size()) return false;
  for (const XmPattern& p : m.patterns) {
    if (p.rows < 1 || p.rows > 256) return false;
    if (p.cells.size() != static_cast<size_t>(p.rows) * m.channels) return false;
    for (const XmNote& n : p.cells) {
      if (n.note > kKeyOff || n.instrument > m.instruments.size() || n.effect > kMaxEffect) return false;
    }
  }
  for (const XmInstrument& ins : m.instruments)
    if (!ValidInstrument(ins)) return false;
  return true;
}

void PutHeader(std::vector<uint8_t>& out, const XmModule& m) {
  PutText(out, "Extended Module: ", 17);
  PutText(out, m.name, 20);
  Put8(out, 0x1A);
  PutText(out, m.tracker, 20);
  Put16(out, 0x0104);
  Put32(out, kHeaderSize);
  Put16(out, static_cast<unsigned>(m.orders.size()));
  Put16(out, static_cast<unsigned>(m.restartPosition));
  Put16(out, static_cast<unsigned>(m.channels));
  Put16(out, static_cast<unsigned>(m.patterns.size()));
  Put16(out, static_cast<unsigned>(m.instruments.size()));
  Put16(out, m.linearFrequencies ? 1 : 0);
  Put16(out, static_cast<unsigned>(m.speed));
  Put16(out, static_cast<unsigned>(m.bpm));
  for (int i = 0; i < kMaxOrders; ++i) Put8(out, i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0);
}

// One cell: the plain five bytes when every field is present, otherwise a mask byte and the present fields.
void PutCell(std::vector<uint8_t>& out, const XmNote& n) {
  const uint8_t fields[5] = {n.note, n.instrument, n.volume, n.effect, n.param};
  uint8_t mask = 0;
  for (int i = 0; i < 5; ++i)
    if (fields[i] != 0) mask |= static_cast<uint8_t>(1u << i);
  if (mask == 0x1F) {
    for (uint8_t f : fields) Put8(out, f);
    return;
  }
  Put8(out, 0x80u | mask);
  for (int i = 0; i < 5; ++i)
    if (mask & (1u << i)) Put8(out, fields[i]);
}

void PutPattern(std::vector<uint8_t>& out, const XmPattern& p) {
  std::vector<uint8_t> packed;
  packed.reserve(p.cells.size() * 2);
  for (const XmNote& n : p.cells) PutCell(packed, n);
  Put32(out, kPatternHeaderSize);
  Put8(out, 0);  // packing type
  Put16(out, static_cast<unsigned>(p.rows));
  Put16(out, static_cast<unsigned>(packed.size()));  // at most 256 rows * 32 channels * 5 bytes
  out.insert(out.end(), packed.begin(), packed.end());
}

void PutEnvelopePoints(std::vector<uint8_t>& out, const XmEnvelope& e) {
  for (int i = 0; i < kMaxEnvelopePoints; ++i) {
    const bool used = i < static_cast<int>(e.points.size());
    Put16(out, used ? e.points[i][0] : 0);
    Put16(out, used ? e.points[i][1] : 0);
  }
}

unsigned EnvelopeType(const XmEnvelope& e) {
  return (e.on ? 1u : 0u) | (e.sustain ? 2u : 0u) | (e.loop ? 4u : 0u);
}

void PutSampleHeader(std::vector<uint8_t>& out, const XmSample& s) {
  const uint32_t bytesPerFrame = s.sixteenBit ? 2 : 1;
  const bool looped = s.loopType != 0 && s.loopLength > 0;
  Put32(out, static_cast<uint32_t>(s.data.size()) * bytesPerFrame);
  Put32(out, looped ? s.loopStart * bytesPerFrame : 0);
  Put32(out, looped ? s.loopLength * bytesPerFrame : 0);
  Put8(out, s.volume);
  Put8(out, static_cast<uint8_t>(s.finetune));
  Put8(out, (looped ? s.loopType : 0u) | (s.sixteenBit ? 0x10u : 0u));
  Put8(out, s.panning);
  Put8(out, static_cast<uint8_t>(s.relativeNote));
  Put8(out, 0);  // reserved
  PutText(out, s.name, 22);
}

// Sample data as differences between neighbouring values, the first against zero.
void PutSampleData(std::vector<uint8_t>& out, const XmSample& s) {
  int previous = 0;
  for (int16_t v : s.data) {
    const unsigned delta = static_cast<unsigned>(v - previous);
    if (s.sixteenBit)
      Put16(out, delta & 0xFFFF);
    else
      Put8(out, delta & 0xFF);
    previous = v;
  }
}

void PutInstrument(std::vector<uint8_t>& out, const XmInstrument& ins) {
  const size_t start = out.size();
  const bool hasSamples = !ins.samples.empty();
  Put32(out, hasSamples ? kInstrumentHeaderSize : kEmptyInstrumentHeaderSize);
  PutText(out, ins.name, 22);
  Put8(out, 0);  // instrument type
  Put16(out, static_cast<unsigned>(ins.samples.size()));
  if (!hasSamples) return;
  const XmEnvelope& vol = ins.volumeEnvelope;
  const XmEnvelope& pan = ins.panningEnvelope;
  Put32(out, kSampleHeaderSize);
  for (uint8_t m : ins.noteSample) Put8(out, m);
  PutEnvelopePoints(out, vol);
  PutEnvelopePoints(out, pan);
  Put8(out, static_cast<unsigned>(vol.points.size()));
  Put8(out, static_cast<unsigned>(pan.points.size()));
  Put8(out, vol.sustainPoint);
  Put8(out, vol.loopStart);
  Put8(out, vol.loopEnd);
  Put8(out, pan.sustainPoint);
  Put8(out, pan.loopStart);
  Put8(out, pan.loopEnd);
  Put8(out, EnvelopeType(vol));
  Put8(out, EnvelopeType(pan));
  for (int i = 0; i < 4; ++i) Put8(out, 0);  // auto-vibrato type, sweep, depth, rate
  Put16(out, ins.fadeout);
  out.resize(start + kInstrumentHeaderSize, 0);  // reserved
  for (const XmSample& s : ins.samples) PutSampleHeader(out, s);
  for (const XmSample& s : ins.samples) PutSampleData(out, s);
}

}  // namespace

// An empty result means the module cannot be written as a valid file (see ValidModule).
std::vector<uint8_t> WriteXm(const XmModule& module) {
  std::vector<uint8_t> out;
  if (!ValidModule(module)) return out;
  PutHeader(out, module);
  for (const XmPattern& p : module.patterns) PutPattern(out, p);
  for (const XmInstrument& ins : module.instruments) PutInstrument(out, ins);
  return out;
}

bool SaveXm(const XmModule& module, const std::string& path) {
  const std::vector<uint8_t> bytes = WriteXm(module);
  if (bytes.empty()) return false;
  std::FILE* f = OpenUtf8File(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}
