// Reading a whole asset file into memory before any of it is decoded: only a
// regular file of bounded size, opened so that a FIFO or a device cannot block us.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the file at path whole into *bytes. Opens it without blocking and without
// making it a controlling terminal, refuses anything but a regular file (a FIFO, a
// device, a directory; a symbolic link is followed to what it names, which is then
// checked) and a file larger than maxBytes, and closes it on every path. An empty
// string on success, else the reason (and *bytes is empty).
std::string ReadRegularFile(const char* path, int64_t maxBytes, std::vector<uint8_t>* bytes);
