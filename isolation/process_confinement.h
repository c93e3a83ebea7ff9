// What a process that runs strategy code may still do to the world around
// it. A strategy computes; it has no business starting processes, signalling
// or tracing others, or running another program. Confined before any
// library is loaded (its constructors are strategy code too), such a
// process can leave nothing behind once it ends: every process a match
// starts dies with it, since none can be started.
#pragma once

#include <string>

namespace zandova {

// Installs the filter on the calling process, for good (it is inherited
// and can never be lifted). Afterwards the process and its threads cannot
// fork, vfork or clone another process (threads are allowed), exec a
// program, signal any process but itself, trace or read another's memory,
// open a process descriptor, make memory files (memfd), enter or make
// namespaces, or set up io_uring (whose operations would bypass the
// filter). Each refused call fails with EPERM (clone3 with ENOSYS, so that
// the C library falls back to clone for its threads). Returns an empty
// string on success, or why the filter could not be installed.
std::string Confina_Processo();

} // namespace zandova
