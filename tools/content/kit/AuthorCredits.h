// The author's credits set into the farewell's roll: their lines spread evenly over it, long
// lines wrapped, characters the fonts lack refused by line and column.
#pragma once
#include <string>
#include <vector>

#include "tools/content/kit/MakeOutcome.h"
#include "tools/content/writers/Artwork.h"

// Credit pictures from the author's lines (at most 24): the first line is the title, a line
// ending in ":" a heading, the last line the closing credit that ends the roll and stays, the rest
// lines; a lone line is the closing credit; blank lines keep their share of the roll as space.
// The lines follow one another at even distances over the whole roll; where they would leave the
// roll empty for long, small ornaments stand between them. Every picture is placed in the roll
// slot (and moved down inside its picture) that comes nearest its even place.
bool MakeAuthorCredits(const std::string& utf8, std::vector<Artwork>& credits, MakeOutcome& outcome);

// A short closing roll in the language ("English", "Russian" or "Ukrainian"), for an author who
// gave a message and no credits.
std::string NeutralCredits(const std::string& language);
