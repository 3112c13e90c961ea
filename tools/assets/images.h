// The game's eleven pictures, drawn from the text grids in pictures_*.h and by code.
#pragma once

#include <string>

// Writes every picture into dir (which exists). False, with a message on stderr,
// when a grid is malformed or a file cannot be written.
bool WriteImages(const std::string& dir);
