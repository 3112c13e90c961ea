// A second thread for the layer's tests of waiting operations.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/support/sdl_events.h"

// Runs a script on a second thread while the main thread waits in the layer. If the
// wait outlives the script by 10 s, the script closes the window, so that a fault
// fails the test rather than hanging it.
class ScriptThread {
 public:
  explicit ScriptThread(std::function<void()> script)
      : thread_([this, script = std::move(script)] {
          script();
          std::unique_lock<std::mutex> lock(mutex_);
          if (!finished_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
            PushQuit();
          }
        }) {}
  ScriptThread(const ScriptThread&) = delete;
  ScriptThread& operator=(const ScriptThread&) = delete;
  ~ScriptThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    finished_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;  // last: starts once the rest is built
};
