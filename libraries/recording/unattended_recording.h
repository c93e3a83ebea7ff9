// The header and events of an unattended match's recording (the runner's
// --record): who played, the presses scheduled before each step and the
// referee's calls.
#pragma once

#include "recording/match_file.h"
#include "zandova/referee/referee_call.h"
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
// A call of the automatic referee, as an event: its button, and the line
// the window's status bar shows for it.
EventoGravado Evento_Do_Arbitro(const ChamadaArbitro &chamada);

} // namespace zandova
