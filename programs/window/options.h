// The command line of the simulator: two optional strategy files; every
// other argument is left to Qt (-platform, -style...).
#pragma once

#include "command_line/command_line.h"

#include <string>
#include <vector>

namespace zandova::janela {

inline constexpr const char *kUso =
    "usage: zandova [--blue LIB] [--yellow LIB] [--rules FILE] [--replay FILE]\n"
    "               [--call-limit MS] [Qt options]\n"
    "\n"
    "Opens the micro-robot soccer simulator with the two strategy libraries.\n"
    "  --blue LIB    blue strategy library (default: Tatica1.so beside this program)\n"
    "  --yellow LIB  yellow strategy library (default: Tatica2.so beside this program)\n"
    "  --rules FILE  the automatic referee's ruleset, a TOML file (default: ruleset 1);\n"
    "                the referee is turned on in the Configuração menu\n"
    "  --replay FILE open the match file FILE on the field (a recorded match)\n"
    "  --call-limit MS  longest time a strategy call may take (default 1000 ms); each\n"
    "                strategy runs in a process of its own, and one that crashes, exits\n"
    "                or hangs ends the match, not the window\n"
    "  --help        show this help\n"
    "Qt options such as -platform NAME are passed to Qt.\n"
    "\n"
    "Exit status: 0 closed by the operator, 1 a library cannot be used or no display,\n"
    "2 bad command line, 4 the match file of --replay cannot be read, 5 the referee's\n"
    "ruleset cannot be used.\n";

inline constexpr int kSaidaBiblioteca = 1;
inline constexpr int kSaidaSemTela = 1;
inline constexpr int kSaidaUso = 2;
inline constexpr int kSaidaArquivo = 4;
inline constexpr int kSaidaRegras = 5;

using linha::ErroUso;

struct OpcoesPrograma {
    std::string Azul;           // empty: the default library
    std::string Amarela;        // empty: the default library
    std::string Regras;         // empty: the built-in ruleset
    std::string Reproducao;     // a match file to show at start, or empty
    long Limite_Chamada = 1000; // ms
    bool Ajuda = false;
    // The arguments that are not ours, in their order, for Qt.
    std::vector<std::string> Para_Qt;
};

// Reads the arguments that follow the program's name; throws ErroUso.
OpcoesPrograma Le_Opcoes(const std::vector<std::string> &argumentos);

} // namespace zandova::janela
