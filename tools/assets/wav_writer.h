// Writes the game's sounds as 16-bit mono PCM in canonical RIFF/WAVE files (a 44-byte
// header, then the samples, all little-endian whatever the machine).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The whole file as bytes: "RIFF" header, a 16-byte PCM "fmt " chunk (one channel,
// 16 bits, sampleRate) and the "data" chunk holding samples.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Writes EncodeWav's bytes to path, replacing the file. False, with a message on
// stderr, when the file cannot be opened or written completely.
bool WriteWav(const std::string& path, std::span<const std::int16_t> samples, int sampleRate);
