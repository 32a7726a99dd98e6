// The Linux tarball runs on glibc 2.34. libstdc++'s std::random_device, linked
// in with the rest of the C++ run time, was built against glibc 2.36 and calls
// arc4random, which older glibc lacks; this definition, made from getrandom
// (glibc 2.25), is the one the linker binds instead. Hidden: it serves the
// program's own calls and is not offered to the libraries it loads.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/random.h>

extern "C" __attribute__((visibility("hidden"))) uint32_t arc4random(void) noexcept {
  uint32_t value = 0;
  while (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
    // Only a signal interrupts a read this small from an initialised pool.
    if (errno != EINTR) std::abort();
  }
  return value;
}
