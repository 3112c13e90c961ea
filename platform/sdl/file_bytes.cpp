// Reading a whole asset file into memory: regular files of bounded size only.
#include "platform/sdl/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string ReadRegularFile(const char* path, int64_t maxBytes, std::vector<uint8_t>* bytes) {
  bytes->clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, and
  // a device may wait for its hardware. Reads from a regular file never block.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  std::string reason;
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    reason = "not a regular file";
  } else if (status.st_size > maxBytes) {
    reason = "file too large (" + std::to_string(status.st_size) + " bytes, at most " +
             std::to_string(maxBytes) + ")";
  } else {
    bytes->resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        reason = std::strerror(errno);
        break;
      }
      if (got == 0) {
        bytes->resize(done);  // the file shrank while we read it
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  close(fd);
  if (!reason.empty()) {
    bytes->clear();
    bytes->shrink_to_fit();
  }
  return reason;
}
