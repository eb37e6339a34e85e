// The instruments of the show's two modules: synthesized samples with their volume envelopes.
#pragma once
#include "tools/content/writers/XmWriter.h"

namespace synth {

// Drums play their samples as made at C-4 and need no key off.
XmInstrument KickInstrument();
XmInstrument SnareInstrument();
XmInstrument HatInstrument();
XmInstrument CrashInstrument();
// Tuned instruments: C-4 is middle C. Each holds while its key is down and fades out after a key off.
XmInstrument BassInstrument();   // round 16-bit bass with a plucked attack
XmInstrument PadInstrument();    // three detuned 16-bit saw voices, soft-edged, slow swell
XmInstrument LeadInstrument();   // 8-bit flute-like lead with a gentle chorus
XmInstrument BellInstrument();   // 16-bit celesta-like bell, dies away by itself
XmInstrument GlowInstrument();   // 8-bit mellow pad for the farewell, rounder than PadInstrument
XmInstrument ReedInstrument();   // 16-bit hollow, clarinet-like lead: odd harmonics, a slow breath in
XmInstrument PluckInstrument();  // 16-bit harp-like pluck that dies away by itself, for arpeggios

}  // namespace synth
