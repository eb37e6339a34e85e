// What the running show has on screen, in a few words, so a flash can be named after it.
#pragma once

// Called after a frame of the show is presented (a tool's frame callback): reads the scenes'
// records and answers a phrase with static storage, e.g. "the beat pulse of the centre picture".
const char* ShowMoment();
