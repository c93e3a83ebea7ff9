// The header and the events of a match file as JSON text.
#pragma once

#include "recording/match_recording.h"

#include <string>
#include <string_view>
#include <vector>

namespace zandova::json_gravacao {

// The header with the format's name and version and the block layout.
std::string Cabecalho(const CabecalhoGravacao &cabecalho, uint32_t versao,
                      uint32_t linhas_por_bloco);
// Throws ErroGravacao (naming onde and the key) for a header this reader
// cannot use: a key missing or of the wrong type, a number out of its range,
// a version other than versao (the preamble's).
CabecalhoGravacao Le_Cabecalho(std::string_view texto, const std::string &onde, uint32_t versao,
                               uint32_t &linhas_por_bloco);

std::string Eventos(const std::vector<EventoGravado> &eventos);
// An event of a step out of range is refused as well.
std::vector<EventoGravado> Le_Eventos(std::string_view texto, const std::string &onde);

} // namespace zandova::json_gravacao
