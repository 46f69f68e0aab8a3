#pragma once
#include <csignal>
#include <sys/resource.h>

// While it lives no file of this process grows past `bytes`: writes then fail as on a full disk,
// also for root, which folder permissions do not stop.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};
