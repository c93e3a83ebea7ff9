// The match file of a tournament's match, written by the child that plays
// it as zandova-match --record writes it: the header, the opening pressed
// before step 1, the referee's calls and every step's row. The header names
// the libraries as the tournament knows them (the worker plays copies),
// with the SHA-256 of the bytes played.
#pragma once

#include "recording/match_file.h"
#include "recording/match_records.h"
#include "tournament/tournament_protocol.h"
#include "zandova/referee/ruleset.h"
#include "zandova/unattended_match.h"

#include <filesystem>
#include <optional>

namespace zandova::torneio {

class GravacaoTorneio {
  public:
    // The libraries played are read for their SHA-256. Throws ErroGravacao.
    GravacaoTorneio(const PedidoGravacao &pedido, const std::filesystem::path &azul,
                    const std::filesystem::path &amarela, const RegrasArbitro &regras,
                    const std::optional<Comando> &abertura);

    // The step just played (0: the load step) and the referee's call
    // pressed before it.
    void Passo(long k, const PartidaAutomatica &partida, const RelatorioPasso &relatorio) {
        registros_.Depois_Do_Passo(k, partida, relatorio);
    }

    // The file, whole. Throws ErroGravacao.
    void Escreve();

  private:
    // The match file as a session records it, zandova-match's alike.
    RegistrosPartida registros_;
};

} // namespace zandova::torneio
