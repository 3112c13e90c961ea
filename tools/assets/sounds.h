// The game's nine sounds, synthesized from note sequences.
#pragma once

#include <string>

// Writes every sound into dir (which exists). False, with a message on stderr,
// when a score does not parse or does not fit the voices, or a file cannot be
// written.
bool WriteSounds(const std::string& dir);
