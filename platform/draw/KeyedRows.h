// Keyed copies: rows of a picture copied onto the target except the pixels equal to the key.
#pragma once
#include <cstdint>

#include "platform/draw/VectorLevel.h"

// Copies rows of width pixels from src (advancing srcStride pixels a row) to dst (dstStride),
// leaving the target pixel wherever the picture's equals key. `vectors` picks the loop: at most
// the processor's level (DrawingVectorLevel() in the show; tests compare every level).
// With under, a row whose under[row] is not null takes its keyed pixels from there instead: the
// pixels that would lie under the picture, not yet written to dst.
void CopyKeyedRows(VectorLevel vectors, const uint32_t* src, int srcStride, uint32_t* dst,
                   int dstStride, int width, int rows, uint32_t key,
                   const uint32_t* const* under = nullptr);
