/*
 * Turns a finished match's child into the worker's answer line, from the Vigilia (how the child
 * ended and whether the watch stopped it) and the PaginaPartida it shared. Resposta_Da_Partida
 * first turns load or record failures into an error line. It then reads the page, refuses values
 * no match could give, lets causa choose the fault text and the team to blame, and names the match
 * file only when one was left. Jogada_Ate_O_Fim applies the same tests to accept just a complete,
 * readable match. Fim is read with acquire; the other counters are read relaxed.
 */
#include "tournament/match_answer.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zandova::torneio {

namespace {

// "%g" keeps limits short: 30 prints as "30" and 0.5 as "0.5".
std::string numero(double valor) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", valor);
    return texto;
}

const std::string &biblioteca(const Pedido &pedido, CorEquipe equipe) {
    return equipe == CorEquipe::Azul ? pedido.Azul : pedido.Amarela;
}

// Any code other than Amarelo's, a corrupted byte included, blames blue.
CorEquipe equipe(uint8_t codigo) {
    return codigo == static_cast<uint8_t>(CorEquipe::Amarelo) ? CorEquipe::Amarelo
                                                              : CorEquipe::Azul;
}

// The page's text, up to its first NUL or its end.
std::string mensagem(const PaginaPartida &pagina) {
    // strnlen is bounded by the array, so a page with no NUL still yields at most its full size.
    return std::string(pagina.Mensagem, strnlen(pagina.Mensagem, sizeof pagina.Mensagem));
}

// The child got to the end of what it had to do and said so (or, should
// its word have been lost, exited as it does after it).
bool terminou_bem(const Vigilia &vigilia) {
    return vigilia.Motivo == Parada::Nenhuma &&
           (vigilia.Avisou || (WIFEXITED(vigilia.Status) && WEXITSTATUS(vigilia.Status) == 0));
}

// Why the match stopped, or nothing when it was played to its end; the
// team blamed is set with it.
std::optional<std::string> causa(const Vigilia &vigilia, const PaginaPartida &pagina,
                                 const Pedido &pedido, CorEquipe &culpada) {
    // The default culprit is the team recorded in the page's Equipe field; a stop by the watch or
    // a refusal replaces it.
    culpada = equipe(pagina.Equipe.load(std::memory_order_relaxed));
    // A stop by the watch takes precedence over anything the page says.
    switch (vigilia.Motivo) {
    case Parada::Chamada:
        culpada = vigilia.Culpada;
        return "no answer within " + std::to_string(pedido.Limite_Chamada_Ms) + " ms";
    case Parada::Partida:
        culpada = vigilia.Culpada;
        return "match ran past " + numero(pedido.Limite_Partida_S) + " s";
    case Parada::Nenhuma:
        break;
    }
    const auto fim = static_cast<FimFilho>(pagina.Fim.load(std::memory_order_acquire));
    if (terminou_bem(vigilia) && fim == FimFilho::Jogada) {
        return std::nullopt;
    }
    if (terminou_bem(vigilia) && fim == FimFilho::Recusada) {
        culpada = equipe(pagina.Equipe_Recusada.load(std::memory_order_relaxed));
        return mensagem(pagina);
    }
    if (WIFSIGNALED(vigilia.Status)) {
        return Descreve_Sinal(WTERMSIG(vigilia.Status));
    }
    // A child that exited 0 without leaving Jogada or Recusada is reported as "called exit(0)".
    return "called exit(" + std::to_string(WEXITSTATUS(vigilia.Status)) + ")";
}

// The child writes the match file before it says how the match ended.
std::optional<std::string> gravacao_deixada(const Pedido &pedido, const Vigilia &vigilia,
                                            FimFilho fim) {
    if (!pedido.Gravacao || !terminou_bem(vigilia) ||
        (fim != FimFilho::Jogada && fim != FimFilho::Recusada)) {
        return std::nullopt;
    }
    std::error_code erro;
    // The error_code overload makes a failed check read as "no file" instead of throwing.
    if (!std::filesystem::is_regular_file(pedido.Gravacao->Arquivo, erro)) {
        return std::nullopt;
    }
    return pedido.Gravacao->Arquivo;
}

bool legivel(const Resultado &resultado, const Pedido &pedido) {
    // Limits any match respects: with pedido.Passos 15000, a page claiming 15200 steps is refused,
    // as is a call count above the steps played, since a step counts at most one call.
    return resultado.Gols_Azul >= 0 && resultado.Gols_Amarelo >= 0 && resultado.Passos >= 0 &&
           resultado.Passos <= pedido.Passos &&
           std::all_of(resultado.Chamadas.begin(), resultado.Chamadas.end(),
                       [&](int32_t n) { return n >= 0 && n <= resultado.Passos; });
}

Resultado le_pagina(const Pedido &pedido, const RegrasArbitro &regras,
                    const PaginaPartida &pagina) {
    Resultado resultado;
    resultado.Id = pedido.Id;
    resultado.Gols_Azul = pagina.Gols_Azul.load(std::memory_order_relaxed);
    resultado.Gols_Amarelo = pagina.Gols_Amarelo.load(std::memory_order_relaxed);
    resultado.Passos = pagina.Passo.load(std::memory_order_relaxed);
    resultado.Versao_Regras = regras.Versao;
    for (std::size_t botao = 0; botao < resultado.Chamadas.size(); ++botao) {
        resultado.Chamadas[botao] = pagina.Chamadas[botao].load(std::memory_order_relaxed);
    }
    return resultado;
}

} // namespace

bool Jogada_Ate_O_Fim(const Pedido &pedido, const Vigilia &vigilia, const PaginaPartida &pagina) {
    // legivel ignores the ruleset version, so empty rules are enough to build the Resultado it
    // checks.
    const auto fim = static_cast<FimFilho>(pagina.Fim.load(std::memory_order_acquire));
    return terminou_bem(vigilia) && fim == FimFilho::Jogada &&
           legivel(le_pagina(pedido, RegrasArbitro{}, pagina), pedido);
}

RespostaPartida Resposta_Da_Partida(const Pedido &pedido, const RegrasArbitro &regras,
                                    const Vigilia &vigilia, const PaginaPartida &pagina) {
    const auto fim = static_cast<FimFilho>(pagina.Fim.load(std::memory_order_acquire));
    // A library that did not load or a match file that could not be written becomes an error line,
    // but only when the child ended well.
    if (terminou_bem(vigilia) && (fim == FimFilho::Nao_Carregou || fim == FimFilho::Nao_Gravou)) {
        return {Linha_Erro(pedido.Id, mensagem(pagina)), std::nullopt};
    }
    Resultado resultado = le_pagina(pedido, regras, pagina);
    resultado.Duracao_S = vigilia.Duracao_S;
    // What the child wrote is believed only within what a match can give.
    if (!legivel(resultado, pedido)) {
        return {Linha_Erro(pedido.Id, "the match's process left its report unreadable (a "
                                      "strategy wrote over the worker's shared page)"),
                std::nullopt};
    }
    // causa overwrites this default whenever it returns a fault.
    CorEquipe culpada = CorEquipe::Azul;
    if (auto texto = causa(vigilia, pagina, pedido, culpada)) {
        resultado.Falta_Partida =
            Falta{culpada, biblioteca(pedido, culpada), resultado.Passos, std::move(*texto)};
    }
    resultado.Gravacao_Pedida = pedido.Gravacao.has_value();
    resultado.Gravacao = gravacao_deixada(pedido, vigilia, fim);
    return {Linha_Resultado(resultado), resultado.Gravacao};
}

} // namespace zandova::torneio
