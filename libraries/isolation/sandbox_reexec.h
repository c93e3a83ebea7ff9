// --sandbox for the programs that run strategy libraries outside a
// tournament (zandova-check, zandova-replay verify): the program runs
// itself again inside the bubblewrap sandbox that the tournament gives its
// workers (python/zandova/tournament/sandbox.py holds the same profile):
// read-only /usr and the loader's files, the program's own directory and
// the files it is given, read-only; a private, size-capped /tmp; a fresh
// /proc, a minimal /dev; no network, no capabilities, a session of its own,
// an empty environment; and the tournament's resource limits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zandova::caixa {

// The bwrap command that runs `programa` with `argumentos`, the paths
// `leituras` visible read-only (made absolute; they keep their place).
std::vector<std::string> Comando_Caixa(const std::string &bwrap,
                                       const std::filesystem::path &programa,
                                       const std::vector<std::filesystem::path> &leituras,
                                       const std::vector<std::string> &argumentos);

// Replaces this process with this same program in the sandbox, with
// `argumentos` (which must not ask for the sandbox again). Returns only on
// failure, with the reason (bwrap missing, exec failed).
std::string Reexecuta_Na_Caixa(const std::vector<std::filesystem::path> &leituras,
                               const std::vector<std::string> &argumentos);

} // namespace zandova::caixa
