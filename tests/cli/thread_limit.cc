// A preloaded library for the tests that makes thread creation fail: with
// KORVA_TEST_THREAD_LIMIT=N in the environment, at most N threads created
// through pthread_create live at once; a further one is refused with EAGAIN,
// as a process or address-space limit refuses it. Without the variable
// every call goes through.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<int> live{0};

struct Start {
  void* (*routine)(void*);
  void* arg;
};

void* run_counted(void* p) {
  const Start start = *static_cast<Start*>(p);
  delete static_cast<Start*>(p);
  void* result = start.routine(start.arg);
  live.fetch_sub(1);
  return result;
}

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

extern "C" __attribute__((visibility("default"))) int pthread_create(
    pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*), void* arg) {
  static const CreateFunction real =
      reinterpret_cast<CreateFunction>(dlsym(RTLD_NEXT, "pthread_create"));
  const char* limit_text = std::getenv("KORVA_TEST_THREAD_LIMIT");
  if (limit_text == nullptr) return real(thread, attr, routine, arg);
  const int limit = std::atoi(limit_text);
  if (live.fetch_add(1) >= limit) {
    live.fetch_sub(1);
    return EAGAIN;
  }
  Start* start = new Start{routine, arg};
  const int rc = real(thread, attr, run_counted, start);
  if (rc != 0) {
    delete start;
    live.fetch_sub(1);
  }
  return rc;
}
