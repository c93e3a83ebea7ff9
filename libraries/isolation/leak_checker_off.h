// Included once by each program that runs strategy code in a confined
// process (the strategy host, the tournament's worker): in a build with
// AddressSanitizer, the leak checker runs when a strategy calls exit, and it
// must start a thread to trace the process, which the confinement forbids;
// it would fail and change the exit status the strategy gave. What leaks in
// a process that runs strategies is theirs.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZANDOVA_COM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDOVA_COM_ASAN 1
#endif
#endif

#if defined(ZANDOVA_COM_ASAN)
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
#endif
