// What a process that runs strategy code may still do to the world around
// it. A strategy computes; it has no business starting processes, signalling
// or tracing others, or running another program. Confined before any
// library is loaded (its constructors are strategy code too), such a
// process can leave nothing behind once it ends: every process a match
// starts dies with it, since none can be started.
//
// After the filter the process and its threads cannot fork, vfork or clone
// another process (threads are allowed), exec a program, signal any process
// but itself, trace or read another's memory, open a process descriptor,
// make memory files (memfd), enter or make namespaces, or set up io_uring
// (whose operations would bypass the filter). Each refused call fails with
// EPERM (clone3 with ENOSYS, so that the C library falls back to clone for
// its threads). The filter is inherited and can never be lifted.
#pragma once

#include <linux/filter.h>

#include <string>
#include <vector>

namespace zandova {

// The filter as a program for the kernel, built once (by libseccomp, in a
// process that has not forked yet) and installed by each process it
// confines at the cost of one system call: a tournament's worker prepares
// it and every match's child installs it, with no allocation in the child.
class FiltroConfinamento {
  public:
    // Throws std::runtime_error with the reason when it cannot be built.
    FiltroConfinamento();

    // Confines the calling process (its own process id goes into the rule
    // that lets it signal itself). Returns an empty string on success, or
    // why the filter could not be installed. Allocates nothing, so that a
    // child forked from a large process pays no copied page for it.
    std::string Instala() const;

  private:
    std::vector<sock_filter> programa_;
};

// Builds the filter and confines the calling process: for a process that
// confines only itself (the strategy host).
std::string Confina_Processo();

} // namespace zandova
