// The lines that zandova-tournament-worker reads and writes, one JSON object
// a line (python/zandova/tournament/protocol.py is the other side). A
// request asks for one match:
//   {"id": 17, "blue": "/abs/a.so", "yellow": "/abs/b.so", "opening": "kickoff",
//    "steps": 15000, "rules": null, "call_limit_ms": 1000, "wall_limit_s": 60.0}
// optionally with the match file to write:
//    "record": {"path": "/abs/m.zandova", "blue": "/abs/orig/a.so", "yellow": ...}
// and the answer gives how it ended, or why it could not be played:
//   {"id": 17, "score": [2, 1], "steps": 15000, "ruleset_version": 1,
//    "calls": {"PenaltiE1": 0, ...}, "fault": null, "duration_s": 0.0142}
// (with "record": the file's path, or null when the match left none, when
// one was asked for)
//   {"id": 17, "error": "text"}
#pragma once

#include "zandova/match.h"
#include "zandova/referee/observation.h"
#include "zandova/referee/referee_call.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandova::torneio {

// The match file a request asks for: where it goes, and the libraries as
// its header names them (absolute paths; empty: the ones played). The
// tournament plays copies of its libraries; the header names the files
// the user gave, with the SHA-256 of the bytes played.
struct PedidoGravacao {
    std::string Arquivo;
    std::string Azul;
    std::string Amarela;
};

struct Pedido {
    int64_t Id = 0;
    std::string Azul; // the libraries' paths
    std::string Amarela;
    // The set piece pressed before step 1; nothing for the kick-off.
    std::optional<Comando> Abertura;
    int32_t Passos = 0;
    // The referee's ruleset file; nothing for the built-in rules.
    std::optional<std::string> Regras;
    int64_t Limite_Chamada_Ms = 0;
    double Limite_Partida_S = 0;
    std::optional<PedidoGravacao> Gravacao;
    // Each strategy in a host process of its own, for the whole match.
    bool Separadas = false;
};

// A line that is not a request. Id is the request's id when the line has a
// usable one, so that the answer can name it.
class ErroPedido : public std::runtime_error {
  public:
    ErroPedido(std::optional<int64_t> id, const std::string &motivo)
        : std::runtime_error(motivo), id_(id) {}
    std::optional<int64_t> Id() const { return id_; }

  private:
    std::optional<int64_t> id_;
};

// Throws ErroPedido naming the field that is missing or wrong.
Pedido Le_Pedido(std::string_view linha);

// The name of the opening the request gives: "kickoff" for none.
std::string Nome_Abertura(const std::optional<Comando> &abertura);

// The strategy that stopped a match, and why.
struct Falta {
    // Nothing: both teams are at fault (each asked for a placement that
    // breaks the rules on its own), and the library is empty.
    std::optional<CorEquipe> Equipe = CorEquipe::Azul;
    std::string Biblioteca;
    int32_t Passo = 0;
    std::string Causa;
};

// A match stopped with no one at fault: two placements, each sound on its
// own, that overlap where both teams may stand.
struct ParadaSemCulpa {
    int32_t Passo = 0;
    std::string Causa;
};

struct Resultado {
    int64_t Id = 0;
    int32_t Gols_Azul = 0; // when the match ended or stopped
    int32_t Gols_Amarelo = 0;
    int32_t Passos = 0; // played, the stopped one included
    int32_t Versao_Regras = 0;
    std::array<int32_t, kNumeroBotoes> Chamadas{}; // by BotaoArbitro
    std::optional<Falta> Falta_Partida;
    std::optional<ParadaSemCulpa> Parada;
    double Duracao_S = 0;
    // Whether the request asked for a match file, and its path when the
    // match left one.
    bool Gravacao_Pedida = false;
    std::optional<std::string> Gravacao;
};

// One line each, with its newline. Texts that are not valid UTF-8 (a
// message a strategy could have scribbled on) are mended, never refused.
std::string Linha_Resultado(const Resultado &resultado);
std::string Linha_Erro(std::optional<int64_t> id, std::string_view mensagem);

} // namespace zandova::torneio
