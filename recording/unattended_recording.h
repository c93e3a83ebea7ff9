// The header and events of an unattended match's recording (the runner's
// --record): who played, and the presses scheduled before each step.
#pragma once

#include "recording/match_file.h"
#include "zandova/unattended_match.h"

#include <filesystem>
#include <vector>

namespace zandova {

// The header of a match of the two libraries loaded from these paths, as
// a fresh match starts; throws ErroGravacao when a library cannot be read.
CabecalhoGravacao Cabecalho_Automatico(const std::filesystem::path &azul,
                                       const std::filesystem::path &amarela);

// A press scheduled on the command line, as an event.
EventoGravado Evento_Agendado(const Pressao &pressao);

} // namespace zandova
