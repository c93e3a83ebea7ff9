// What the ELF headers of a strategy library say, for the reasons that
// dlopen and dlsym word poorly: a library built for another machine
// ("No such file or directory" on some systems), an entry point exported
// under a C++-mangled name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zandova::elf {

// The machine and word size a library file was built for, when it is an
// ELF file built for another machine than this program's: "AArch64,
// 64-bit". Nothing when it was built for this machine, or is no ELF file.
std::optional<std::string> Maquina_Estrangeira(const std::filesystem::path &arquivo);

// The machine this program runs on, in the same words ("x86-64, 64-bit").
std::string Maquina_Local();

// The names of the dynamic symbols the file defines (its exports); empty
// when it is no ELF file or has none.
std::vector<std::string> Simbolos_Exportados(const std::filesystem::path &arquivo);

} // namespace zandova::elf
